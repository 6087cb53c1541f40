// inspect FILE
//
// Reads an MXF file with validation, or an MP4 file, and prints each finding and a summary of the clip.

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <qorm/qorm.hpp>

#include "files.hpp"
#include "header_metadata.hpp"

namespace {

/// Prints each warning and error as it comes. A fatal report is followed by the exception that ends the read, in the
/// same words, so it is kept to say that failure once, with where it was met.
class FindingPrinter : public qorm::ErrorHandler {
 public:
  void setLocator(qorm::Locator* locator) override { locator_ = locator; }
  void startStream() override {}
  void endStream() override { locator_ = nullptr; }
  void warning(const qorm::MXFDiagnosticId&, const std::string& message) override { print("warning", message); }
  void error(const qorm::MXFDiagnosticId&, const std::string& message) override { print("error", message); }
  void fatal(const qorm::MXFDiagnosticId& id, const std::string& message) override {
    lastFatal = id;
    fatalMessage = message;
    fatalPosition = position();
  }

  /// The fatal report, after where it was met if that is known.
  std::string fatalFinding() const {
    return fatalPosition < 0 ? fatalMessage : "at byte " + std::to_string(fatalPosition) + ": " + fatalMessage;
  }

  int count = 0;
  std::optional<qorm::MXFDiagnosticId> lastFatal;
  std::string fatalMessage;

 private:
  std::streamoff position() const { return locator_ ? std::streamoff(locator_->getPosition()) : -1; }

  void print(const char* severity, const std::string& message) {
    std::cout << severity;
    if (const auto at = position(); at >= 0) std::cout << " at byte " << at;
    std::cout << ": " << message << '\n';
    ++count;
  }

  std::streamoff fatalPosition = -1;
  qorm::Locator* locator_ = nullptr;
};

struct EditUnitCounter : qorm::MXFGCStructureHandler {
  void start(std::uint64_t) override {}
  void end() override {}
  void startEditUnit() override { ++count; }
  void endEditUnit() override {}
  void startElement() override {}
  void endElement() override {}
  void startPaddedItem(std::uint64_t) override {}
  void endPaddedItem() override {}
  void startAlignedItem(std::uint64_t) override {}
  void endAlignedItem() override {}

  std::int64_t count = 0;
};

/// A reader skips what has no handler, so what is only to be validated needs one too.
struct Bystander : qorm::MXFIndexHandler, qorm::MXFSDTICPSystemHandler, qorm::MXFKMProxySystemHandler {
  void start() override {}
  void end() override {}
  void indexTableSegment(const qorm::MXFIndexTableSegment&) override {}
  void systemMetadata(const qorm::MXFSDTICPSystemMetadata&) override {}
  void packageMetadata(const qorm::MXFGCLocalItems&) override {}
  void pictureMetadata(const qorm::MXFGCLocalItems&) override {}
  void soundMetadata(const qorm::MXFGCLocalItems&) override {}
  void dataMetadata(const qorm::MXFGCLocalItems&) override {}
  void controlData(std::uint32_t, const qorm::util::Bytes&) override {}
  void proxyMetadata(std::uint32_t, const std::vector<std::uint64_t>&) override {}
};

const char* nameOf(qorm::QormPictureFormat format) {
  using enum qorm::QormPictureFormat;
  switch (format) {
    case D10: return "D-10";
    case DV: return "DV";
    case MPEGHD: return "MPEG";
    case KMProxy: return "proxy";
    case BrevanRaw: return "RAW";
    case AVC: return "AVC";
    case VC3: return "VC-3";
    case ProRes: return "ProRes";
    case Uncompressed: return "uncompressed";
    case RZTA: return "R-ZTA";
    case HEVC: return "HEVC";
  }
  return "none";
}

/// Only a picture gives the record an essence format.
bool hasPicture(const qorm::QormMasterMetadata& clip) {
  return clip.getEssenceFormat() != qorm::QormEssenceFormats::unset;
}

void printPicture(const qorm::QormMasterMetadata& clip) {
  std::cout << "picture: " << nameOf(qorm::getPictureFormat(clip.getEssenceFormat()));
  if (hasPicture(clip)) {
    const auto size = clip.getSampledSize();
    std::cout << ", " << size.width << " x " << size.height << (clip.isProgressive() ? "" : " a field");
  }
  std::cout << '\n';
}

void printSound(const qorm::QormMasterMetadata& clip) {
  const auto channels = clip.getAudioChannelCount();
  // Without the format of a picture to read it by, the record knows no sound but that of an AES3 descriptor.
  if (channels == 0 && !hasPicture(clip)) return;
  std::cout << "sound: ";
  if (channels == 0) {
    std::cout << "none\n";
  } else {
    std::cout << channels << (channels == 1 ? " channel" : " channels") << " of " << clip.getQuantizationBits()
              << " bits\n";
  }
}

void printEssence(const HeaderMetadata& metadata) {
  const auto clip = qorm::createQormMasterMetadata(metadata.preface());
  printPicture(*clip);
  printSound(*clip);
  std::cout << "edit rate: " << clip->getEditRate().numerator << '/' << clip->getEditRate().denominator << '\n';
  std::cout << "duration: " << clip->getDuration() << " edit units\n";
}

void printStartTimecode(const HeaderMetadata& metadata) {
  const auto timecode = findStartTimecode(metadata);
  const auto calculator = calculatorFor(*timecode);
  const auto inDay = static_cast<std::int32_t>(timecode->getStartTimecode() % calculator->getFramesPerDay());
  std::uint8_t hours = 0, minutes = 0, seconds = 0, frames = 0;
  calculator->toTimecode(calculator->normalize(inDay), hours, minutes, seconds, frames);
  std::printf("start timecode: %02d:%02d:%02d%c%02d\n", hours, minutes, seconds, timecode->getDropFrame() ? ';' : ':',
              frames);
}

/// A file can be read to its end and still describe no clip that the library knows.
void printIfKnown(const char* what, void (*print)(const HeaderMetadata&), const HeaderMetadata& metadata,
                  const std::string& path) {
  try {
    print(metadata);
  } catch (const std::exception& failure) {
    std::cout << what << ": unknown" << unrecorded(path, failure.what()) << '\n';
  }
}

/// Whether the stream begins with a box that MP4 files begin with. It is left at its start without a seek, which a
/// pipe would refuse, so its buffer must keep `boxHeaderSize` bytes to put back.
bool isMP4(std::istream& stream) {
  std::string header(boxHeaderSize, '\0');
  stream.read(header.data(), std::ssize(header));
  stream.clear();
  for (auto count = stream.gcount(); count > 0; --count) stream.unget();
  return beginsMP4(header.substr(4));
}

void inspect(const std::string& path) {
  const auto findings = std::make_shared<FindingPrinter>();
  const auto metadata = std::make_shared<HeaderMetadata>();
  const auto editUnits = std::make_shared<EditUnitCounter>();
  const auto bystander = std::make_shared<Bystander>();
  const auto setHandlers = [&](qorm::QormReaderSetup& reader) {
    reader.setErrorHandler(findings);
    reader.setMetadataHandler(metadata);
    reader.setGCStructureHandler(editUnits);
    reader.setStructureHandler(std::make_shared<qorm::DullMXFStructureHandler>());
    reader.setIndexHandler(bystander);
    reader.setSDTICPSystemHandler(bystander);
    reader.setKMProxySystemHandler(bystander);
  };

  requireFile(path);
  // A file source that keeps why a read of the file failed, where the stream over it only goes bad.
  WatchedFile<qorm::file_source> file;
  try {
    file.open(path, std::ios::in);
  } catch (const std::ios_base::failure& failure) {
    refuseFile(path, failure);
  }
  // The device's own buffer size, and room to put back what isMP4 reads: a pipe cannot seek back.
  const auto stream =
      std::make_shared<boost::iostreams::stream<WatchedFile<qorm::file_source>>>(file, -1, boxHeaderSize);
  // Those of MXF carry its essence; those of MP4 only the samples of its timed-metadata track.
  const char* counted = "edit units read";
  const bool mp4 = isMP4(*stream);
  // Bytes that could not be read tell neither kind.
  if (const auto& reason = file.readFailure(); !reason.empty()) {
    throw std::runtime_error(path + " could not be read: " + reason);
  }
  try {
    if (mp4) {
      counted = "timed-metadata samples read";
      const auto reader = qorm::createQormMP4RandomReader(stream);
      setHandlers(*reader);
      reader->readMetadata(qorm::QormRandomReader::automaticPartition);
      reader->readAllEditUnits(0);
    } else {
      const auto reader = qorm::createQormReader(stream, qorm::QormValidationMode::STANDARD);
      setHandlers(*reader);
      reader->read();
    }
  } catch (const std::exception& failure) {
    const auto& fatal = findings->lastFatal;
    const bool reported = fatal && findings->fatalMessage == failure.what();
    refuseRead({path, "an MXF or MP4 file", mp4, fatal, stream->bad(), file.readFailure()},
               reported ? findings->fatalFinding() : failure.what());
  }

  printIfKnown("essence", printEssence, *metadata, path);
  std::cout << counted << ": " << editUnits->count << '\n';
  printIfKnown("start timecode", printStartTimecode, *metadata, path);
  std::cout << "findings: " << findings->count << '\n';
}

}  // namespace

int main(int argc, char* argv[]) try {
  if (argc != 2) throw std::invalid_argument("usage: inspect FILE");
  inspect(argv[1]);
} catch (const std::exception& failure) {
  std::cerr << "inspect: " << failure.what() << '\n';
  return 2;
}
