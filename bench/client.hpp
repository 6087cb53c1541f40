/*
 * Drives the library's sequential and random readers with a client that only counts. A read goes
 * from an opened stream to a new reader, then to a fresh client attached to it, and only then
 * starts, so the counts begin at zero and cover that read alone. Apart from this, a small helper
 * looks up a figure in /proc/self.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include <qorm/product/api/random_reader.hpp>
#include <qorm/product/api/reader.hpp>

#include "streams.hpp"

namespace qorm::bench {

/// Wants everything, so that nothing is skipped and all can be validated, and does no more than count.
struct Client : DullMXFStructureHandler,
                QormMetadataHandler,
                MXFIndexHandler,
                MXFSDTICPSystemHandler,
                MXFGCEssenceHandler,
                ErrorHandler {
  void startMetadata() override {}
  void model(const MXFMetadataModel&) override { ++models; }
  void xmlMetadata(const std::uint8_t*, std::uint64_t) override {}
  void endMetadata() override {}
  MXFMetadataModelSize modelSize(const MXFMetadataModel&, std::uint8_t) override { return {}; }

  void start() override {}
  void end() override {}
  void indexTableSegment(const MXFIndexTableSegment&) override {}

  void systemMetadata(const MXFSDTICPSystemMetadata&) override { ++systemItems; }
  void packageMetadata(const MXFGCLocalItems&) override {}
  void pictureMetadata(const MXFGCLocalItems&) override {}
  void soundMetadata(const MXFGCLocalItems&) override {}
  void dataMetadata(const MXFGCLocalItems&) override {}
  void controlData(std::uint32_t, const util::Bytes&) override {}

  // Accepts every element and leaves the buffer pointer as it came.
  bool wantsEssence(const KLVKey&, std::uint64_t, std::uint8_t*&) override { return true; }
  void pictureElement(const KLVKey&, const std::uint8_t*, std::uint64_t) override { ++pictures; }
  void soundElement(const KLVKey&, const std::uint8_t*, std::uint64_t) override {}
  void dataElement(const KLVKey&, const std::uint8_t*, std::uint64_t) override {}
  void compoundElement(const KLVKey&, const std::uint8_t*, std::uint64_t) override {}
  void berLengthForm(std::uint8_t) override {}

  void setLocator(Locator*) override {}
  void startStream() override {}
  void endStream() override {}
  // Diagnostics, even fatal ones, leave no trace here, so callers have to check the counts.
  void warning(const MXFDiagnosticId&, const std::string&) override {}
  void error(const MXFDiagnosticId&, const std::string&) override {}
  void fatal(const MXFDiagnosticId&, const std::string&) override {}

  std::int64_t models = 0;
  std::int64_t systemItems = 0;
  std::int64_t pictures = 0;
};

inline std::shared_ptr<Client> attachClient(QormReaderSetup& reader) {
  // One object fills all six roles, and the returned pointer lets the caller read its counts, or
  // reset them between passes.
  auto client = std::make_shared<Client>();
  reader.setStructureHandler(client);
  reader.setMetadataHandler(client);
  reader.setIndexHandler(client);
  reader.setSDTICPSystemHandler(client);
  reader.setGCEssenceHandler(client);
  reader.setErrorHandler(client);
  return client;
}

/// Reads the whole file, and returns the number of its pictures.
inline std::int64_t readAll(const std::filesystem::path& path, Stream stream, QormValidationMode::Enum mode) {
  const auto reader = createQormReader(openToRead(path, stream), mode);
  const auto client = attachClient(*reader);
  reader->read();
  return client->pictures;
}

/// Opens the file at random and reads its model: what a client does first.
inline void readModel(const std::filesystem::path& path, Stream stream) {
  const auto reader = createQormRandomReader(openToRead(path, stream), QormValidationMode::NONE);
  const auto client = attachClient(*reader);
  reader->readMetadata(QormRandomReader::automaticPartition);
  // Exactly one model has to arrive: none, or a second, fails the check.
  util::assert_true(client->models == 1, "the model is read");
}

/// The number that follows `name` in one of Linux's files about this process.
inline double processFigure(const std::string& file, const std::string& name) {
  // Words are split at white space and compared whole, so `name` must include a colon that touches
  // it, as in `VmHWM:`.
  std::ifstream words("/proc/self/" + file);
  std::string word;
  while (words >> word && word != name) continue;
  double figure = 0;
  // If the name is not found, the loop has already exhausted the stream and this extraction fails
  // too, so a missing figure never passes for zero. The unit stays unread: `VmHWM: 20480 kB` gives
  // 20480.
  util::assert_true(!(words >> figure).fail(), "the system counts what a process uses");
  return figure;
}

}  // namespace qorm::bench
