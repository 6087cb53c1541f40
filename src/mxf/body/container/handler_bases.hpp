#pragma once

#include <qorm/mxf/body/container/handlers.hpp>

namespace qorm {

/// Ignores every event.
class DullMXFGCStructureHandler : public MXFGCStructureHandler {
 public:
  void start(std::uint64_t) override {}
  void end() override {}
  void startEditUnit() override {}
  void endEditUnit() override {}
  void startElement() override {}
  void endElement() override {}
  void startPaddedItem(std::uint64_t) override {}
  void endPaddedItem() override {}
  void startAlignedItem(std::uint64_t) override {}
  void endAlignedItem() override {}
};

/// An essence handler that treats the four kinds of element alike.
class UniformEssenceHandler : public MXFGCEssenceHandler {
 public:
  void pictureElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) final {
    element(key, data, size);
  }
  void soundElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) final { element(key, data, size); }
  void dataElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) final { element(key, data, size); }
  void compoundElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) final {
    element(key, data, size);
  }

 private:
  virtual void element(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) = 0;
};

}  // namespace qorm
