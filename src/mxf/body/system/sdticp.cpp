/*
 * Turns the events of an SDTI-CP system item into keyed elements and back. The coder picks the key
 * for an event, asks the downstream handler whether it wants it, and passes the value on. In the
 * parser, systemFixedLengthPack opens an item, and systemLocalSet routes the sets that follow
 * through the metadataSets table or to controlDataSet. A state and a bitset, both reset when an
 * item starts, reveal missing, repeated and unannounced elements. A set with such a fault is
 * reported and parsing goes on.
 */
#include "mxf/body/system/sdticp.hpp"

#include <array>

#include <qorm/mxf/body/diagnostics.hpp>

namespace qorm {
namespace {

// SMPTE ST 385. The last byte of a metadata set's key is the number of its blocks, modulo 256.
constexpr KLVKey systemMetadataKey = "06.0E.2B.34.02.05.01.01.0D.01.03.01.04.01.01.00"_ul;
constexpr KLVKey packageMetadataKey = "06.0E.2B.34.02.43.01.01.0D.01.03.01.04.01.02.00"_ul;
constexpr KLVKey pictureMetadataKey = "06.0E.2B.34.02.43.01.01.0D.01.03.01.04.01.03.00"_ul;
constexpr KLVKey soundMetadataKey = "06.0E.2B.34.02.43.01.01.0D.01.03.01.04.01.04.00"_ul;
constexpr KLVKey dataMetadataKey = "06.0E.2B.34.02.43.01.01.0D.01.03.01.04.01.05.00"_ul;
constexpr KLVKey controlDataKey = "06.0E.2B.34.02.63.01.01.0D.01.03.01.04.01.06.00"_ul;
constexpr std::size_t blockCountByte = 15;

// Frees byte 7 and the last two bytes. The metadata family thus also takes a key with, say, 07 in
// byte 14, which has no row in the table below; systemLocalSet reports it.
constexpr KLVKey setFamilyMask = "FF.FF.FF.FF.FF.FF.FF.00.FF.FF.FF.FF.FF.FF.00.00"_ul;
constexpr MaskedKLVKey metadataSetFamily{packageMetadataKey, setFamilyMask};
constexpr MaskedKLVKey controlDataFamily{controlDataKey, setFamilyMask};

struct MetadataSet {
  KLVKey key;
  const char* name;
  void (MXFSDTICPSystemHandler::*event)(const MXFGCLocalItems&);
};

// The position of a row is also its bit in setsSeen_, so the number of rows must not exceed
// metadataSetCount.
constexpr std::array metadataSets{
    MetadataSet{packageMetadataKey, "package", &MXFSDTICPSystemHandler::packageMetadata},
    MetadataSet{pictureMetadataKey, "picture", &MXFSDTICPSystemHandler::pictureMetadata},
    MetadataSet{soundMetadataKey, "sound", &MXFSDTICPSystemHandler::soundMetadata},
    MetadataSet{dataMetadataKey, "data", &MXFSDTICPSystemHandler::dataMetadata},
};

MXFSDTICPSystemMetadata decodeSystemMetadata(util::ByteSpan value) {
  util::ByteReader in(value);
  const auto metadata = in.read<MXFSDTICPSystemMetadata>();
  // The misspelling is part of the message that clients match on.
  util::assert_true(in.remaining() == 0, "valid STTICP System Metadata external length");
  return metadata;
}

}  // namespace

void MXFSDTICPSystemCoder::systemMetadata(const MXFSDTICPSystemMetadata& metadata) {
  if (!downstream_.wantsSystem(systemMetadataKey)) return;
  util::externalize(packValue_, metadata, true);
  downstream_.systemFixedLengthPack(systemMetadataKey, packValue_);
}

void MXFSDTICPSystemCoder::packageMetadata(const MXFGCLocalItems& items) { metadataSet(packageMetadataKey, items); }

void MXFSDTICPSystemCoder::pictureMetadata(const MXFGCLocalItems& items) { metadataSet(pictureMetadataKey, items); }

void MXFSDTICPSystemCoder::soundMetadata(const MXFGCLocalItems& items) { metadataSet(soundMetadataKey, items); }

void MXFSDTICPSystemCoder::dataMetadata(const MXFGCLocalItems& items) { metadataSet(dataMetadataKey, items); }

// The key keeps 00 in its last byte although the set holds one item. The parser clears that byte
// before comparing and takes the count from the items.
void MXFSDTICPSystemCoder::controlData(std::uint32_t tag, const util::Bytes& value) {
  if (downstream_.wantsSystem(controlDataKey)) downstream_.systemLocalSet(controlDataKey, {{tag, value}});
}

// Puts the block count into the key before asking downstream, so that the question and the set
// carry the same key: three items turn the package ending 02.00 into 02.03.
void MXFSDTICPSystemCoder::metadataSet(const KLVKey& setKey, const MXFGCLocalItems& items) {
  const auto key = setKey.with(blockCountByte, static_cast<std::uint8_t>(items.size()));
  if (downstream_.wantsSystem(key)) downstream_.systemLocalSet(key, items);
}

bool MXFSDTICPSystemParser::wantsSystem(const KLVKey& key) {
  if (key == systemMetadataKey || metadataSetFamily.matches(key) || controlDataFamily.matches(key)) return true;
  reportInvalidElement(key);
  return false;
}

void MXFSDTICPSystemParser::systemLocalSet(const KLVKey& key, const MXFGCLocalItems& items) {
  // Starting an item here keeps the sets that follow from being reported for the same missing
  // pack. Control data that comes first is reported as unexpected too, since nothing announced it.
  if (state_ == State::beforeSystemMetadata) {
    error(MXFDiagnosticIds::sdticpSystemMetadata, "missing SDTI-CP system metadata");
    startSystemItem();
  }
  // The table keys have a count of 00, so 02.03 must become 02.00 to be found. The original key
  // goes along for the count check.
  const auto setKey = key.with(blockCountByte, 0);
  if (setKey == controlDataKey) return controlDataSet(items);
  for (std::size_t kind = 0; kind < metadataSets.size(); ++kind) {
    if (setKey == metadataSets[kind].key) return metadataSet(kind, key, items);
  }
  reportInvalidElement(key);
}

void MXFSDTICPSystemParser::systemFixedLengthPack(const KLVKey& key, const util::Bytes& value) {
  util::assert_true(key == systemMetadataKey, "valid SDTI-CP fixed length pack");
  // Must come before startSystemItem, which overwrites the state that still belongs to the
  // previous item.
  if (state_ == State::controlDataAnnounced) error(MXFDiagnosticIds::sdticpControlData, "missing SDTI-CP control data");
  startSystemItem();

  MXFSDTICPSystemMetadata metadata;
  try {
    metadata = decodeSystemMetadata(value);
  } catch (const util::assertion_failure& failure) {
    // The handler gets no systemMetadata event, but the item stays open with no control data
    // announced, and later sets are still passed on.
    return error(MXFDiagnosticIds::sdticpSystemMetadata,
                 std::string("invalid SDTI-CP system metadata value - ") + failure.what());
  }
  if (metadata.systemMetadataBitmap & MXFSDTICPSystemMetadata::controlDataBit) state_ = State::controlDataAnnounced;
  handler_.systemMetadata(metadata);
}

void MXFSDTICPSystemParser::systemVariableLengthPack(const KLVKey&, const std::vector<util::Bytes>&) {
  util::fail_assertion("valid SDTI-CP variable length pack");
}

void MXFSDTICPSystemParser::startSystemItem() {
  state_ = State::noControlDataAnnounced;
  setsSeen_.reset();
}

void MXFSDTICPSystemParser::metadataSet(std::size_t kind, const KLVKey& key, const MXFGCLocalItems& items) {
  const auto& set = metadataSets[kind];
  if (setsSeen_[kind]) {
    error(MXFDiagnosticIds::sdticpExtraMetadata, std::string("unexpected extra SDTI-CP ") + set.name + " metadata");
  }
  if (items.size() != key[blockCountByte]) {
    const auto message = std::string("incorrect SDTI-CP ") + set.name + " metadata block count";
    if (isNewReport(message)) errorHandler_->warning(MXFDiagnosticIds::sdticpBlockCount, message);
  }
  setsSeen_.set(kind);
  (handler_.*set.event)(items);
}

void MXFSDTICPSystemParser::controlDataSet(const MXFGCLocalItems& items) {
  if (state_ != State::controlDataAnnounced) {
    error(MXFDiagnosticIds::sdticpControlData, "unexpected SDTI-CP control data");
  }
  if (items.size() != 1) error(MXFDiagnosticIds::sdticpControlData, "incorrect SDTI-CP control data block count");
  // Control data closes the item: a set that follows without a new pack is reported as lacking
  // system metadata.
  state_ = State::beforeSystemMetadata;
  if (!items.empty()) handler_.controlData(items.front().first, items.front().second);
}

void MXFSDTICPSystemParser::reportInvalidElement(const KLVKey& key) {
  error(MXFDiagnosticIds::sdticpInvalidElement, "invalid SDTI-CP system element - " + toString(key));
}

void MXFSDTICPSystemParser::error(const MXFDiagnosticId& id, const std::string& message) {
  if (isNewReport(message)) errorHandler_->error(id, message);
}

// Without an error handler the text is not recorded, so a handler set later still gets it when it
// recurs.
bool MXFSDTICPSystemParser::isNewReport(const std::string& message) {
  return errorHandler_ && reported_.insert(message).second;
}

}  // namespace qorm
