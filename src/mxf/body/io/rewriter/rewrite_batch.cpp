#include "mxf/body/io/rewriter/rewrite_batch.hpp"

#include <algorithm>
#include <istream>
#include <ranges>
#include <utility>

#include <qorm/mxf/body/durable_buffer.hpp>
#include <qorm/mxf/body/rewrite_failure.hpp>

#include "mxf/body/io/seeking.hpp"
#include "util/platform/file.hpp"

namespace qorm {
namespace {

/// Why the stream failed since the last `clearLastError`. A stream of the client's may fail without the system.
std::string reasonOfFailure() { return util::platform::errorSinceCleared().value_or("the stream failed"); }

std::string joined(const std::vector<std::string>& places) {
  std::string all;
  for (const auto& place : places) all += (all.empty() ? "" : ", ") + place;
  return all;
}

}  // namespace

MXFRewriteFailure::MXFRewriteFailure(const std::string& message, std::vector<std::string> leftNew)
    : std::runtime_error(message), leftNew_(std::move(leftNew)) {}

MXFRewriteFailure::~MXFRewriteFailure() = default;

DurableStreamBuffer::~DurableStreamBuffer() = default;

void RewriteBatch::write(const FileRegion& region, util::Bytes bytes, std::string place, Reach reach) {
  Rewrite rewrite{region, std::move(bytes), std::move(place), {}};
  if (!held_) {
    std::vector<Rewrite> one;
    one.push_back(std::move(rewrite));
    writeAll(std::move(one), reach);
    return;
  }
  const auto same = std::ranges::find(pending_, region.start, [](const Rewrite& held) { return held.region.start; });
  if (same != pending_.end()) {
    *same = std::move(rewrite);
  } else {
    pending_.push_back(std::move(rewrite));
  }
}

void RewriteBatch::writeHeld() {
  held_ = false;
  writeAll(std::exchange(pending_, {}), Reach::device);
}

void RewriteBatch::drop() {
  held_ = false;
  pending_.clear();
}

void RewriteBatch::writeAll(std::vector<Rewrite> rewrites, Reach reach) {
  if (rewrites.empty()) return;
  std::ranges::sort(rewrites, {}, [](const Rewrite& rewrite) { return rewrite.region.start; });
  for (auto& rewrite : rewrites) {
    util::platform::clearLastError();
    auto old = read(rewrite.region);
    if (!old) {
      throw MXFRewriteFailure(
          "could not read " + rewrite.place + " before rewriting it: " + reasonOfFailure() + "; the file is as it was",
          {});
    }
    rewrite.old = std::move(*old);
  }
  for (std::size_t i = 0; i < rewrites.size(); ++i) {
    if (const auto reason = tryWrite(rewrites[i].region, rewrites[i].bytes)) {
      putBack(rewrites, i, "could not write " + rewrites[i].place + ": " + *reason, reach);
    }
  }
  if (reach == Reach::system) return;
  // A file system may tell of a failed write only now, as one over a network or on a full thin volume does.
  if (const auto reason = trySync()) {
    std::vector<std::string> places(rewrites.size());
    std::ranges::transform(rewrites, places.begin(), &Rewrite::place);
    putBack(rewrites, rewrites.size(),
            "could not put on the device what was written to " + joined(places) + ": " + *reason, reach);
  }
}

void RewriteBatch::putBack(std::vector<Rewrite>& rewrites, std::size_t failed, std::string message, Reach reach) {
  std::vector<bool> changed(rewrites.size()), isOld(rewrites.size());
  std::optional<std::string> putBackReason;
  for (std::size_t i = 0; i < rewrites.size(); ++i) {
    const auto& rewrite = rewrites[i];
    // The write that failed may have changed nothing, and one that fails to put back may have put back all.
    const auto holdsOld = [&] { return read(rewrite.region) == rewrite.old; };
    changed[i] = i < failed || (i == failed && !holdsOld());
    isOld[i] = !changed[i];
    if (changed[i]) {
      const auto putting = tryWrite(rewrite.region, rewrite.old);
      isOld[i] = !putting || holdsOld();
      if (!isOld[i] && !putBackReason) putBackReason = putting;
    }
  }
  // What was put back is the old bytes only once it is on the device too: until then the device may hold the new.
  if (reach == Reach::device && std::ranges::find(changed, true) != changed.end()) {
    if (const auto reason = trySync()) {
      if (!putBackReason) putBackReason = reason;
      for (std::size_t i = 0; i < rewrites.size(); ++i) isOld[i] = !changed[i];
    }
  }
  std::vector<std::string> leftNew, leftOld;
  for (std::size_t i = 0; i < rewrites.size(); ++i) (isOld[i] ? leftOld : leftNew).push_back(rewrites[i].place);
  if (leftNew.empty()) {
    message += "; the file is as it was";
  } else {
    message += ", nor put back what was written: " + *putBackReason + "; may hold new bytes: " + joined(leftNew) +
               (leftOld.empty() ? "" : "; as it was: " + joined(leftOld));
  }
  throw MXFRewriteFailure(message, std::move(leftNew));
}

std::optional<std::string> RewriteBatch::tryWrite(const FileRegion& region, util::ByteSpan bytes) {
  util::platform::clearLastError();
  try {
    file_.clear();
    region.write(file_, 0, bytes);
    return std::nullopt;
  } catch (const std::exception&) {
    return reasonOfFailure();
  }
}

// Each write was flushed already, which is all that another stream can do.
std::optional<std::string> RewriteBatch::trySync() {
  auto* const durable = dynamic_cast<DurableStreamBuffer*>(file_.rdbuf());
  if (!durable) return std::nullopt;
  util::platform::clearLastError();
  try {
    durable->syncToDevice();
    return std::nullopt;
  } catch (const std::exception&) {
    return reasonOfFailure();
  }
}

std::optional<util::Bytes> RewriteBatch::read(const FileRegion& region) {
  util::Bytes bytes(region.size);
  try {
    file_.clear();
    if (mxfutil::seekTo(file_, region.start) && file_.read(util::as_chars(bytes.data()), std::ssize(bytes))) {
      return bytes;
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace qorm
