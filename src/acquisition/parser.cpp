/*
 * Reads acquisition sets back into objects by handling the events of a KLV reader. The start of a
 * set selects its tag table, each item then fills one property, and the end of the set has the
 * factory build the object from what was gathered. The state lives in the grabber's members, so
 * one grabber handles one call at a time.
 */
#include <map>

#include <qorm/acquisition/coding.hpp>
#include <qorm/acquisition/diagnostics.hpp>
#include <qorm/acquisition/factories.hpp>
#include <qorm/mxf/metadata/diagnostics.hpp>
#include <qorm/mxf/metadata/keys.hpp>

#include "klv/reading/reader.hpp"
#include "klv/value_buffer.hpp"
#include "util/hex.hpp"
#include "util/vector_stream.hpp"

namespace qorm {
namespace {

/// Gathers the acquisition sets of a KLV stream into objects.
class MetadataGrabber final : public DullKLVHandler {
 public:
  void setErrorHandler(const std::shared_ptr<ErrorHandler>& handler) {
    errorHandler_ = handler;
    factory_.setErrorHandler(handler);
  }

  AcquisitionMetadataObjects grab(const MXFGCLocalItems& items) {
    // The reader gets a bare pointer, so this copy also keeps the handler alive until the reading
    // ends.
    const auto errorHandler = errorHandler_;  // a report may replace it
    GenericKLVReader reader(this);
    reader.setErrorHandler(errorHandler.get());
    // A call that ended in an exception may have left objects behind.
    objects_.clear();
    for (const auto& [tag, bytes] : items) {
      if (tag != klvMetadataTag || bytes.empty()) continue;
      util::vector_istream in(bytes);
      reader.read(in, 0);
    }
    return std::move(objects_);
  }

  bool startLocalSet(const KLVKey& key, std::uint64_t, KLVTagType, KLVLengthType) override {
    if (!factory_.canParse(key)) return false;
    set_ = {key, {}};
    // Nodes of a `std::map` do not move, so the pointer stays valid when other kinds of set are
    // added.
    labels_ = &labelsBySet_[key];
    // An empty table means the first set of this kind. The primer is turned round here, from label
    // to tag into tag to label.
    if (labels_->empty()) {
      for (const auto& [label, tag] : factory_.getSetPrimer(factory_.getType(key))) labels_->emplace(tag, label);
    }
    return true;
  }

  void endLocalSet(const KLVKey& key) override {
    if (!factory_.canParse(key)) return;
    // Added at the end because a placeholder put in earlier would make a real instance UID look
    // like a duplicate.
    set_.properties.try_emplace(MXFStandardKeys::MetadataRoot::instanceUID.ul, util::encode(MXFUID::zero()));
    auto object = std::dynamic_pointer_cast<AcquisitionMetadataObject>(factory_.parse(set_).first);
    util::assert_true(object, "parsed object is acquisition metadata");
    objects_.push_back(std::move(object));
  }

  bool startLocalItem(std::uint32_t itemTag, std::uint64_t length) override {
    const auto tag = static_cast<std::uint16_t>(itemTag);
    // An unknown tag is entered under a private key and stays in the table, so it is reported once
    // for each kind of set, not once for each item. User-defined sets may hold such tags without a
    // warning.
    const auto [entry, isNewTag] = labels_->try_emplace(tag, makePrivateItemKey(tag));
    if (isNewTag && set_.setKey != UserDefinedAcquisitionMetadataFactory::setKey) {
      warn(MXFDiagnosticIds::unrecognizedAcquisitionItem, "unrecognized acquisition metadata item - ", tag);
    }
    const auto [property, isNewItem] = set_.properties.try_emplace(entry->second);
    // The first of several items with one tag wins; the value of a later one is refused.
    if (!isNewItem) {
      warn(MXFDiagnosticIds::repeatedProperty, "duplicate acquisition metadata item - ", tag);
      return false;
    }
    item_ = &property->second;
    klvutil::begin_value(*item_, length);
    return true;
  }

  bool valueChunk(std::uint64_t, std::uint64_t&, std::uint64_t&, char*&) override { return true; }
  // Appends, because a value may arrive in several pieces.
  void value(const char* data, std::uint64_t size) override { klvutil::append_value(*item_, data, size); }

 private:
  void warn(const MXFDiagnosticId& id, const char* message, std::uint16_t tag) const {
    if (const auto handler = errorHandler_) handler->warning(id, message + util::tag_text(tag));
  }

  MXFAcquisitionMetadataModelFactory factory_;
  std::shared_ptr<ErrorHandler> errorHandler_;
  std::map<KLVKey, MXFPrimerKeyMap> labelsBySet_;  ///< The static tags, and the unknown ones met so far.
  MXFPrimerKeyMap* labels_ = nullptr;
  MXFPrimedSet set_;
  util::Bytes* item_ = nullptr;
  AcquisitionMetadataObjects objects_;
};

class MXFAcquisitionMetadataModelParserImpl final : public MXFAcquisitionMetadataModelParser {
 public:
  void setErrorHandler(std::shared_ptr<ErrorHandler> handler) override { grabber_.setErrorHandler(handler); }
  AcquisitionMetadataObjects parse(const MXFGCLocalItems& items) override { return grabber_.grab(items); }

 private:
  MetadataGrabber grabber_;
};

}  // namespace

std::shared_ptr<MXFAcquisitionMetadataModelParser> createMXFAcquisitionMetadataModelParser() {
  return std::make_shared<MXFAcquisitionMetadataModelParserImpl>();
}

}  // namespace qorm
