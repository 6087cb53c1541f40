#pragma once

// Header metadata to and from bytes, for unit tests below the public readers and writers.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <qorm/mxf/metadata/keys.hpp>

#include "klv/reading/reader.hpp"
#include "klv/writer.hpp"
#include "mxf/metadata/metadata_coder.hpp"
#include "mxf/metadata/metadata_parser.hpp"
#include "mxf/metadata/model_coder.hpp"
#include "mxf/metadata/model_parser.hpp"
#include "support/model_recorder.hpp"

namespace qorm::test {

/// Where the header metadata of the first partition lies in a file without run-in.
struct HeaderRegion {
  explicit HeaderRegion(const std::string& file) {
    const auto& primerKey = MXFStandardKeys::primerPack.bytes;
    start = file.find(std::string(primerKey.begin(), primerKey.end()));
    util::ByteReader pack(util::as_bytes(file.data(), file.size()));
    pack.skip(klvKeySize);
    if (const auto form = pack.read<std::uint8_t>(); form > noBERForm) pack.skip(form - noBERForm);
    pack.skip(32);  // up to the header byte count
    size = pack.read<std::uint64_t>();
  }

  std::size_t start;
  std::size_t size;
};

inline std::string headerMetadataOf(const std::string& file) {
  const HeaderRegion region(file);
  return file.substr(region.start, region.size);
}

inline void parseMetadata(const std::string& bytes, MXFMetadataHandler& handler, ErrorHandler* errors = nullptr) {
  MXFMetadataParser parser(handler);
  parser.setErrorHandler(errors);
  std::istringstream in(bytes);
  GenericKLVReader(&parser).read(in, 0);
}

inline std::shared_ptr<Preface> parseModel(const std::string& bytes, MXFMetadataFactory& factory,
                                           const std::shared_ptr<ErrorHandler>& errors = nullptr) {
  ModelRecorder recorder;
  MXFMetadataModelParser parser(recorder, factory);
  parser.setErrorHandler(errors.get());
  factory.setErrorHandler(errors);
  parseMetadata(bytes, parser, errors.get());
  return recorder.preface();
}

/// Unless `paddedLength` is 0, fill brings the bytes to that length.
inline std::string codeModel(const std::shared_ptr<MetadataRoot>& root, MXFMetadataFactory& factory,
                             std::uint64_t paddedLength = 0) {
  std::ostringstream out;
  GenericKLVWriter writer(out);
  KLVMonitor monitor(&writer);
  KLVStreamPadder padder(&monitor);
  padder.setLocator(monitor.getLocator());
  if (paddedLength != 0) padder.setPadding(KLVPaddingMode::fixedLength, 0, paddedLength);
  MXFMetadataCoder metadataCoder(padder);
  MXFMetadataModelCoder coder(metadataCoder, factory);
  coder.startMetadata();
  coder.model({root});
  coder.endMetadata();
  return out.str();
}

/// `file` with `root` coded over its first header metadata.
inline std::string withModel(std::string file, const std::shared_ptr<MetadataRoot>& root, MXFMetadataFactory& factory) {
  const HeaderRegion region(file);
  return file.replace(region.start, region.size, codeModel(root, factory, region.size));
}

/// Keeps the primer and the sets that it is given.
class SetRecorder : public MXFMetadataHandler {
 public:
  void startMetadata() override {}
  void endMetadata() override {}
  void primer(const MXFPrimer& given) override { entries = given; }
  void amendPrimer(MXFPrimer&) override {}
  bool wantsPrimedSet(const KLVKey&) override { return true; }
  void primedSet(const MXFPrimedSet& set) override { sets.push_back(set); }

  MXFPrimer entries;
  std::vector<MXFPrimedSet> sets;
};

}  // namespace qorm::test
