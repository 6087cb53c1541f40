/*
 * Supplies two bases for container handlers. One answers the structure events with empty bodies,
 * so that a derived class overrides just those it acts on. The other closes the four typed essence
 * callbacks with final and leads them through one check into a single private virtual call, which
 * is all that a derived class has to supply.
 */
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
  void pictureElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) final { take(key, data, size); }
  void soundElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) final { take(key, data, size); }
  void dataElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) final { take(key, data, size); }
  void compoundElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) final { take(key, data, size); }

 private:
  virtual void essenceElement(const KLVKey& key, util::ByteSpan value) = 0;

  // An empty element may come with a null pointer, but an override of essenceElement() is not
  // given one with a nonzero size.
  void take(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) {
    util::assert_true(data || size == 0, "has essence data");  // a splitter passes none for an oversized element
    essenceElement(key, {data, size});
  }
};

}  // namespace qorm
