#pragma once

#include <cstdint>

#include <qorm/klv/filter.hpp>

#include "mxf/metadata/metadata_parser.hpp"
#include "mxf/metadata/model_parser.hpp"
#include "product/driver/metadata_handler_filter.hpp"

namespace qorm {

/// Turns the KLV of header metadata into its model and its XML packet. Wherever the packet stands among the sets, it is
/// delivered last; of several, each but the last is delivered when the next begins.
class QormMetadataParser final : public KLVForwarder {
 public:
  /// Neither is owned.
  QormMetadataParser(QormMetadataHandler& next, MXFMetadataFactory& factory)
      : xmlHandler_(next), modelParser_(xmlHandler_, factory) {}
  QormMetadataParser(const QormMetadataParser&) = delete;
  QormMetadataParser& operator=(const QormMetadataParser&) = delete;

  /// The handler is not owned, and may be null.
  void setErrorHandler(ErrorHandler* handler);

  void endStream(bool stopped) override;
  bool startIndividualItem(const KLVKey& key, std::uint64_t length) override;
  void endIndividualItem(const KLVKey& key) override;
  bool valueChunk(std::uint64_t length, std::uint64_t& offset, std::uint64_t& size, char*& buffer) override;
  void value(const char* data, std::uint64_t size) override;

 private:
  /// Holds a packet back until the model has passed.
  struct XMLMetadataHandler final : QormMetadataFilter {
    using QormMetadataFilter::QormMetadataFilter;

    void endMetadata() override;
    void deliverPending();

    util::Bytes packet;
    bool pending = false;
  };

  KLVHandler* target() override { return &metadataParser_; }

  XMLMetadataHandler xmlHandler_;
  MXFMetadataModelParser modelParser_;
  MXFMetadataParser metadataParser_{modelParser_};
  bool capturing_ = false;
};

}  // namespace qorm
