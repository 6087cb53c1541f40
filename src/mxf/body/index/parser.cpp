/*
 * Decodes each index table segment set that the base class hands over, checks its fields against
 * each other and delivers it to the handler between `start` and `end`. Properties are looked up by
 * UL, which the static primer supplies for each local tag. A bad property is reported where it is
 * decoded, so the remaining ones are still read. Contradictions between fields only give warnings.
 */
#include "mxf/body/index/parser.hpp"

#include <string>
#include <utility>

#include <qorm/mxf/body/diagnostics.hpp>
#include <qorm/mxf/metadata/diagnostics.hpp>
#include <qorm/mxf/metadata/keys.hpp>

#include "klv/report.hpp"
#include "mxf/body/index/entry_array.hpp"
#include "util/hex.hpp"

namespace qorm {
namespace {

namespace keys = MXFStandardKeys::IndexTableSegment;
using MXFStandardKeys::EssenceContainerData::bodySID;
using MXFStandardKeys::EssenceContainerData::indexSID;
using MXFStandardKeys::MetadataRoot::instanceUID;

/// Decodes the properties of one set into fields, which keep their values if that fails.
class PropertyDecoder {
 public:
  PropertyDecoder(const MXFPropertyMap& properties, ErrorHandler* errorHandler)
      : properties_(properties), errorHandler_(errorHandler) {}

  /// Hands the property's bytes to `decode`, if the set has it.
  void ifPresent(const char* name, const MXFPrimerEntry& property, auto decode) const {
    const auto found = properties_.find(property.ul);
    // An absent property is no error at this level, and the field keeps its default. `required`
    // and `requiredCount` report the absence before they get here.
    if (found == properties_.end()) return;
    try {
      // Only assertion failures become reports; any other exception leaves the decoder.
      decode(found->second);
    } catch (const util::assertion_failure& failure) {
      klvutil::report_error(MXFDiagnosticIds::invalidProperty,
                            std::string("invalid ") + name + " value - " + failure.what(), errorHandler_);
    }
  }

  void optional(const char* name, const MXFPrimerEntry& property, auto& field) const {
    ifPresent(name, property, [&](util::ByteSpan bytes) { util::internalize(bytes, field); });
  }

  // Overload resolution prefers this non-template for the optional byte fields. They stay empty if
  // the property is absent, and the coder then leaves them out as well.
  void optional(const char* name, const MXFPrimerEntry& property, std::optional<std::uint8_t>& field) const {
    ifPresent(name, property, [&](util::ByteSpan bytes) { util::internalize(bytes, field.emplace()); });
  }

  void required(const char* name, const MXFPrimerEntry& property, auto& field) const {
    if (isPresent(name, property)) optional(name, property, field);
  }

  /// A position or count in the essence container, which is never negative (SMPTE ST 377-1). A negative one is
  /// reported, and kept for the reader to refuse.
  void requiredCount(const char* name, const MXFPrimerEntry& property, std::int64_t& field,
                     const char* condition) const {
    if (!isPresent(name, property)) return;
    ifPresent(name, property, [&](util::ByteSpan bytes) {
      util::internalize(bytes, field);
      // Checked after the field is set, since throwing skips the rest of the lambda. A start of -5
      // is stored first, then reported by `ifPresent` as an invalid property.
      util::assert_true(field >= 0, condition);
    });
  }

 private:
  bool isPresent(const char* name, const MXFPrimerEntry& property) const {
    if (properties_.contains(property.ul)) return true;
    klvutil::report_error(MXFDiagnosticIds::missingProperty, std::string("missing ") + name, errorHandler_);
    return false;
  }

  // Held by reference, so the set must outlive the decoder.
  const MXFPropertyMap& properties_;
  ErrorHandler* errorHandler_;
};

// The order of the calls is that of decoding, whatever order the properties had in the file.
MXFIndexTableSegment decodeSegment(const PropertyDecoder& decoder) {
  MXFIndexTableSegment segment;
  decoder.required("instanceUID", instanceUID, segment.instanceUID);
  decoder.required("indexEditRate", keys::indexEditRate, segment.indexEditRate);
  decoder.requiredCount("indexStartPosition", keys::indexStartPosition, segment.indexStartPosition,
                        "valid index start position");
  decoder.requiredCount("indexDuration", keys::indexDuration, segment.indexDuration, "valid index duration");
  decoder.optional("editUnitByteCount", keys::editUnitByteCount, segment.editUnitByteCount);
  decoder.optional("indexSID", indexSID, segment.indexSID);
  decoder.required("bodySID", bodySID, segment.bodySID);
  decoder.optional("sliceCount", keys::sliceCount, segment.sliceCount);
  decoder.optional("posTableCount", keys::posTableCount, segment.posTableCount);
  decoder.optional("deltaEntryArray", keys::deltaEntryArray, segment.deltaEntryArray);
  // Must come after both counts, which fix the size of an entry: with one slice and no positions,
  // each needs 15 bytes, and a stated length of 11 is reported as invalid. The list is assigned
  // only once the whole array has been decoded, so a truncated array never leaves it partly
  // filled.
  decoder.ifPresent("indexEntryArray", keys::indexEntryArray, [&](util::ByteSpan bytes) {
    segment.indexEntryArray = decodeIndexEntries(bytes, segment.sliceCount, segment.posTableCount);
  });
  decoder.optional("singleIndexLocation", keys::singleIndexLocation, segment.singleIndexLocation);
  decoder.optional("singleEssenceLocation", keys::singleEssenceLocation, segment.singleEssenceLocation);
  decoder.optional("forwardIndexDirection", keys::forwardIndexDirection, segment.forwardIndexDirection);
  return segment;
}

// Warns about fields that are valid alone but contradict each other. One segment can give several
// warnings: with no byte count, no duration and no entries, both the first and the last condition
// hold.
void checkConsistency(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler) {
  const auto warnIf = [&](bool found, std::string_view message) {
    if (found) klvutil::report_warning(MXFDiagnosticIds::indexInconsistentSegment, message, errorHandler);
  };
  const bool constantSize = segment.editUnitByteCount != 0;
  const bool hasEntries = !segment.indexEntryArray.empty();
  // A duration of 0 is accepted for edit units of constant size, whose segment can be open-ended.
  warnIf(segment.indexDuration == 0 && !constantSize, "inconsistent indexDuration and editUnitByteCount");
  // Compares by value across signedness, so a negative duration is not converted to a huge
  // unsigned number. 25 entries with a duration of 24 give a warning.
  warnIf(hasEntries && std::cmp_not_equal(segment.indexEntryArray.size(), segment.indexDuration),
         "inconsistent indexDuration and indexEntryArray");
  warnIf(constantSize && segment.indexStartPosition != 0, "inconsistent editUnitByteCount and indexStartPosition");
  // Exactly one of the two should be there: a byte count for constant size, or entries for
  // variable size. Equal flags mean both or neither.
  warnIf(hasEntries == constantSize, "inconsistent editUnitByteCount and indexEntryArray");

  for (const auto& entry : segment.indexEntryArray) {
    // Holds for entries from `decodeIndexEntries`, which sizes both lists by these same counts. A
    // failure would not be reported here but would leave `primedSet` as an exception.
    util::assert_true(entry.sliceOffsets.size() == segment.sliceCount, "valid index entry sliceOffsets");
    util::assert_true(entry.posTable.size() == segment.posTableCount, "valid index entry posTables");
  }
}

}  // namespace

// Built on the first call and shared by all parsers afterwards. It lists the same properties that
// `decodeSegment` asks for, so a new one must be added in both places.
const MXFPrimerKeyMap& indexSegmentPrimer() {
  static const auto primer = [] {
    MXFPrimerKeyMap map;
    for (const auto& entry :
         {instanceUID, keys::editUnitByteCount, indexSID, bodySID, keys::sliceCount, keys::deltaEntryArray,
          keys::indexEntryArray, keys::indexEditRate, keys::indexStartPosition, keys::indexDuration,
          keys::posTableCount, keys::singleIndexLocation, keys::singleEssenceLocation, keys::forwardIndexDirection}) {
      map.emplace(entry.localTag, entry.ul);
    }
    return map;
  }();
  return primer;
}

void MXFIndexParser::startStream(bool accurateLengths) {
  MXFPrimedSetParser::startStream(accurateLengths);
  // Set after the base class has started, so that its own initialization cannot replace it.
  // Without a primer pack to wait for, the stream begins directly between sets.
  state_ = State::betweenSets;
  handler_.start();
}

void MXFIndexParser::endStream(bool stopped) {
  // The base class finishes first, so that nothing it does while ending can reach the handler
  // after `end`. The handler gets its `end` for a stopped stream too.
  MXFPrimedSetParser::endStream(stopped);
  handler_.end();
}

bool MXFIndexParser::isIndexTableSegmentKey(const KLVKey& key) const { return key == keys::setKey; }

void MXFIndexParser::primedSet(const MXFPrimedSet& set) {
  auto segment = decodeSegment({set.properties, errorHandler_});
  checkConsistency(segment, errorHandler_);
  // The position comes from the set and not from its properties, so decoding does not fill it in.
  // It must be there before `deliver`, which may move the segment away.
  segment.start = set.start;
  segment.end = set.end;
  deliver(std::move(segment));
}

// Only reports: the value is not kept, so the delivered segment shows no trace of it.
void MXFIndexParser::unknownLocalTag(std::uint16_t tag) {
  klvutil::report_error(MXFDiagnosticIds::indexUnsupportedTag,
                        "unsupported tag in index segment - " + util::tag_text(tag), errorHandler_);
}

}  // namespace qorm
