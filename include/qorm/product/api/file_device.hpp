#pragma once

#include <cstdint>
#include <ios>
#include <memory>
#include <string>

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/stream.hpp>

#include <qorm/product/api/file_buffer.hpp>
#include <qorm/util/export.hpp>

namespace qorm {

/// A file as a Boost.Iostreams device. Open it first, then wrap it: `boost::iostreams::stream<file_device>(device)`.
///
/// Copies share one descriptor, position and set of hints, without locking. The file is closed by `close` or with the
/// last copy; closing a stream does not close it. Every failure throws `std::ios_base::failure`, as does every
/// operation on a closed device other than `open`, `close` and `is_open`.
///
/// Flush a stream before seeking in it or asking `tellp`: Boost drops buffered bytes that it then fails to write.
class QORM_EXPORT file_device {
 public:
  using char_type = char;
  struct category : boost::iostreams::seekable_device_tag, boost::iostreams::optimally_buffered_tag {};

  /// The bits of the hints. Bits 1 to 7 are fixed by `open`; those from 8 up are the client's own.
  enum hint : int {
    small_reads = 0x01,    ///< No read fetches more than 512 bytes.
    no_caching = 0x02,     ///< The data need not be cached.
    read_ahead = 0x04,     ///< Wins over `no_read_ahead`.
    no_read_ahead = 0x08,  ///< For access at random.
    partial = 0x40,        ///< Set by a partial open.
  };

  /// With `in`, `out` or both; `out` alone creates or empties the file. A failure leaves the device as it was, and
  /// after a success its copies keep the earlier file.
  void open(const std::string& path, std::ios_base::openmode mode, int hints = 0);
  /// The file system is given `path` in UTF-8.
  /// @throws std::exception also if it holds something that is no Unicode character.
  void open(const std::wstring& path, std::ios_base::openmode mode, int hints = 0);

  /// The partial open: also asks the file system to offer only a range of the clip. Only that of the disc drives can;
  /// a refusal leaves the file's bytes alone.
  void open(std::uint64_t offset, std::uint64_t duration, const std::string& path, std::ios_base::openmode mode,
            int hints = 0);
  void open(std::uint64_t offset, std::uint64_t duration, const std::wstring& path, std::ios_base::openmode mode,
            int hints = 0);

  /// Closes the file for every copy, even if it throws. Flush the streams over it first.
  void close();
  bool is_open() const;

  int hints() const;
  /// Sets all bits that can be changed, and returns the earlier hints.
  int hints(int value);
  /// Sets those of them that are in `mask`.
  void hints(int value, int mask);

  /// May return fewer than `n` bytes, and -1 at the end of the file.
  std::streamsize read(char* buffer, std::streamsize n);
  /// Writes all `n` bytes, or throws and keeps the position.
  std::streamsize write(const char* buffer, std::streamsize n);
  /// The end of a write-only file is the furthest that this device has written. A position that would be negative or
  /// too large throws, and the old one stays. A device that reads a pipe or another file without positions refuses
  /// every seek, so that a stream over it is read front to back.
  std::streampos seek(std::streamoff offset, std::ios_base::seekdir way);
  /// Makes the file end at the position.
  void truncate();
  /// Waits until the system has put every byte written to the file, through any device, on its storage device.
  void sync();

  std::streamsize optimal_buffer_size() const;
  /// Always 0: transfers need no alignment.
  int alignment() const;

 private:
  struct impl;

  impl& opened() const;

  std::shared_ptr<impl> impl_;
};

/// The device of an `std::istream`.
class QORM_EXPORT file_source : public file_device {
 public:
  struct category : boost::iostreams::input_seekable,
                    boost::iostreams::device_tag,
                    boost::iostreams::optimally_buffered_tag {};
};

/// The device of an `std::ostream`.
class QORM_EXPORT file_sink : public file_device {
 public:
  struct category : boost::iostreams::output_seekable,
                    boost::iostreams::device_tag,
                    boost::iostreams::optimally_buffered_tag {};
};

namespace tolvar {

/// The source of a partial open. Given a `boost::iostreams::stream` over one, the random and partial readers switch
/// `small_reads` on while they look at partitions, and off afterwards.
class QORM_EXPORT kex_source : public file_source {};

}  // namespace tolvar
}  // namespace qorm
