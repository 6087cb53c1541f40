#include "mxf/body/io/rewriter/edit_unit_scan.hpp"

#include <vector>

#include "klv/fill.hpp"
#include "klv/locating_filter.hpp"
#include "klv/monitor.hpp"
#include "mxf/body/container/handler_bases.hpp"
#include "mxf/body/container/splitter.hpp"
#include "mxf/body/io/seeking.hpp"
#include "mxf/structure/partition_filter.hpp"

namespace qorm {
namespace {

/// Where an element lies in the edit unit, from its key to the end of its value.
struct Extent {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

/// Stands before the splitter, so the splitter's handlers can ask it where the element that they are told of lies.
class KLVFillItemOffsetGrabber final : public KLVLocatingFilter {
 public:
  using KLVLocatingFilter::KLVLocatingFilter;

  const Extent& currentElement() const { return current_; }
  std::uint8_t currentForm() const { return berForm(); }

  /// The end of the fill item that starts at `offset`, or `offset` if none does.
  std::uint64_t afterFill(std::uint64_t offset) const {
    const auto fill = fillEnds_.find(offset);
    return fill == fillEnds_.end() ? offset : fill->second;
  }

 private:
  bool startElement(const KLVElementStart& element) override {
    current_ = {startOf(element), endOf(element)};
    if (element.key == KLVFillItemKey) fillEnds_.emplace(current_.start, current_.end);
    return element.sendTo(*getHandler());
  }
  void endElement(const KLVElementEnd& element) override { element.sendTo(*getHandler()); }

  Extent current_;
  std::map<std::uint64_t, std::uint64_t> fillEnds_;
};

/// Notes where the system elements lie, and wants none of them.
class MXFGCSystemOffsetGrabber final : public MXFGCSystemHandler {
 public:
  MXFGCSystemOffsetGrabber(const KLVFillItemOffsetGrabber& offsets, const bool& stop)
      : offsets_(offsets), stop_(stop) {}

  /// Whatever else lay within this size would be lost in a rewrite, so only fill may.
  std::uint64_t systemItemSize() const {
    std::uint64_t end = 0;
    for (const auto& element : elements_) {
      while (end != 0 && offsets_.afterFill(end) > end) end = offsets_.afterFill(end);
      util::assert_true(element.start == end, "system item at start of edit unit");
      end = element.end;
    }
    return end == 0 ? 0 : offsets_.afterFill(end);
  }

  bool wantsSystem(const KLVKey&) override {
    if (!stop_) elements_.push_back(offsets_.currentElement());
    return false;
  }
  void systemLocalSet(const KLVKey&, const MXFGCLocalItems&) override {}
  void systemFixedLengthPack(const KLVKey&, const util::Bytes&) override {}
  void systemVariableLengthPack(const KLVKey&, const std::vector<util::Bytes>&) override {}

 private:
  const KLVFillItemOffsetGrabber& offsets_;
  const bool& stop_;
  std::vector<Extent> elements_;
};

/// Notes where the essence elements lie, and wants none of them.
class MXFGCKeyOffetGrabber final : public UniformEssenceHandler {
 public:
  MXFGCKeyOffetGrabber(const KLVFillItemOffsetGrabber& offsets, const bool& stop) : offsets_(offsets), stop_(stop) {}

  std::map<KLVKey, EditUnitLayout::Element> elementsWithTheirFill() const {
    auto elements = elements_;
    for (auto& [key, element] : elements) {
      element.size = offsets_.afterFill(element.offset + element.size) - element.offset;
    }
    return elements;
  }

  bool wantsEssence(const KLVKey& key, std::uint64_t, std::uint8_t*&) override {
    if (stop_) return false;
    const auto [start, end] = offsets_.currentElement();
    const bool isNew = elements_.insert({key, {start, end - start, offsets_.currentForm()}}).second;
    util::assert_true(isNew, "unique essence keys");
    return false;
  }
  void berLengthForm(std::uint8_t) override {}

 private:
  void essenceElement(const KLVKey&, util::ByteSpan) override {}

  const KLVFillItemOffsetGrabber& offsets_;
  const bool& stop_;
  std::map<KLVKey, EditUnitLayout::Element> elements_;
};

class EndEditUnitThrower final : public DullMXFGCStructureHandler {
 public:
  explicit EndEditUnitThrower(bool& stop) : stop_(stop) {}

  void endEditUnit() override { stop_ = true; }

 private:
  bool& stop_;
};

}  // namespace

EditUnitLayout scanEditUnit(std::istream& stream, std::int64_t start, MXFGCSplitter& splitter) {
  bool stop = false;
  KLVFillItemOffsetGrabber offsets(&splitter);
  KLVMonitor monitor(&offsets);  // counts from the start of the edit unit
  MXFPartitionFilter filter(&monitor, -1, &stop);

  EndEditUnitThrower structure(stop);
  MXFGCSystemOffsetGrabber system(offsets, stop);
  MXFGCKeyOffetGrabber essence(offsets, stop);
  splitter.setStructureHandler(&structure);
  splitter.setSystemHandler(&system);
  splitter.setEssenceHandler(&essence);

  mxfutil::readKLV(stream, {start}, filter, stop);
  const auto size = static_cast<std::uint64_t>(std::streamoff(filter.getPosition()) - start);
  return {start, size, system.systemItemSize(), essence.elementsWithTheirFill()};
}

}  // namespace qorm
