// One rewrite of each kind. The file must keep its size, and every byte outside the region that was asked for.

#include <algorithm>
#include <optional>

#include "mutators.hpp"
#include "support/reading.hpp"
#include "target.hpp"

namespace qorm::fuzz {
namespace {

/// Sums of file values cannot overflow it.
using Offset = unsigned __int128;

// A half-open range of file offsets. The default one is empty at 0, so `check` then compares the
// whole file and accepts no changed byte.
struct Region {
  Offset start = 0;
  Offset end = 0;
};

/// A file that can grow, and knows where it was first written.
class WatchedFile : public std::stringbuf {
 public:
  using std::stringbuf::stringbuf;

  // The smallest offset that a block write began at, not the earliest write in time: writes at 400
  // and then 120 leave 120. Empty until the first one.
  std::optional<std::size_t> lowestWrite;

 private:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    const auto position = static_cast<std::size_t>(pptr() - pbase());
    lowestWrite = std::min(position, lowestWrite.value_or(position));
    return std::stringbuf::xsputn(data, count);
  }
};

bool isFill(const KLVKey& key) { return key == "06.0E.2B.34.01.01.01.02.03.01.02.10.01.00.00.00"_ul; }

bool isSystemElement(const KLVKey& key) {
  // Only the low half of the byte counts, so 0x04 and 0x14 both match.
  constexpr std::size_t itemTypeByte = 12;
  return key[4] == 0x02 && (key[itemTypeByte] & 0x0F) == 0x04;
}

struct RunInRecorder : test::StructureRecorder {
  void runIn(std::uint64_t length) override { runInLength = length; }

  std::uint64_t runInLength = 0;
};

// Holds the input twice: `old_` stays as it was for the reader and for comparison, while the
// rewriter changes the copy in `file_`. `learn` must come first, since it creates `rewriter_` and
// fills the partition list that the regions are computed from.
class Rewrite {
 public:
  explicit Rewrite(Input& input) : input_(input), old_(input.content), file_(old_), direct_(input.flip()) {}

  void run() {
    if (!attempt([&] { learn(); }) || structure_.partitions.empty()) return;
    const auto kind = input_.choose(5);
    partition_ = input_.choose(static_cast<std::uint32_t>(std::min<std::size_t>(structure_.partitions.size(), 256)));
    constexpr Region (Rewrite::*rewrites[])() = {&Rewrite::metadata, &Rewrite::index, &Rewrite::pack,
                                                 &Rewrite::systemItem, &Rewrite::element};
    // The rewrite runs while the argument is evaluated, so `check` sees the file after it.
    check((this->*rewrites[kind])());
  }

 private:
  void learn() {
    rewriter_ = test::learnedRewriter(test::unowned(stream_));
    seen_.attachTo(reader_)->setStructureHandler(test::unowned(structure_));
    reader_->readStructure();
  }

  // Remembers whether the events were refused, which `check` needs. The learning reads call
  // `attempt` directly, so their failures do not count as refusals.
  void write(auto events) { refused_ = !attempt(events); }

  void check(const Region& region) const {
    const auto now = file_.str();
    // This comes first because the comparisons below use offsets clamped to the new size on the
    // old content too.
    require(now.size() == old_.size(), "the size stays");
    // In direct mode a refused rewrite may leave bytes behind, but the two checks below still
    // confine them to the region.
    require(!refused_ || direct_ || now == old_, "a refusal leaves the file as it was");
    // Clamped before it is narrowed: an offset of 2^64 + 5 would otherwise turn into 5.
    const auto start = static_cast<std::size_t>(std::min<Offset>(region.start, now.size()));
    const auto end = static_cast<std::size_t>(std::min<Offset>(region.end, now.size()));
    require(now.compare(0, start, old_, 0, start) == 0, "the bytes before the region stay");
    require(now.compare(end, now.npos, old_, end) == 0, "the bytes after the region stay");
  }

  const auto& partition() const { return structure_.partitions[partition_]; }

  Region packRegion() const {
    // `thisPartition` does not count the run-in. With a run-in of 11, an offset of 1000 and a pack
    // of 200 bytes, the pack is 1011 to 1211, the metadata starts at 1211, and the index follows
    // it.
    const auto start = Offset{structure_.runInLength} + partition().pack.thisPartition;
    return {start, start + partition().packByteCount};
  }
  Region metadataRegion() const { return {packRegion().end, packRegion().end + partition().pack.headerByteCount}; }
  Region indexRegion() const { return {metadataRegion().end, metadataRegion().end + partition().pack.indexByteCount}; }

  /// The old elements from the first byte written on, for as long as they are fill or `belongs` accepts their key.
  Region elementsWritten(auto belongs) const {
    // With no write inside the old content there is nothing to walk over, and the empty region
    // demands an unchanged file.
    if (!file_.lowestWrite || *file_.lowestWrite > old_.size()) return {};
    util::ByteReader in(util::as_bytes(old_.data(), old_.size()));
    in.skip(*file_.lowestWrite);
    Region region{*file_.lowestWrite, *file_.lowestWrite};
    // A failed read ends the walk, and the elements passed so far still count.
    attempt([&] {
      for (auto key = in.read<KLVKey>(); isFill(key) || belongs(key); key = in.read<KLVKey>()) {
        const auto form = in.read<std::uint8_t>();
        // A BER length: 0x05 means 5 bytes, while 0x83 announces three length bytes, of which 00
        // 01 00 give 256.
        in.skip(form < 0x80 ? form : util::load_big_endian(in.take(form - 0x80U)));
        // Moved only after the whole value was skipped, so a truncated element does not widen the
        // region.
        region.end = old_.size() - in.remaining();
      }
    });
    return region;
  }

  Region metadata() {
    attempt([&] { reader_->readMetadata(partition_); });
    // A draw of 0 sends no XML at all; 85 gives 255 bytes.
    const util::Bytes xml(static_cast<std::size_t>(input_.choose(256)) * 3, 'x');
    write([&] {
      rewriter_->selectMetadataPartition(partition_, direct_);
      auto& handler = *rewriter_->getMetadataHandler();
      handler.startMetadata();
      for (const auto& model : seen_.metadata.kept.models) handler.model(model);
      if (!xml.empty()) handler.xmlMetadata(xml.data(), xml.size());
      handler.endMetadata();
    });
    return metadataRegion();
  }

  Region index() {
    attempt([&] { reader_->readIndex(0, false); });
    auto& segments = seen_.index.segments;
    // Never adds segments: of five that were read, a draw of 1 keeps two, and an empty list stays
    // empty.
    segments.resize(std::min<std::size_t>(segments.size(), 1 + input_.choose(3)));
    write([&] {
      rewriter_->setIndexKAGSize(1U << input_.choose(10));
      rewriter_->selectIndexPartition(partition_, direct_);
      auto& handler = *rewriter_->getIndexHandler();
      handler.start();
      for (const auto& segment : segments) handler.indexTableSegment(segment);
      handler.end();
    });
    return indexRegion();
  }

  Region pack() {
    auto changed = partition().pack;
    changed.operationalPattern = {};
    // Up to two blank labels make the pack longer, yet it may change only the bytes of the old
    // pack.
    changed.essenceContainers.resize(changed.essenceContainers.size() + input_.choose(3));
    write([&] { rewriter_->getStructureHandler()->partition(partition().key, changed, 0); });
    return packRegion();
  }

  void inEditUnit(std::int64_t editUnit, auto events) {
    write([&] {
      // A negative number wraps to a huge one: -1 selects 18446744073709551615. If the selection
      // throws, none of the later events are sent.
      rewriter_->selectEditUnit(0, static_cast<std::uint64_t>(editUnit), direct_);
      rewriter_->getGCStructureHandler()->startEditUnit();
      events();
      rewriter_->getGCStructureHandler()->endEditUnit();
    });
  }

  Region systemItem() {
    inEditUnit(input_.number(), [&] {
      rewriter_->getSDTICPSystemHandler()->systemMetadata({});
      rewriter_->getSDTICPSystemHandler()->packageMetadata({{0x88, util::Bytes(input_.choose(256), 0xEE)}});
    });
    return elementsWritten(isSystemElement);
  }

  Region element() {
    const auto editUnit = input_.number();
    attempt([&] { reader_->readEditUnit(0, editUnit); });
    const auto& elements = seen_.body.elements;
    if (elements.empty()) return {};
    const auto& chosen = elements[input_.choose(256) % elements.size()];
    // Either a length of its own or exactly that of the old value.
    const util::Bytes value(input_.flip() ? input_.choose(256) : chosen.value.size(), 0xEE);
    inEditUnit(editUnit,
               [&] { rewriter_->getGCEssenceHandler()->pictureElement(chosen.key, value.data(), value.size()); });
    // Accepts the chosen key once, so a second element with the same key ends the region. Fill
    // does not use this up, as `isFill` is tested before the predicate.
    bool first = true;
    return elementsWritten([&](const KLVKey& key) { return key == chosen.key && std::exchange(first, false); });
  }

  Input& input_;
  const std::string& old_;
  WatchedFile file_;
  // Declared after `file_`, whose address it holds, and before `rewriter_`, which uses it without
  // owning it and so must be destroyed first.
  std::iostream stream_{&file_};
  bool direct_;
  bool refused_ = false;
  std::uint32_t partition_ = 0;
  test::Recording seen_;
  RunInRecorder structure_;
  std::shared_ptr<QormRandomReader> reader_ = createQormRandomReader(test::streamOf(old_), QormValidationMode::NONE);
  std::shared_ptr<QormRewriter> rewriter_;
};

}  // namespace

void run(Input& input) { Rewrite(input).run(); }

}  // namespace qorm::fuzz

// The hook that libFuzzer calls instead of its own mutations. It changes `data` in place and
// returns the new size, which may not exceed `limit`.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t limit, unsigned seed) {
  return qorm::fuzz::mutateKLV(data, size, limit, seed);
}
