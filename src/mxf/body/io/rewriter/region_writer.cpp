/*
 * Fits new content into a fixed run of file bytes. Events enter at the padder and pass through the
 * monitor, which tracks the position, and the KLV writer into the sink, which either holds the
 * bytes or writes them to the region at once. finish ends the stream, which brings the fill, and
 * checks the total.
 */
#include "mxf/body/io/rewriter/region_writer.hpp"

#include <string>
#include <utility>

#include "mxf/body/io/seeking.hpp"
#include "util/arithmetic.hpp"

namespace qorm {

// With a smallest fill of 20 bytes, a region of 100 takes content of exactly 100 or of at most 80:
// 81 to 99 would leave a gap too small for a fill item.
bool FileRegion::canBeFilledFrom(std::uint64_t contentSize) const {
  if (contentSize >= size) return contentSize == size;
  const auto rest = size - contentSize;
  return rest >= util::smallestFillSize && fitsBERForm(rest - util::smallestFillSize, fourByteBERForm);
}

// The stream is positioned for every write, because others may have used it since the last. It is flushed too: the
// next seek would do that anyway, but on a Boost stream a seek drops what it fails to write, and succeeds.
void FileRegion::write(std::iostream& file, std::uint64_t offset, util::ByteSpan bytes) const {
  const auto end = offset + bytes.size();
  if (end > size) refuseContent(end, true);
  mxfutil::clearReadFlags(file);
  util::assert_true(file.seekp(util::saturating_add(start, offset)), seekCondition);
  util::assert_true(file.write(util::as_chars(bytes.data()), std::ssize(bytes)).flush(), writeCondition);
}

// `atLeast` marks content stopped while still being written, whose full size is not known.
void FileRegion::refuseContent(std::uint64_t contentSize, bool atLeast) const {
  if (!content) klvutil::fail_padded_length(size, contentSize + util::smallestFillSize);
  util::fail_assertion(std::string(content) + " that fits its room: coded to " + (atLeast ? "at least " : "") +
                       std::to_string(contentSize) + " bytes, room " + std::to_string(size) +
                       " (what is shorter must leave " + std::to_string(util::smallestFillSize) + " for a fill item)");
}

RegionWriter::RegionWriter(std::iostream& file, const FileRegion& region, bool direct) : sink_(file, region, direct) {
  out_.exceptions(std::ios::badbit);  // lets the sink's own exceptions through
  klvutil::set_fill_item_key_version(out_, klvutil::get_fill_item_key_version(file));
  padder_.setPadding(KLVPaddingMode::fixedLength, 0, region.size);
  padder_.setLocator(monitor_.getLocator());
  padder_.startStream(true);
}

KLVHandler& RegionWriter::handler() {
  util::assert_true(out_.good(), region().writeCondition);
  return padder_;
}

util::Bytes RegionWriter::finish() {
  // Read before endStream, since the fill moves the position on.
  const auto contentSize = static_cast<std::uint64_t>(monitor_.getLocator()->getPosition());
  try {
    handler().endStream(false);
  } catch (const util::assertion_failure&) {
    if (region().content && !region().canBeFilledFrom(contentSize)) region().refuseContent(contentSize, false);
    throw;
  }
  const std::streamoff counted = monitor_.getLocator()->getPosition();
  util::assert_true(sink_.size == region().size && std::cmp_equal(counted, region().size), region().sizeCondition);
  return std::move(sink_.held);
}

// `size` is the offset of the next bytes as well as the total, so it grows only once a write has
// succeeded. Held bytes are not bounded here: finish refuses a total that misses the region's
// size.
std::streamsize RegionWriter::Sink::xsputn(const char* data, std::streamsize count) {
  const auto bytes = util::as_bytes(data, static_cast<std::size_t>(count));
  if (direct) {
    region.write(file, size, bytes);
  } else {
    util::append(held, bytes);
  }
  size += bytes.size();
  return count;
}

}  // namespace qorm
