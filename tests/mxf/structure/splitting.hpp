/*
 * Joins reader, splitter and recorders for the structure tests: bytes pass through the reader to
 * the splitter, which hands them to the recorders of structure, metadata, index and body, while
 * reader and splitter report to one error recorder.
 */
#pragma once

#include <sstream>
#include <string>

#include "klv/reading/reader.hpp"
#include "klv/samples.hpp"
#include "mxf/structure/run_in_skipper.hpp"
#include "mxf/structure/splitter.hpp"
#include "support/error_recorder.hpp"
#include "support/klv_recorder.hpp"
#include "support/structure_recorder.hpp"

namespace qorm::test {

inline constexpr KLVKey headerKey = MXFStandardKeys::closedCompleteHeaderPartition;
inline constexpr KLVKey bodyKey = MXFStandardKeys::closedCompleteBodyPartition;
inline constexpr KLVKey footerKey = MXFStandardKeys::closedCompleteFooterPartition;

/// A partition pack of 108 bytes.
inline std::string partitionPack(const KLVKey& key, std::uint64_t headerByteCount = 0,
                                 std::uint64_t indexByteCount = 0) {
  MXFPartitionPack pack;
  pack.headerByteCount = headerByteCount;
  pack.indexByteCount = indexByteCount;
  // 16 bytes of key, 4 of length and 88 of value, as there are no essence containers.
  return element(key, textOf(util::encode(pack)));
}

/// A reader and a splitter, with a recorder at every outlet.
struct Splitting {
  explicit Splitting(bool validate) : splitter(&structure, &metadata, &index, &body, validate) {
    splitter.setErrorHandler(&errors);
    reader.setErrorHandler(&errors);
  }

  void read(const std::string& bytes) {
    std::istringstream in(bytes);
    reader.read(in, 0);
  }

  /// As a reader of whole files does.
  void readAfterRunIn(std::istream&& in) {
    const auto runIn = MXFRunInSkipper().skipRunIn(in);
    // The splitter takes a run-in only before the stream starts. The reader gets the same count,
    // so that positions refer to the whole input.
    if (runIn != 0) splitter.runIn(runIn);
    reader.read(in, runIn);
  }

  StructureRecorder structure;
  KLVRecorder metadata, index, body;
  ErrorRecorder errors;
  MXFSplitter splitter;
  GenericKLVReader reader{&splitter};
};

}  // namespace qorm::test
