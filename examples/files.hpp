#pragma once

// What the examples share of files: naming the file, saying what is wrong with one that cannot be read, and the words
// of the system, where one cannot be used.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ios>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <qorm/mp4/zr7.h>
#include <qorm/qorm.hpp>

/// A folder opens as a file that cannot be read, which would say no more than "Is a directory".
inline void requireFile(const std::string& path) {
  if (std::filesystem::is_directory(path)) throw std::invalid_argument(path + " is a folder: name a file in it");
}

/// The words of the system in what the file device threw, which its message holds between the call and the category
/// ("bad open: No such file or directory: iostream error").
inline std::string systemReason(const std::ios_base::failure& failure) {
  constexpr std::string_view call = "bad ";
  const auto category = ": " + failure.code().message();
  std::string_view reason = failure.what();
  if (const auto end = reason.find(": "); reason.starts_with(call) && end != reason.npos) reason.remove_prefix(end + 2);
  if (reason.ends_with(category)) reason.remove_suffix(category.size());
  return std::string(reason);
}

/// In a handler of what the file device threw: says what went wrong with `path` in the words of the system.
[[noreturn]] inline void refuseFile(const std::string& path, const std::ios_base::failure& failure) {
  throw std::runtime_error(path + ": " + systemReason(failure));
}

/// A file device that keeps the words of the system for a read of the file that failed, where a stream over it only
/// goes bad. A reader may recover from that and read on, and then the file's own faults are what end it, so a read
/// that succeeds forgets them. Copies share them, as they share the file.
template <class Device>
class WatchedFile : public Device {
 public:
  std::streamsize read(char* buffer, std::streamsize n) {
    try {
      const auto count = Device::read(buffer, n);
      readFailure_->clear();
      return count;
    } catch (const std::ios_base::failure& failure) {
      *readFailure_ = systemReason(failure);
      throw;
    }
  }

  /// Empty unless the last read failed.
  const std::string& readFailure() const { return *readFailure_; }

 private:
  std::shared_ptr<std::string> readFailure_ = std::make_shared<std::string>();
};

/// The size and type of an MP4 box.
constexpr std::streamsize boxHeaderSize = 8;

/// The number that `bytes` hold, most significant first, as MP4 and MXF code them.
inline std::uint64_t bigEndian(std::span<const unsigned char> bytes) {
  std::uint64_t value = 0;
  for (const auto byte : bytes) value = value << 8 | byte;
  return value;
}

/// Where a file of `size` bytes ends, as the sentences about it say.
inline std::string endsAt(std::uint64_t size) { return " ends at byte " + std::to_string(size); }

/// Whether a file whose first box has this type is an MP4 file: a whole one, or one segment of a fragmented stream,
/// which begins with its type, its index or its first fragment.
inline bool beginsMP4(std::string_view type) {
  return type == "ftyp" || type == "moov" || type == "mdat" || type == "free" || type == "wide" || type == "styp" ||
         type == "sidx" || type == "moof";
}

/// What the top-level boxes of an MP4 file tell of it, from their headers alone.
struct MP4Outline {
  bool hasMovie = false;      ///< a "moov" box
  bool hasFragments = false;  ///< a "moof" box
  std::string cut;            ///< the type of the box that the end of the file cuts short, if one does
};

/// Reads `bytes` of the file from byte `at`, or fewer where it ends first, and returns how many it read. The device
/// throws where the system fails a read, so that a failed read is not taken for the file's end.
inline std::uint64_t readAt(qorm::file_source& file, std::uint64_t at, std::span<unsigned char> bytes) {
  file.seek(static_cast<std::streamoff>(at), std::ios::beg);
  std::uint64_t done = 0;
  while (done < bytes.size()) {
    const auto count = file.read(reinterpret_cast<char*>(bytes.data() + done), std::ssize(bytes.subspan(done)));
    if (count <= 0) break;
    done += static_cast<std::uint64_t>(count);
  }
  return done;
}

/// Walks the top-level boxes of the `size` bytes of `file` as far as their sizes lead, or up to the first fragment
/// after a "moov" box.
inline MP4Outline outlineMP4(qorm::file_source& file, std::uint64_t size) {
  MP4Outline outline;
  constexpr std::uint64_t shortHeader = boxHeaderSize, longHeader = 16;
  for (std::uint64_t at = 0; size - at >= shortHeader;) {
    std::array<unsigned char, longHeader> header{};
    const auto read = readAt(file, at, header);
    const auto number = [&](std::size_t from, std::size_t count) {
      return bigEndian(std::span(header).subspan(from, count));
    };
    const std::string type(header.begin() + 4, header.begin() + 8);
    auto length = number(0, 4);
    auto headerSize = shortHeader;
    if (length == 0) length = size - at;  // to the end of the file
    if (length == 1) {
      headerSize = longHeader;
      // One that the end of the file cuts runs past it.
      length = read < longHeader ? std::numeric_limits<std::uint64_t>::max() : number(8, 8);
    }
    if (length < headerSize) break;  // no box, which the reader does not pass either
    outline.hasMovie = outline.hasMovie || type == "moov";
    outline.hasFragments = outline.hasFragments || type == "moof";
    if (length > size - at) {
      outline.cut = type;
      break;
    }
    if (outline.hasMovie && outline.hasFragments) break;  // what follows tells no more
    at += length;
  }
  return outline;
}

/// What the box library's C interface tells of the MP4 file of `size` bytes opened as `file`, beyond the model's
/// refusal of it. A question that the library cannot answer is answered false, or not at all; a read that the system
/// fails throws.
class MP4Boxes {
 public:
  MP4Boxes(qorm::file_source& file, std::uint64_t size) : file_{file, size} {
    void* com = nullptr;
    if (zr7_com_init(&callbacks, &com) != ZR7_OK) return;
    com_.reset(com);
    const zr7_play_init_opt options{};
    void* play = nullptr;
    if (zr7_play_init(com, &file_, &options, &play, &status_) == ZR7_OK) play_.reset(play);
  }
  // The library keeps the address of the file.
  MP4Boxes(const MP4Boxes&) = delete;
  MP4Boxes& operator=(const MP4Boxes&) = delete;

  /// Whether the "moov" box sets up fragments and lists no sample of any track, as an init segment does.
  bool listsNoSamples() const {
    if ((status_ & ZR7_BOX_TREX) == 0) return false;
    for (std::uint32_t track = 1; track <= trackCount(); ++track) {
      std::uint32_t samples = 0;
      if (zr7_play_use_track(play(), track) != ZR7_OK || zr7_play_get_sample_num(play(), track, &samples) != ZR7_OK ||
          samples != 0) {
        return false;
      }
    }
    return true;
  }

  /// What the file has of sound that the model does not read, where it refuses the sound: the first such entry of
  /// its sound tracks, as in "has "ac-3" sound, which the model does not read"; none where it finds none.
  std::optional<std::string> unreadSound() const {
    const auto sound = findInEntries("soun", [&](void* stsd, std::uint32_t entry) -> Phrase {
      zr7_play_audio_entry_info audio{};
      if (zr7_play_get_stsd_audio_sample_entry_info(play(), stsd, entry, &audio) != ZR7_OK) return std::nullopt;
      const auto unread = [](const std::string& kind) { return kind + ", which the model does not read"; };
      if (audio.format == fourCC("enca")) return unread("encrypted sound");
      if (audio.format != fourCC("mp4a")) {
        if (std::ranges::any_of(readSounds, [&](auto code) { return fourCC(code) == audio.format; })) return "";
        return unread(quoted(audio.format) + " sound");
      }
      zr7_play_esds_info esds{};
      const auto code = zr7_play_get_stsd_mpeg4_esds_info(play(), stsd, entry, &esds);
      if (code == ZR7_ERR_NOT_FOUND || std::ranges::count(aacObjectTypes, esds.object_type_indication) != 0) return "";
      if (code != ZR7_OK) return std::nullopt;
      return unread(std::ranges::count(mpegAudioObjectTypes, esds.object_type_indication) != 0
                        ? "MP3 or other MPEG audio"
                        : quoted(audio.format) + " sound that is not AAC");
    });
    return sound && !sound->empty() ? sound : std::nullopt;
  }

  /// What the file has of pictures, where the model refuses it for want of pictures that it reads: the coding of its
  /// first picture entry, or none, as in "has "mp4v" pictures, which the model does not read".
  std::optional<std::string> unreadPictures() const {
    auto pictures = findInEntries("vide", [&](void* stsd, std::uint32_t entry) -> Phrase {
      zr7_play_visual_entry_info visual{};
      if (zr7_play_get_stsd_visual_sample_entry_info(play(), stsd, entry, &visual) != ZR7_OK) return std::nullopt;
      return quoted(visual.format) + " pictures, which the model does not read";
    });
    if (pictures && pictures->empty()) return "no pictures, which the model needs";
    return pictures;
  }

 private:
  struct OpenFile {
    qorm::file_source& source;
    std::uint64_t size;
    std::uint64_t at = 0;
  };

  /// What a look at a sample entry says: a phrase, "" where the entry is not the one sought, none where the library
  /// cannot tell.
  using Phrase = std::optional<std::string>;

  /// The sound entries besides "mp4a" that the model reads, as docs/mp4.md lists them: PCM, and private audio.
  static constexpr std::string_view readSounds[] = {"ipcm", "twos", "in24", "fpcm"};
  /// The object types of AAC in an elementary stream descriptor (ISO/IEC 14496-1), which an "mp4a" entry of sound
  /// that the model reads names, and those of MPEG-2 and MPEG-1 audio, such as MP3.
  static constexpr std::uint8_t aacObjectTypes[] = {0x40, 0x66, 0x67, 0x68}, mpegAudioObjectTypes[] = {0x69, 0x6B};

  /// A four-character code as the library gives it, the first character most significant.
  static std::uint32_t fourCC(std::string_view code) {
    return static_cast<std::uint32_t>(bigEndian(std::span(reinterpret_cast<const unsigned char*>(code.data()), 4)));
  }

  /// A four-character code of the file in quotes, a byte that cannot be printed as "?".
  static std::string quoted(std::uint32_t code) {
    std::string text = "\"";
    for (int shift = 24; shift >= 0; shift -= 8) {
      const auto byte = static_cast<unsigned char>(code >> shift);
      text += std::isprint(byte) ? static_cast<char>(byte) : '?';
    }
    return text + '"';
  }

  void* play() const { return play_.get(); }

  /// 0 where the library cannot count them, as in a file that it could not open.
  std::uint32_t trackCount() const {
    std::uint32_t count = 0;
    return play() && zr7_play_get_track_num(play(), &count) == ZR7_OK ? count : 0;
  }

  /// The first phrase that `look` gives of an entry of a track of the handler `type`, in track and entry order; ""
  /// where it gives none of any, and none where the library cannot tell.
  template <class Look>
  Phrase findInEntries(std::string_view type, const Look& look) const {
    if (!play()) return std::nullopt;
    for (std::uint32_t track = 1; track <= trackCount(); ++track) {
      zr7_play_hdlr_info handler{};
      if (zr7_play_get_hdlr_info(play(), track, &handler) != ZR7_OK) return std::nullopt;
      if (handler.handler_type != fourCC(type)) continue;
      void* stsd = nullptr;
      if (zr7_play_use_track(play(), track) != ZR7_OK || zr7_play_init_stsd(play(), track, &stsd) != ZR7_OK) {
        return std::nullopt;
      }
      const auto release = [&](void* handle) { zr7_play_fin_stsd(play(), handle); };
      const std::unique_ptr<void, decltype(release)> held(stsd, release);
      std::uint32_t entries = 0;
      if (zr7_play_get_stsd_entry_num(play(), stsd, &entries) != ZR7_OK) return std::nullopt;
      for (std::uint32_t entry = 1; entry <= entries; ++entry) {
        if (auto phrase = look(stsd, entry); !phrase || !phrase->empty()) return phrase;
      }
    }
    return "";
  }

  static OpenFile& opened(void* file) { return *static_cast<OpenFile*>(file); }

  /// Serves as memcpy too.
  static void* move(void*, void* to, std::uint64_t, const void* from, std::uint64_t count) {
    return std::memmove(to, from, count);
  }

  // Those that the library never calls stay null.
  static constexpr zr7_init callbacks = {
      .user = nullptr,
      .fread =
          [](void* file, void* buffer, std::uint64_t count, std::uint64_t* read) {
            auto& open = opened(file);
            *read = readAt(open.source, open.at, std::span(static_cast<unsigned char*>(buffer), count));
            open.at += *read;
            return 0;
          },
      .fwrite = nullptr,
      .fseek =
          [](void* file, std::int64_t offset, std::uint32_t) {
            opened(file).at = static_cast<std::uint64_t>(offset);
            return 0;
          },
      .ftell = nullptr,
      .fsize =
          [](void* file, std::uint64_t* size) {
            *size = opened(file).size;
            return 0;
          },
      .malloc = [](void*, std::uint64_t size) { return std::malloc(size); },
      .free = [](void*, void* block) { std::free(block); },
      .strncmp = nullptr,
      .strncpy = nullptr,
      .memcmp = [](void*, const void* a, const void* b, std::uint64_t count) { return std::memcmp(a, b, count); },
      .memcpy = move,
      .memmove = move,
      .memset = [](void*, void* block, int value, std::uint64_t count) { return std::memset(block, value, count); },
  };

  OpenFile file_;
  // Released in this order, the play context first, also where the constructor throws.
  std::unique_ptr<void, decltype(&zr7_com_fin)> com_{nullptr, zr7_com_fin};
  std::unique_ptr<void, decltype(&zr7_play_fin)> play_{nullptr, zr7_play_fin};
  std::uint32_t status_ = 0;
};

/// Says what is wrong with the MP4 file of `size` bytes at `path`, opened as `file`, that could not be read, where
/// its boxes tell it, with the library's `words` after it where they help.
inline std::optional<std::string> mp4Fault(const std::string& path, qorm::file_source& file, std::uint64_t size,
                                           const std::string& words) {
  const auto outline = outlineMP4(file, size);
  const auto end = endsAt(size);
  if (outline.cut == "moov") return path + end + ", inside its \"moov\" box: it is cut short (" + words + ")";
  if (outline.hasFragments && words == "assertion failure: zr7_play_get_mediatime_by_sampleno succeeded") {
    return path +
           " is fragmented and its \"moov\" lists no samples, which the model does not read (the C interface "
           "does: docs/mp4.md)";
  }
  if (!outline.hasMovie && outline.hasFragments) {
    return path + " is one segment of a fragmented stream, without the \"moov\" it needs";
  }
  if (words == "assertion failure: pictures that are not encrypted") {
    return path + " has encrypted pictures, which the model does not read";
  }
  if (outline.hasMovie) {
    const MP4Boxes boxes(file, size);
    if (!outline.hasFragments && boxes.listsNoSamples()) {
      return path + " begins a fragmented stream: its \"moov\" lists no samples and no fragment follows";
    }
    const auto has = [&](const std::optional<std::string>& what) {
      return what ? std::optional(path + " has " + *what) : std::nullopt;
    };
    if (words == "assertion failure: unsupported audio box type") return has(boxes.unreadSound());
    if (words == "assertion failure: supported essence format") return has(boxes.unreadPictures());
    return std::nullopt;
  }
  // Without one the reader says "supported essence format", as it does of a file whose pictures it does not know.
  if (outline.cut.empty()) return path + " has no \"moov\" box: it may be cut short";
  return path + " has no \"moov\" box: it" + end + ", inside its \"" + outline.cut + "\" box, and is cut short";
}

/// Whether the `size` bytes of `file` end with a random index pack, as those of a whole MXF file do: its last four
/// bytes give the length of the pack, its key included.
inline bool endsWithRandomIndex(qorm::file_source& file, std::uint64_t size) {
  constexpr std::uint64_t keySize = 16, lengthSize = 4;
  if (size < keySize + lengthSize) return false;
  std::array<unsigned char, lengthSize> length{};
  if (readAt(file, size - lengthSize, length) != length.size()) return false;
  const auto packSize = bigEndian(length);
  if (packSize < keySize + lengthSize || packSize > size) return false;
  qorm::KLVKey key;
  return readAt(file, size - packSize, key.bytes) == key.bytes.size() && key == qorm::MXFStandardKeys::randomIndexPack;
}

/// What a program knows of a read of a file that failed, beside what the library threw.
struct FailedRead {
  std::string path;
  std::string expected;                        ///< what the file should be: "an MXF file"
  bool mp4 = false;                            ///< read as MP4
  std::optional<qorm::MXFDiagnosticId> fatal;  ///< the report with which the reader ended, if any
  bool inputError = false;                     ///< the stream went bad, which says nothing of where the file ends
  std::string readFailure;                     ///< the words of the system for a read of the file that failed
};

/// In a handler of what a read threw: says what is wrong with the file, in a sentence that names it, followed by the
/// library's `words` where they help; otherwise throws the library's words as they stand.
[[noreturn]] inline void refuseRead(const FailedRead& read, const std::string& words) {
  const auto& path = read.path;
  std::error_code failed;
  const bool regular = std::filesystem::is_regular_file(path, failed);
  const auto size = regular ? std::filesystem::file_size(path, failed) : 0;
  // A pipe has no size, and is read once.
  const bool known = regular && !failed;
  if (known && size == 0) throw std::runtime_error(path + " is empty");
  const auto unreadable = [&](const std::string& reason) {
    return std::runtime_error(path + " could not be read: " + reason + " (" + words + ")");
  };
  // What the reader then makes of the file says more of the failed read than of the file.
  if (!read.readFailure.empty()) throw unreadable(read.readFailure);
  // What the file's own bytes tell, read once more for it.
  const auto lookAt = [&](const auto& look) {
    qorm::file_source file;
    try {
      file.open(path, std::ios::in);
      return look(file);
    } catch (const std::ios_base::failure& failure) {
      throw unreadable(systemReason(failure));
    }
  };
  if (read.fatal == qorm::MXFDiagnosticIds::invalidRunIn) {
    throw std::runtime_error(path + " is not " + read.expected + " (invalid run-in)");
  }
  if (read.mp4) {
    const auto fault = known ? lookAt([&](auto& file) { return mp4Fault(path, file, size, words); }) : std::nullopt;
    throw std::runtime_error(fault.value_or(words));
  }
  // A random reader finds no partition where the file ends inside its first one; the others stop where it ends.
  if ((read.fatal == qorm::MXFDiagnosticIds::klvStreamFailure && !read.inputError) ||
      words == "assertion failure: found partitions") {
    const auto end = endsAt(size);
    // What leads past the end of a whole file is a length or an offset in it that is wrong.
    if (known && lookAt([&](auto& file) { return endsWithRandomIndex(file, size); })) {
      throw std::runtime_error(path + " is damaged: it" + end +
                               " with a random index pack, as a whole file does, but leads past it (" + words + ")");
    }
    throw std::runtime_error(path + (known ? end + ": it is" : std::string(" is")) + " cut short (" + words + ")");
  }
  throw std::runtime_error(words);
}

/// Where a file is read but the record of its clip cannot be made: what follows "unknown", saying why of `path`
/// before the library's `words`, or those alone.
inline std::string unrecorded(const std::string& path, const std::string& words) {
  if (words != "assertion failure: uncompressed is interlaced") return " (" + words + ")";
  return ": " + path + " has progressive uncompressed pictures, which the record does not describe (" + words + ")";
}
