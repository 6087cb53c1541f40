/*
 * Packs a UMID and optional KLV data into the local items of a package, and finds them there
 * again. The KLV data is an essence mark, a single KLV triplet around a text. Its key records
 * whether the text came as a narrow or a wide string, and the reader picks the matching conversion
 * by that key.
 */
#include <sstream>

#include <qorm/product/api/package_metadata.hpp>

#include "klv/emit.hpp"
#include "klv/reading/reader.hpp"
#include "klv/value_buffer.hpp"
#include "klv/writer.hpp"
#include "util/vector_stream.hpp"

namespace qorm {
namespace {

constexpr KLVKey EssenceMarkKey = "06.0E.2B.34.01.01.01.05.03.01.02.0A.02.00.00.00"_ul;
constexpr KLVKey EssenceMarkUTF16Key = "06.0E.2B.34.01.01.01.05.03.01.02.0A.02.01.00.00"_ul;

util::Bytes codeEssenceMark(const KLVKey& key, const util::Bytes& value) {
  // An empty text gives no triplet at all, which the parser turns back into an empty text.
  if (value.empty()) return {};
  std::ostringstream out;
  GenericKLVWriter writer(out);
  writer.startStream(true);
  // A length that fits takes the short BER form, which reaches up to 127; a longer value gets the
  // four-byte form.
  writer.berLengthForm(fitsBERForm(value.size(), shortBERForm) ? shortBERForm : fourByteBERForm);
  klvutil::emit_individual_item(writer, key, util::as_chars(value.data()), value.size());
  writer.endStream(false);
  const auto triplet = out.view();
  // `triplet` only looks into the stream's buffer, so the bytes are copied before `out` goes away.
  return {triplet.begin(), triplet.end()};
}

/// Keeps the text of the last essence mark.
class EssenceMarkGrabber final : public DullKLVHandler {
 public:
  const std::wstring& text() const { return text_; }

  bool startIndividualItem(const KLVKey& key, std::uint64_t length) override {
    // Declines items with other keys, so that `buffer_` holds nothing but essence marks.
    if (key != EssenceMarkKey && key != EssenceMarkUTF16Key) return false;
    klvutil::begin_value(buffer_, length);
    return true;
  }
  // Converts at the end of the item, since the value may arrive in several pieces. Under the
  // narrow key one byte becomes one wide character, without joining multi-byte sequences.
  void endIndividualItem(const KLVKey& key) override {
    if (key == EssenceMarkKey) text_.assign(buffer_.begin(), buffer_.end());
    if (key == EssenceMarkUTF16Key) util::internalize(buffer_, text_);
  }
  // Leaves the output arguments as they are; the bytes are gathered in `value`.
  bool valueChunk(std::uint64_t, std::uint64_t&, std::uint64_t&, char*&) override { return true; }
  void value(const char* data, std::uint64_t size) override { klvutil::append_value(buffer_, data, size); }

 private:
  std::wstring text_;
  util::Bytes buffer_;
};

}  // namespace

MXFGCLocalItems createQormPackageMetadata(const UMID& umid, const util::Bytes& klv) {
  MXFGCLocalItems items;
  items.emplace_back(umidMetadataTag, util::encode(umid));
  // Left out when empty; the parser then finds no such tag and returns empty bytes.
  if (!klv.empty()) items.emplace_back(klvMetadataTag, klv);
  return items;
}

std::pair<UMID, util::Bytes> parseQormPackageMetadata(const MXFGCLocalItems& items) {
  // These defaults stand for tags that do not occur. Items with other tags are ignored, and of
  // repeated ones the last wins.
  std::pair<UMID, util::Bytes> found{UMID::zero(), {}};
  for (const auto& [tag, bytes] : items) {
    if (tag == umidMetadataTag) found.first = UMID(bytes);
    if (tag == klvMetadataTag) found.second = bytes;
  }
  return found;
}

util::Bytes createQormPackageKLVMetadata(const std::string& text) {
  return codeEssenceMark(EssenceMarkKey, util::encode(text));
}

util::Bytes createQormPackageKLVMetadata(const std::wstring& text) {
  return codeEssenceMark(EssenceMarkUTF16Key, util::encode(text));
}

std::wstring parseQormPackageKLVMetadata(const util::Bytes& klv) {
  if (klv.empty()) return {};
  util::vector_istream in(klv);
  EssenceMarkGrabber grabber;
  GenericKLVReader(&grabber).read(in, 0);
  return grabber.text();
}

}  // namespace qorm
