/*
 * Measures how many kibibytes the process reads and writes to change the start timecode in a
 * clip's header in place. One read gives the metadata to a model and the structure of the file to
 * the rewriter; the changed model then goes back through the rewriter. Reader and rewriter share
 * one stream.
 */
#include "client.hpp"
#include "clips.hpp"
#include "header_metadata.hpp"
#include "measuring.hpp"

namespace qorm::bench {
namespace {

/// All that a client must do, from opening the file to flushing it.
void advanceStartTimecode(const std::filesystem::path& path, Stream stream) {
  const auto file = openToRewrite(path, stream);
  const auto reader = createQormRandomReader(file, QormValidationMode::NONE);
  const auto rewriter = createQormRewriter(file);
  const auto metadata = std::make_shared<HeaderMetadata>();
  reader->setStructureHandler({rewriter, rewriter->getInitializingStructureHandler()});
  reader->setMetadataHandler(metadata);
  reader->readStructure();
  reader->readMetadata(0);

  const auto timecode = findStartTimecode(*metadata);
  timecode->setStartTimecode(timecode->getStartTimecode() + 1);

  rewriter->selectMetadataPartition(0, false);
  auto& handler = *rewriter->getMetadataHandler();
  handler.startMetadata();
  handler.model(metadata->roots);
  handler.endMetadata();
  // A buffered write may fail only here, and bytes not yet flushed would be missing from the
  // count.
  util::assert_true(file->flush().good(), "the header is written");
}

// Running totals, so the caller takes a difference: 1,048,576 bytes read and as many written add
// 2048.
double kibibytesMoved() { return (processFigure("io", "rchar:") + processFigure("io", "wchar:")) / 1024; }

void rewriting(benchmark::State& state, Stream stream) {
  const test::ScratchFile copy("rewritten.mxf");
  // Copied before the first count, and once for all passes, so each pass finds the timecode one
  // higher.
  std::filesystem::copy_file(gigabyteClip.path(), copy.path());
  while (state.KeepRunning()) {
    const auto before = kibibytesMoved();
    advanceStartTimecode(copy.path(), stream);
    report(state, kibibytesMoved() - before, 2048, {1, "KiB read and written; the limit"});
  }
}

const bool added = addCase("rewrite/gigabyte", 1, rewriting);

}  // namespace
}  // namespace qorm::bench
