// set_timecode FILE HH:MM:SS:FF (or HH:MM:SS;FF in drop frame)
//
// Changes the start timecode in the header metadata of every partition that has some, in place. The stamps in the
// system items stay as they are.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <qorm/qorm.hpp>

#include "files.hpp"
#include "header_metadata.hpp"

namespace {

struct Label {
  std::uint8_t hours = 0, minutes = 0, seconds = 0, frames = 0;
  bool dropFrame = false;  ///< Written with ';' before the frames.
};

Label parseLabel(const char* text) {
  Label label;
  char separator = 0;
  int length = 0;
  std::sscanf(text, "%2hhu:%2hhu:%2hhu%c%2hhu%n", &label.hours, &label.minutes, &label.seconds, &separator,
              &label.frames, &length);
  if (length == 0 || text[length] != '\0' || (separator != ':' && separator != ';')) {
    throw std::invalid_argument("the timecode must be HH:MM:SS:FF, or HH:MM:SS;FF in drop frame");
  }
  label.dropFrame = separator == ';';
  return label;
}

/// Notes what a rewrite would lose or change beyond the timecode. With no validation asked for, what the reader reports
/// is what its parsers met: the sets that no factory knows, which a model leaves out, and errors where the primer or a
/// set could not be decoded as it stands. Other warnings, such as how the file codes its lengths, change nothing.
struct Losses : FatalWatch {
  void warning(const qorm::MXFDiagnosticId& id, const std::string& message) override {
    if (id == qorm::MXFDiagnosticIds::darkMetadata) found.insert(message);
  }
  void error(const qorm::MXFDiagnosticId&, const std::string& message) override { found.insert(message); }

  void refuse() const {
    if (found.empty()) return;
    std::string all;
    for (const auto& message : found) all += (all.empty() ? "" : "; ") + message;
    throw std::runtime_error("a rewrite would lose or change what the library could not read of the header: " + all);
  }

  std::set<std::string> found;
};

/// Notes the partitions, and where they lie as their packs and the random index tell it.
struct Partitions : qorm::DullMXFStructureHandler {
  struct Partition {
    std::string kind;           ///< "header", "body" or "footer"
    std::uint64_t claimed = 0;  ///< where its pack says that it lies
    std::uint64_t headerByteCount = 0;
  };

  void runIn(std::uint64_t length) override { runInLength = length; }
  void partition(const qorm::KLVKey& key, const qorm::MXFPartitionPack& pack, std::uint64_t) override {
    const char* kind = qorm::isHeaderPartitionKey(key) ? "header" : qorm::isFooterPartitionKey(key) ? "footer" : "body";
    all.push_back({kind, pack.thisPartition, pack.headerByteCount});
    name(pack.thisPartition, kind);
    name(pack.previousPartition, "");
    if (pack.footerPartition != 0) name(pack.footerPartition, "footer");
  }
  /// The random reader gives where it found each pack, in the order of the partitions.
  void randomIndex(const std::vector<qorm::MXFRandomIndexEntry>& entries) override {
    found.clear();
    for (const auto& entry : entries) {
      found.push_back(entry.byteOffset);
      name(entry.byteOffset, "");
    }
  }

  /// Where the partition lies in the file.
  std::uint64_t placeOf(std::uint32_t index) const {
    return runInLength + (found.size() == all.size() ? found[index] : all[index].claimed);
  }
  /// "the footer partition at byte 331289", as the library names it.
  std::string nameOf(std::uint32_t index) const { return nameAt(all[index].kind, placeOf(index)); }
  /// The same of a partition of `kind` at byte `place` of the file.
  static std::string nameAt(const std::string& kind, std::uint64_t place) {
    return "the " + kind + " partition at byte " + std::to_string(place);
  }

  std::vector<Partition> all;
  std::vector<std::uint64_t> found;
  std::map<std::uint64_t, std::string> named;  ///< The offsets that the packs and the random index give, with a kind.
  std::vector<std::uint64_t> newlyNamed;       ///< Those not named before, in the order met; a reader may clear it.
  std::uint64_t runInLength = 0;

 private:
  void name(std::uint64_t offset, const std::string& kind) {
    const auto [known, isNew] = named.try_emplace(offset, kind);
    if (isNew) newlyNamed.push_back(offset);
    if (known->second.empty()) known->second = kind;
  }
};

/// Whether a partition at `offset` after a run-in of `runIn` bytes begins at or past the end of a file of `size` bytes,
/// compared without adding the run-in first: an offset near the top of the range would wrap round into the file.
bool liesPast(std::uint64_t offset, std::uint64_t runIn, std::uint64_t size) {
  return offset >= size - std::min(size, runIn);
}

/// How the library begins to tell of a partition pack whose values no pack can hold.
constexpr std::string_view invalidPack = "invalid partition value - ";
/// The words for it, with the library's reason.
constexpr std::string_view invalidValues = " does not hold the values of one (invalid partition value)";

/// What is wrong with the first partition, among those within the `size` bytes of the file that the random index and
/// the packs lead to from the header, whose pack cannot be read: "the pack of the footer partition at byte 331289 does
/// not hold the values of one", or "the footer partition at byte 331289 does not begin with a partition pack". Empty
/// if there is none, or the search itself fails.
std::string findDamagedPack(const std::shared_ptr<std::istream>& stream, std::uint64_t size) {
  const auto reader = qorm::createQormPartialReader(stream);
  const auto partitions = std::make_shared<Partitions>();
  const auto fatal = std::make_shared<FatalWatch>();
  reader->setStructureHandler(partitions);
  reader->setErrorHandler(fatal);
  try {
    const auto runIn = reader->readRunIn();
    reader->readRandomIndex();
    partitions->named.try_emplace(0, "header");
    // Always the lowest place not yet tried: a pack may name partitions before it.
    std::set<std::uint64_t> untried;
    for (const auto& named : partitions->named) untried.insert(named.first);
    partitions->newlyNamed.clear();
    while (!untried.empty()) {
      const auto offset = *untried.begin();
      untried.erase(untried.begin());
      if (liesPast(offset, runIn, size)) continue;
      const auto& kind = partitions->named.at(offset);
      const std::string which = offset == 0 ? "header" : kind == "footer" ? "footer" : "body";
      const auto place = Partitions::nameAt(which, runIn + offset);
      qorm::KLVKey key;
      stream->clear();
      stream->seekg(std::streamoff(runIn + offset));
      if (stream->read(reinterpret_cast<char*>(key.bytes.data()), key.bytes.size()) && !qorm::isPartitionPackKey(key)) {
        return place + " does not begin with a partition pack";
      }
      fatal->last.reset();
      if (!reader->readPartition(std::streamoff(runIn + offset)) &&
          fatal->last == qorm::MXFDiagnosticIds::invalidPartitionValue) {
        return "the pack of " + place + std::string(invalidValues);
      }
      untried.insert(partitions->newlyNamed.begin(), partitions->newlyNamed.end());
      partitions->newlyNamed.clear();
    }
  } catch (const std::exception&) {
    // What the search could not read, the refusal does without.
  }
  return {};
}

/// Refuses a file that ends before a partition that its packs or its random index name.
void refuseCutShort(const std::string& path, const Partitions& partitions) {
  std::error_code failed;
  const auto size = std::filesystem::file_size(path, failed);
  const auto runIn = partitions.runInLength;
  const auto beyond =
      std::ranges::find_if(partitions.named, [&](const auto& named) { return liesPast(named.first, runIn, size); });
  if (failed || beyond == partitions.named.end()) return;
  const auto& [offset, kind] = *beyond;
  const auto place = offset <= std::numeric_limits<std::uint64_t>::max() - runIn
                         ? std::to_string(runIn + offset)
                         : std::to_string(offset) + " after its run-in of " + std::to_string(runIn) + " bytes";
  const auto partition = (kind.empty() ? "" : kind + " ") + "partition at byte " + place;
  qorm::file_source file;
  file.open(path, std::ios::in);
  // What leads past the end of a whole file is an offset in it that is wrong.
  if (endsWithRandomIndex(file, size)) {
    throw std::runtime_error(path + " is damaged: it" + endsAt(size) +
                             " with a random index pack, as a whole file does, but names a " + partition);
  }
  throw std::runtime_error(path + endsAt(size) + ", before its " + partition + ": it is cut short");
}

/// Refuses a file where the pack of a partition with header metadata gives another place than where it lies: the
/// rewrite would land elsewhere.
void refuseMisplacedPack(const std::string& path, const Partitions& partitions) {
  for (std::uint32_t index = 0; index < partitions.all.size(); ++index) {
    const auto& partition = partitions.all[index];
    const auto claimed = partitions.runInLength + partition.claimed;
    if (partition.headerByteCount != 0 && claimed != partitions.placeOf(index)) {
      throw std::runtime_error(path + " is damaged: the pack of " + partitions.nameOf(index) +
                               " gives its place as byte " + std::to_string(claimed));
    }
  }
}

/// An exclusive advisory lock on a file, held while it lives, so that two rewrites do not mix their copies, and no
/// reader that locks the file sees them mixed. A record lock (`fcntl`), which the system keeps apart from these, is
/// looked for too.
class RewriteLock {
 public:
  explicit RewriteLock(const std::string& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (descriptor_ != -1 && ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
      if (!holdsRecordLock()) return;
      errno = EWOULDBLOCK;
    }
    const int reason = errno;
    if (descriptor_ != -1) ::close(descriptor_);
    if (reason == EWOULDBLOCK) throw std::runtime_error("another process holds a lock on " + path);
    throw std::runtime_error(path + " cannot be locked for the rewrite: " + std::strerror(reason));
  }
  RewriteLock(const RewriteLock&) = delete;
  RewriteLock& operator=(const RewriteLock&) = delete;
  // Nothing was written through the descriptor, so a failure to close it loses nothing; the lock goes with it.
  ~RewriteLock() { ::close(descriptor_); }

 private:
  /// Whether another process holds a record lock on some of the file, which a write lock of the whole would meet.
  bool holdsRecordLock() const {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return ::fcntl(descriptor_, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  }

  int descriptor_;
};

/// The package that describes the file's essence moves along with the material package; that of a tape does not.
void setStartTimecode(HeaderMetadata& metadata, const Label& label) {
  const auto start = findStartTimecode(metadata);
  if (label.dropFrame && !start->getDropFrame()) throw std::invalid_argument("the clip's timecode is not drop frame");
  const auto calculator = calculatorFor(*start);
  if (!calculator->isValidTimecode(label.hours, label.minutes, label.seconds, label.frames)) {
    // On a clip of drop frame a label is a drop-frame one, whatever its separator, and some are skipped.
    const bool skipped = calculator->isWellFormedTimecode(label.hours, label.minutes, label.seconds, label.frames);
    throw std::invalid_argument(skipped ? "the clip's timecode is drop frame, which skips that label"
                                        : "the clip's rate has no such timecode");
  }
  const std::int64_t day = calculator->getFramesPerDay();
  const auto count = calculator->fromTimecode(label.hours, label.minutes, label.seconds, label.frames);
  const auto shift = count - start->getStartTimecode() % day;
  start->setStartTimecode(count);

  for (const auto& package : metadata.packages<qorm::SourcePackage>()) {
    const auto timecode = findTimecode(*package);
    if (!timecode || !std::dynamic_pointer_cast<qorm::FileDescriptor>(package->getDescriptor())) continue;
    timecode->setStartTimecode(((timecode->getStartTimecode() % day + shift) % day + day) % day);
  }
}

/// In a handler of what a rewrite threw: where the new header metadata is longer than the room of the old in the
/// partition named `place`, as a file whose header has no fill after it leaves it, says so of `path`.
void refuseWithoutRoom(const std::string& path, const std::string& place, const std::exception& failure) {
  constexpr std::string_view tooLong = "assertion failure: header metadata that fits its room: ";
  const std::string_view message = failure.what();
  unsigned long long coded = 0, room = 0;
  int rest = 0;
  if (!message.starts_with(tooLong) ||
      std::sscanf(failure.what() + tooLong.size(), "coded to %llu bytes, room %llu%n", &coded, &room, &rest) != 2) {
    return;
  }
  throw std::runtime_error(path + " has no room for the new header metadata: " + place + " has room " +
                           std::to_string(room) + " for " + std::to_string(coded) +
                           std::string(message.substr(tooLong.size() + static_cast<std::size_t>(rest))));
}

/// In a handler of what a rewrite of the header metadata of the partition `index` threw: says in words what is wrong
/// with the file where the rewriter found it, as that the region does not begin or end where the pack says.
[[noreturn]] void refuseRewrite(const std::string& path, const Partitions& partitions, std::uint32_t index,
                                const qorm::util::assertion_failure& failure) {
  constexpr std::string_view prefix = "assertion failure: ";
  std::string_view condition = failure.what();
  if (condition.starts_with(prefix)) condition.remove_prefix(prefix.size());
  const auto place = partitions.nameOf(index);
  if (condition == "is start of metadata") {
    throw std::runtime_error(path + " is damaged: the header metadata of " + place +
                             " does not begin with a primer pack where its pack places it");
  }
  if (condition == "correct headerByteCount") {
    throw std::runtime_error(path + " is damaged: " + place + " declares " +
                             std::to_string(partitions.all[index].headerByteCount) +
                             " bytes of header metadata, which run past its partition");
  }
  throw std::runtime_error(path + ": the header metadata of " + place + " cannot be rewritten (" +
                           std::string(condition) + ")");
}

void setTimecode(const std::string& path, const Label& label) {
  requireFile(path);
  WatchedFile<qorm::file_device> file;
  try {
    file.open(path, std::ios::in | std::ios::out);
  } catch (const std::ios_base::failure& failure) {
    refuseFile(path, failure);
  }
  const RewriteLock lock(path);
  const auto stream = std::make_shared<boost::iostreams::stream<WatchedFile<qorm::file_device>>>(file);
  const auto reader = qorm::createQormRandomReader(stream, qorm::QormValidationMode::NONE);
  const auto rewriter = qorm::createQormRewriter(stream);

  // The rewriter learns the file's layout from the reader. Its handler lives as long as it does.
  reader->setStructureHandler({rewriter, rewriter->getInitializingStructureHandler()});
  // Says what is wrong with a file that the reader or the rewriter could not read, with the report that ended it.
  const auto refuse = [&](const std::optional<qorm::MXFDiagnosticId>& fatal, const std::exception& failure) {
    refuseRead({path, "an MXF file", false, fatal, stream->bad(), file.readFailure()}, failure.what());
  };
  const auto readOrRefuse = [&](const FatalWatch& watch, const auto& step) {
    try {
      step();
    } catch (const std::exception& failure) {
      refuse(watch.last, failure);
    }
  };
  const auto fatal = std::make_shared<FatalWatch>();
  reader->setErrorHandler(fatal);
  try {
    reader->readStructure();
  } catch (const std::exception& failure) {
    // The library's words would tell of its own code, where a pack of the file is what is wrong.
    if (file.readFailure().empty()) {
      std::error_code failed;
      const auto size = std::filesystem::file_size(path, failed);
      const auto damaged = failed ? std::string() : findDamagedPack(stream, size);
      if (!damaged.empty()) throw std::runtime_error(path + " is damaged: " + damaged);
      if (std::string_view(failure.what()).starts_with(invalidPack)) {
        throw std::runtime_error(path + " is damaged: a partition pack" + std::string(invalidValues));
      }
    }
    refuse(fatal->last, failure);
  }
  const auto partitions = std::make_shared<Partitions>();
  reader->setStructureHandler(partitions);
  reader->readStructure();
  refuseCutShort(path, *partitions);
  refuseMisplacedPack(path, *partitions);
  std::map<std::uint32_t, std::shared_ptr<HeaderMetadata>> changed;
  for (std::uint32_t index = 0; index < partitions->all.size(); ++index) {
    if (partitions->all[index].headerByteCount != 0) changed[index];
  }
  if (changed.empty()) throw std::runtime_error("the file has no header metadata");

  // All is read and changed before anything is written.
  const auto losses = std::make_shared<Losses>();
  reader->setErrorHandler(losses);
  for (auto& entry : changed) {
    const auto index = entry.first;
    auto& metadata = entry.second = std::make_shared<HeaderMetadata>();
    reader->setMetadataHandler(metadata);
    // A file that ends inside its header metadata still has a partition to find, and fails here.
    readOrRefuse(*losses, [&] { reader->readMetadata(index); });
    losses->refuse();
    // The model of a header is its Preface, which owns every set that the header holds.
    if (metadata->roots.size() != 1) {
      const auto others = metadata->roots.size() - 1;
      throw std::runtime_error(path + " is damaged: the header metadata of " + partitions->nameOf(index) + " holds " +
                               (others == 1 ? "a set" : std::to_string(others) + " sets") +
                               " that its Preface does not own, which a rewrite would lose");
    }
    setStartTimecode(*metadata, label);
  }

  // Every copy is coded and measured before any is written, so that all change or none.
  rewriter->holdRewrites();
  for (const auto& [index, metadata] : changed) {
    try {
      rewriter->selectMetadataPartition(index, false);
      auto& handler = *rewriter->getMetadataHandler();
      handler.startMetadata();
      handler.model(metadata->roots);
      if (!metadata->xml.empty()) handler.xmlMetadata(metadata->xml.data(), metadata->xml.size());
      handler.endMetadata();
    } catch (const qorm::util::assertion_failure& failure) {
      if (!file.readFailure().empty()) refuse(std::nullopt, failure);
      refuseWithoutRoom(path, partitions->nameOf(index), failure);
      refuseRewrite(path, *partitions, index, failure);
    } catch (const std::exception& failure) {
      refuse(std::nullopt, failure);  // where the start of a region could not be read
    }
  }
  // The rewriter has the system put every copy on the device before it returns.
  try {
    rewriter->writeHeldRewrites();
  } catch (const qorm::MXFRewriteFailure& failure) {
    throw std::runtime_error(path + ": " + failure.what());
  }
  try {
    file.close();
  } catch (const std::ios_base::failure& failure) {
    throw std::runtime_error(path + " could not be closed: " + systemReason(failure) +
                             "; every copy holds the new header metadata");
  }
}

}  // namespace

int main(int argc, char* argv[]) try {
  // A write past a limit on the size of files then fails with EFBIG, and is put back, where the signal would end the
  // program with the file half rewritten.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc != 3) throw std::invalid_argument("usage: set_timecode FILE HH:MM:SS:FF");
  setTimecode(argv[1], parseLabel(argv[2]));
} catch (const std::exception& failure) {
  std::cerr << "set_timecode: " << failure.what() << '\n';
  return 2;
}
