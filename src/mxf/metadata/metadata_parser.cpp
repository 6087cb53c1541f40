/*
 * Reads the KLV stream of a header metadata and hands its primer to the next handler. The primer
 * pack is gathered and decoded here, while the sets are left to the base class, which this class
 * watches for unusual length codings. The primer pack has to come first: until it has ended,
 * values go to the primer buffer or the base class depending on the state. Departures from the
 * standard primer or the usual length forms are reported as errors or warnings.
 */
#include "mxf/metadata/metadata_parser.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include <qorm/mxf/metadata/diagnostics.hpp>
#include <qorm/mxf/structure/keys.hpp>

#include "klv/coding.hpp"
#include "klv/report.hpp"
#include "klv/value_buffer.hpp"
#include "mxf/metadata/standard_primer.hpp"
#include "util/hex.hpp"

namespace qorm {
namespace {

namespace Ids = MXFDiagnosticIds;

std::string withEntry(const char* message, const MXFPrimerEntry& entry) {
  return std::string(message) + " - { " + util::tag_text(entry.localTag) + ", " + toString(entry.ul) + " }";
}

template <class Map>
bool mapsToAnother(const Map& map, const typename Map::key_type& key, const typename Map::mapped_type& value) {
  const auto found = map.find(key);
  // A key that the map lacks is no conflict, so labels unknown to the standard primer pass without
  // a report.
  return found != map.end() && found->second != value;
}

}  // namespace

// Drops what the last stream left behind, so that its primer cannot give meaning to the tags of
// this one.
void MXFMetadataParser::startStream(bool accurateLengths) {
  MXFPrimedSetParser::startStream(accurateLengths);
  state_ = State::beforePrimer;
  primerPack_.clear();
  primer_.clear();
  unexaminedForm_.reset();
  next_.startMetadata();
}

void MXFMetadataParser::endStream(bool stopped) {
  MXFPrimedSetParser::endStream(stopped);
  next_.endMetadata();
}

bool MXFMetadataParser::startLocalSet(const KLVKey& key, std::uint64_t length, KLVTagType tagType,
                                      KLVLengthType lengthType) {
  // The exchange empties the field, so a stored length form is examined once, by the next local
  // set.
  if (const auto form = std::exchange(unexaminedForm_, std::nullopt); form && *form != fourByteBERForm) {
    klvutil::report_warning(Ids::nonStandardLengthCoding, klvutil::with_hex("non-standard BER length form", *form),
                            errorHandler_);
  }
  // Starts anew for each set. `startLocalItem` raises it and `endLocalSet` judges by it.
  longestItem_ = 0;
  itemLengthType_ = lengthType;
  if (lengthType == KLVLengthType::oneByte) warnOfItemLengthType("Fixed 1 byte");
  if (lengthType == KLVLengthType::fourBytes) warnOfItemLengthType("Fixed 4 byte");
  return MXFPrimedSetParser::startLocalSet(key, length, tagType, lengthType);
}

void MXFMetadataParser::endLocalSet(const KLVKey& key) {
  // BER item lengths are justified only by an item too long for two bytes: a longest item of 65535
  // bytes brings the warning, one of 65536 does not. This is known only once the set's items have
  // been seen.
  if (itemLengthType_ == KLVLengthType::ber && longestItem_ <= std::numeric_limits<std::uint16_t>::max()) {
    warnOfItemLengthType("BER");
  }
  MXFPrimedSetParser::endLocalSet(key);
}

bool MXFMetadataParser::startLocalItem(std::uint32_t tag, std::uint64_t length) {
  longestItem_ = std::max(longestItem_, length);
  return MXFPrimedSetParser::startLocalItem(tag, length);
}

bool MXFMetadataParser::startFixedLengthPack(const KLVKey& key, std::uint64_t) {
  // Only the first primer pack is taken. Its end moves the state on, so a second one in the same
  // stream is refused.
  if (state_ != State::beforePrimer || key != MXFStandardKeys::primerPack) return false;
  state_ = State::inPrimer;
  return true;
}

void MXFMetadataParser::endFixedLengthPack(const KLVKey& key) {
  if (state_ != State::inPrimer || key != MXFStandardKeys::primerPack) return;
  // The checks and the parser's own map use the entries as they were read. Only then may the next
  // handler amend them, so its changes show in the primer it receives but not in how tags are
  // looked up here.
  auto entries = decodePrimerPack();
  compareWithStandard(entries);
  buildPrimer(entries);
  state_ = State::betweenSets;
  next_.amendPrimer(entries);
  next_.primer(entries);
}

void MXFMetadataParser::value(const char* data, std::uint64_t size) {
  // The pack's value may come in several pieces, so it is only collected here and decoded at its
  // end.
  if (state_ != State::inPrimer) return MXFPrimedSetParser::value(data, size);
  klvutil::append_value(primerPack_, data, size);
}

void MXFMetadataParser::unknownLocalTag(std::uint16_t tag) {
  klvutil::report_error(Ids::tagMissingInPrimer, "tag missing in primer - " + util::tag_text(tag), errorHandler_);
}

MXFPrimer MXFMetadataParser::decodePrimerPack() const {
  try {
    return util::decode<MXFPrimer>(primerPack_);
  } catch (const util::assertion_failure& failure) {
    klvutil::report_error(Ids::invalidPrimer, std::string("invalid primer value - ") + failure.what(), errorHandler_);
    // Falls back on the standard entries, so that sets with standard tags can still be read.
    return MXFStandardPrimer::getStandardPrimerEntries();
  }
}

void MXFMetadataParser::compareWithStandard(const MXFPrimer& entries) const {
  for (const auto& entry : entries) {
    // A standard tag with another label is an error, as it changes what the tag means. A standard
    // label under another tag is only a warning, as the primer still resolves it. One entry can
    // cause both.
    if (mapsToAnother(MXFStandardPrimer::getStandardPrimerKeyMap(), entry.localTag, entry.ul)) {
      klvutil::report_error(Ids::nonStandardPrimerKey, withEntry("non-standard primer key", entry), errorHandler_);
    }
    if (mapsToAnother(MXFStandardPrimer::getStandardPrimerTagMap(), entry.ul, entry.localTag)) {
      klvutil::report_warning(Ids::nonStandardPrimerTag, withEntry("non-standard primer tag", entry), errorHandler_);
    }
  }
}

void MXFMetadataParser::buildPrimer(const MXFPrimer& entries) {
  MXFPrimerTagMap tags;
  for (const auto& entry : entries) {
    if (mapsToAnother(primer_, entry.localTag, entry.ul)) {
      klvutil::report_error(Ids::inconsistentPrimerKey, withEntry("inconsistent primer key", entry), errorHandler_);
    }
    if (mapsToAnother(tags, entry.ul, entry.localTag)) {
      klvutil::report_warning(Ids::inconsistentPrimerTag, withEntry("inconsistent primer tag", entry), errorHandler_);
    }
    // The first entry wins, as `emplace` does not replace. If tag 0x8001 stands for label A and
    // then for B, an error is reported and it still means A. If 0x8001 and 0x8002 both stand for
    // A, a warning is reported and both tags work.
    primer_.emplace(entry.localTag, entry.ul);
    tags.emplace(entry.ul, entry.localTag);
  }
}

void MXFMetadataParser::warnOfItemLengthType(const char* type) const {
  klvutil::report_warning(Ids::nonStandardLengthCoding, std::string("non-standard local item length type - ") + type,
                          errorHandler_);
}

}  // namespace qorm
