#pragma once

#include <cstdint>

#include <qorm/product/driver/metadata_handler.hpp>

namespace qorm {

/// Passes every event on unchanged: the base of handlers that add to a few.
class QormMetadataFilter : public QormMetadataHandler {
 public:
  /// `next` is not owned.
  explicit QormMetadataFilter(QormMetadataHandler& next) : next_(next) {}

  void startMetadata() override { next_.startMetadata(); }
  void endMetadata() override { next_.endMetadata(); }
  void model(const MXFMetadataModel& roots) override { next_.model(roots); }
  MXFMetadataModelSize modelSize(const MXFMetadataModel& roots, std::uint8_t berLengthForm) override {
    return next_.modelSize(roots, berLengthForm);
  }
  void xmlMetadata(const std::uint8_t* data, std::uint64_t size) override { next_.xmlMetadata(data, size); }

 private:
  QormMetadataHandler& next_;
};

}  // namespace qorm
