/*
 * Writes one header metadata as KLV, in a fixed order of calls: start, primer, sets, end. The
 * state enforces that order up to the sets. Output passes through the filler, first as one filled
 * item from the primer pack on, then as a new one from the Preface on, so that the Preface can be
 * aligned.
 */
#include "mxf/metadata/metadata_coder.hpp"

#include <qorm/mxf/metadata/keys.hpp>

#include "klv/emit.hpp"
#include "mxf/metadata/primed_set_coder.hpp"
#include "mxf/structure/versions.hpp"

namespace qorm {
namespace {

bool isAlignedVersion(const MXFPrimedSet& preface) {
  // A version that is missing or has the wrong size counts as not aligned. The size is tested
  // first, so that only two bytes are decoded.
  const auto version = preface.properties.find(MXFStandardKeys::Preface::version.ul);
  return version != preface.properties.end() && version->second.size() == sizeof(std::uint16_t) &&
         util::decode<std::uint16_t>(version->second) >= mxfVersion1_3;
}

}  // namespace

void MXFMetadataCoder::startMetadata() {
  util::assert_true(state_ == State::beforeStart, "metadata coder state is before start");
  filler_.setLocator(monitor_.getLocator());
  filler_.startStream(true);
  filler_.berLengthForm(fourByteBERForm);
  filler_.startFilledItem();
  state_ = State::beforePrimer;  // Last, so that a start which the output refuses can be tried again.
  lacksSet_ = false;
}

void MXFMetadataCoder::endMetadata() {
  // Reset before the filler is called, since either call below may throw.
  state_ = State::beforeStart;
  endFilledItem(0);
  filler_.endStream(lacksSet_);
}

void MXFMetadataCoder::primer(const MXFPrimer& entries) {
  util::assert_true(state_ == State::beforePrimer, "metadata coder state is before primer");
  state_ = State::afterPrimer;
  addToPrimer(entries);
  klvutil::emit_fixed_length_pack(filler_, MXFStandardKeys::primerPack, util::encode(entries));
}

void MXFMetadataCoder::primedSet(const MXFPrimedSet& set) {
  util::assert_true(state_ == State::afterPrimer, "metadata coder state is before primed set");
  try {
    if (set.setKey == MXFStandardKeys::Preface::setKey) {
      // Closes the item that began with the primer, so the fill lands right before the Preface.
      endFilledItem(isAlignedVersion(set) ? kagSize_ : 0);
      filler_.startFilledItem();
    }
    codePrimedSet(filler_, primer_, set, fourByteBERForm);
  } catch (...) {
    lacksSet_ = true;
    throw;
  }
}

void MXFMetadataCoder::addToPrimer(const MXFPrimer& entries) {
  MXFPrimerKeyMap keys;
  for (const auto& [tag, ul] : entries) {
    // `emplace` keeps an existing entry, so the comparison fails if a tag comes again with another
    // label. This map lasts for one call, `primer_` for the coder's life: a later primer may reuse
    // a tag for another label, but may not move a label to another tag.
    util::assert_true(keys.emplace(tag, ul).first->second == ul, "metadata coder consistent primer tag -> key");
    util::assert_true(primer_.emplace(ul, tag).first->second == tag, "metadata coder consistent primer key -> tag");
  }
}

void MXFMetadataCoder::endFilledItem(std::uint32_t alignment) {
  filler_.setPadding(KLVPaddingMode::aligned, alignment);
  filler_.endFilledItem();
}

}  // namespace qorm
