#include "mp4/reader/walk.hpp"

#include <algorithm>
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include <qorm/product/metadata/metadata_model.hpp>
#include <qorm/product/validation/diagnostics.hpp>

#include "klv/reading/streams.hpp"
#include "klv/report.hpp"
#include "mp4/reader/realtime_metadata.hpp"
#include "mp4/reader/sample_entries.hpp"
#include "mp4/reader/stream_callbacks.hpp"
#include "mxf/dm/packages.hpp"
#include "product/metadata/user_stamps.hpp"
#include "util/hex.hpp"
#include "util/time_address.hpp"

namespace qorm {
namespace {

using zrwrap::check;
using zrwrap::fourCC;

/// Stands for the operational pattern, with the major brand in place of the zeros.
constexpr KLVKey MP4BrandLabel = "A9.51.02.42.AC.12.01.02.00.00.00.00.F1.BC.11.EE"_ul;
constexpr std::size_t brandPosition = 8;

/// No "trak" box is shorter: its header and that of the "tkhd" box it needs.
constexpr std::uint64_t minimalTrackSize = 16;

/// Takes the start timecode and the drop-frame flag from a system item.
class SystemMetadataHandler final : public MXFSDTICPSystemHandler {
 public:
  explicit SystemMetadataHandler(QormDefaultMetadata& metadata) : metadata_(metadata) {}

  void systemMetadata(const MXFSDTICPSystemMetadata& pack) override {
    if ((pack.systemMetadataBitmap & MXFSDTICPSystemMetadata::userStampBit) == 0) return;
    const auto address = getTimeAddress(pack.userStamp);
    metadata_.dropFrame = getTimecodeDropFrame(address);
    const auto coder = TimeAddressCoder::forEditRate(metadata_.editRate, metadata_.dropFrame);
    metadata_.startTimecode = coder.toFrameCount(address);
  }
  void packageMetadata(const MXFGCLocalItems&) override {}
  void pictureMetadata(const MXFGCLocalItems&) override {}
  void soundMetadata(const MXFGCLocalItems&) override {}
  void dataMetadata(const MXFGCLocalItems&) override {}
  void controlData(std::uint32_t, const util::Bytes&) override {}

 private:
  QormDefaultMetadata& metadata_;
};

/// A four-character code in quotes, or in hexadecimal if it is not all printable.
std::string typeText(std::uint32_t type) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>(type >> shift);
  const auto printable = [](char letter) { return ' ' <= letter && letter <= '~'; };
  if (std::all_of(text.begin(), text.end(), printable)) return '"' + text + '"';
  return "0x" + util::to_hex(type, 8);
}

std::shared_ptr<QormDefaultMetadata> createMasterMetadata() {
  auto metadata = std::make_shared<QormDefaultMetadata>();
  metadata->progressive = true;
  metadata->indexSID = 2;
  metadata->bodySID = 1;
  return metadata;
}

class MP4Walk {
 public:
  MP4Walk(std::istream& stream, ErrorHandler* errorHandler)
      : stream_(stream), errorHandler_(errorHandler), play_(zrwrap::openPlay(com_, window_, boxStatus_)) {
    contents_.masterMetadata = createMasterMetadata();
  }

  MP4FileContents run(InputLocator& locator) && {
    const auto operationalPattern = (boxStatus_ & ZR7_BOX_FTYP) != 0 ? readBrandLabel() : KLVKey{};
    if ((boxStatus_ & ZR7_BOX_MOOV) != 0) {
      readMovieHeader();
      findXML();
      readTracks(fileSize());
      reportClampedBox();
      reportCutTracks();
      reportStrayTrackFragments();
    }
    readStartTimecode(locator);
    buildModel(operationalPattern);
    return std::move(contents_);
  }

 private:
  QormDefaultMetadata& metadata() { return *contents_.masterMetadata; }

  KLVKey readBrandLabel() const {
    zr7_play_ftyp_info ftyp{};
    check(zr7_play_get_ftyp_info(play_.get(), &ftyp), "zr7_play_get_ftyp_info");
    auto label = MP4BrandLabel;
    util::store_big_endian(std::span(label.bytes).subspan(brandPosition, sizeof ftyp.major_brand), ftyp.major_brand);
    return label;
  }

  void readMovieHeader() {
    if (!walksFragmentsForDuration()) checkMovieDuration();
    zr7_play_mvhd_info mvhd{};
    check(zr7_play_get_mvhd_info(play_.get(), &mvhd), "zr7_play_get_mvhd_info");
    metadata().creationDate = toTimestamp(mvhd.creation_time);
  }

  MXFTimestamp toTimestamp(std::uint64_t time) const {
    if (time == 0) return MXFTimestamp::zero();
    zr7_com_date date{};
    const auto code = zr7_com_convert_time_to_date(com_.get(), time, &date);
    if (code == ZR7_ERR_OVERFLOW || !std::in_range<std::int16_t>(date.year)) return MXFTimestamp::zero();
    check(code, "zr7_com_convert_time_to_date");
    const auto byte = [](std::uint16_t field) { return static_cast<std::uint8_t>(field); };
    const auto year = static_cast<std::int16_t>(date.year);
    return {year, byte(date.month), byte(date.day), byte(date.hour), byte(date.minute), byte(date.second)};
  }

  void findXML() {
    auto meta = zrwrap::openMeta(play_, ZR7_CONTAINER_FILE);
    if (!meta) meta = zrwrap::openMeta(play_, ZR7_CONTAINER_MOVIE);
    if (!meta) return;
    zr7_play_xml_info xml{};
    const auto code = zr7_play_get_meta_xml_info(play_.get(), meta.get(), &xml);
    if (code == ZR7_OK && std::in_range<std::uint32_t>(xml.xml_size)) {
      contents_.nrtXmlOffset = xml.xml_offset;
      contents_.nrtXmlSize = static_cast<std::uint32_t>(xml.xml_size);
    } else if (code != ZR7_ERR_NOT_FOUND) {
      klvutil::report_error(QormDiagnosticIds::NRTMetadataInfo, "error getting NRT XML info", errorHandler_);
    }
  }

  void readTracks(std::uint64_t fileSize) {
    std::uint32_t count = 0;
    check(zr7_play_get_track_num(play_.get(), &count), "zr7_play_get_track_num");
    useEveryTrack(count);
    std::vector<MP4Track> tracks;
    tracks.reserve(std::min<std::uint64_t>(count, fileSize / minimalTrackSize));
    for (std::uint32_t i = 0; i < count; ++i) {
      MP4Track& track = tracks.emplace_back(play_, i + 1);
      // The model takes its duration and edit rate from pictures alone.
      track.checkMovieSamples(fileSize, track.hdlr.handler_type == fourCC("vide"));
    }
    strays_ = checkTrackFragments(tracks, fileSize);
    if (walksFragmentsForDuration()) checkMovieDuration();

    const MP4Track* timedMetadata = nullptr;
    bool pictures = false;
    for (MP4Track& track : tracks) {
      if (const auto missing = track.missingBytes(); missing != 0) {
        cutTracks_.push_back({track.index, track.hdlr.handler_type, missing});
      }
      switch (track.hdlr.handler_type) {
        case fourCC("vide"):
          describeVideoTrack(track, metadata(), picture_);
          pictures = true;
          break;
        case fourCC("soun"): describeAudioTrack(track, metadata()); break;
        case fourCC("meta"):
          track.checkSampleCount(fileSize);
          timedMetadata = &track;
          break;
      }
    }
    // The edit rate is that of the last picture track, and pictures that last no time keep none.
    util::assert_true(!pictures || metadata().editRate.denominator != 0, "picture samples that last");
    if (timedMetadata) contents_.editUnits = timedMetadata->listSamples();

    // A silent clip has the format of a silent MXF file: AES3 without channels.
    auto& format = metadata().essenceFormat;
    if (getPictureFormat(format) != noPictureFormat && getSoundFormat(format) == noSoundFormat) {
      format = makeEssenceFormat(getPictureFormat(format), QormSoundFormat::AES3);
    }
  }

  /// Puts every track in use, where the shares of the caches hold them all, before a fragment is walked. Where they
  /// cannot hold them and random-access entries too, they keep none: the walk of the fragments does without.
  void useEveryTrack(std::uint32_t count) {
    bool keepsEntries = true;
    for (std::uint32_t track = 1; track <= count; ++track) {
      auto code = zr7_play_use_track(play_.get(), track);
      if (code == ZR7_ERR_MEMORY && std::exchange(keepsEntries, false)) {
        const zr7_play_tfra_rate_ctrl noEntries{0};
        const auto rated = zr7_play_cache_ctrl(play_.get(), ZR7_CACHE_CTRL_TFRA_RATE, &noEntries);
        if (rated != ZR7_ERR_STATE) check(rated, "zr7_play_cache_ctrl");  // A file without fragments has none.
        code = zr7_play_use_track(play_.get(), track);
      }
      if (code == ZR7_ERR_MEMORY) {
        zr7_com_memory_manager_info memory{};
        check(zr7_com_get_memory_manager_info(com_.get(), &memory), "zr7_com_get_memory_manager_info");
        util::fail_assertion("tracks that the " + std::to_string(memory.pool2_capacity / 1024) +
                             " KiB of the MP4 library's caches hold: track " + std::to_string(track) + " of " +
                             std::to_string(count) + " does not fit");
      }
      // The duration of the movie, which puts each track in use alone, is told first, as where it came first.
      if (code != ZR7_OK && walksFragmentsForDuration()) checkMovieDuration();
      check(code, "zr7_play_use_track");
    }
  }

  /// Whether the duration of the movie needs those of the tracks with their fragments, which the walk of the fragments
  /// finds: only a "mehd" box tells it otherwise.
  bool walksFragmentsForDuration() const {
    return (boxStatus_ & ZR7_BOX_MOOF) != 0 && (boxStatus_ & ZR7_BOX_MEHD) == 0;
  }

  /// The duration of the movie is not kept, but must be told: where fragments add to it, from the durations that the
  /// walk of the fragments has found.
  void checkMovieDuration() {
    std::uint64_t duration = 0;
    auto code = zr7_play_get_movie_duration(play_.get(), ZR7_DURATION_WITH_FRAGMENTS, &duration);
    // Fragments whose data lie outside the 64-bit range have no place in the file: their samples are gone.
    if (code == ZR7_ERR_OVERFLOW) code = zr7_play_get_movie_duration(play_.get(), ZR7_DURATION_MOOV, &duration);
    check(code, "zr7_play_get_movie_duration");
  }

  /// A box that claims more bytes than there are is read as far as it goes, and the client is told. A "moof" box that
  /// the end of the file cuts short takes the media of its fragment with it, as a cut into them does.
  void reportClampedBox() const {
    std::uint32_t type = 0;
    std::uint64_t missing = 0;
    if (!zrwrap::found(zr7_play_get_clamped_box(play_.get(), &type, &missing), "zr7_play_get_clamped_box")) return;
    const auto& id =
        type == fourCC("moof") ? QormDiagnosticIds::MediaDataCutShort : QormDiagnosticIds::MovieBoxCutShort;
    klvutil::report_error(id, "MP4 box " + typeText(type) + " cut short by " + std::to_string(missing) + " bytes",
                          errorHandler_);
  }

  /// A file whose end was cut away, as a download that stopped leaves it, still describes every sample that it holds.
  void reportCutTracks() const {
    for (const auto& [index, handler, missing] : cutTracks_) {
      klvutil::report_error(QormDiagnosticIds::MediaDataCutShort,
                            "MP4 track " + std::to_string(index) + " (" + typeText(handler) + ") cut short by " +
                                std::to_string(missing) + " bytes",
                            errorHandler_);
    }
  }

  /// A track fragment of a track that the movie lacks is passed over, and the rest is read.
  void reportStrayTrackFragments() const {
    if (strays_.count == 0) return;
    klvutil::report_error(
        QormDiagnosticIds::StrayTrackFragment,
        "MP4 track fragments of a track that the movie lacks passed over: " + std::to_string(strays_.count) +
            ", the first in the \"moof\" at byte " + std::to_string(strays_.firstMoofOffset),
        errorHandler_);
  }

  std::uint64_t fileSize() {
    std::uint64_t size = 0;
    util::assert_true(window_.measure(size) == ZR7_OK, "successful seekg()");
    return size;
  }

  void readStartTimecode(InputLocator& locator) {
    if (contents_.editUnits.empty() || contents_.editUnits.front().size == 0) return;
    constexpr bool lengthFormReported = true;  // That is left to the reading of edit units.
    SystemMetadataHandler handler(metadata());
    RealtimeMetadataParser parser(stream_, metadata(), &handler, errorHandler_, locator, lengthFormReported);
    parser.asStream([&] { parser.parseRealtimeMetadataSample(0, contents_.editUnits.front()); });
  }

  void buildModel(const KLVKey& operationalPattern) {
    contents_.preface = createQormMetadataModel(contents_.masterMetadata, nullptr, {.alwaysCDCIForAVC = true});
    contents_.preface->setOperationalPattern(operationalPattern);
    if (!picture_.subDescriptor && !picture_.fieldDominance) return;
    const auto package = findFileSourcePackage(*contents_.preface->getContentStorage());
    const auto picture = collectEssenceDescriptors(package).picture;
    if (picture_.fieldDominance) picture->setFieldDominance(*picture_.fieldDominance);
    if (picture_.subDescriptor) picture->addGenericSubDescriptor(picture_.subDescriptor);
  }

  std::istream& stream_;
  zrwrap::StreamWindow window_{stream_};
  ErrorHandler* errorHandler_;
  std::uint32_t boxStatus_ = 0;
  zrwrap::Handle_zr7_com_t com_ = zrwrap::openCommon();
  zrwrap::Handle_zr7_play_t play_;
  MP4FileContents contents_;
  PictureAmendments picture_;
  /// The tracks whose samples lie past the end of the file, in order.
  struct CutTrack {
    std::uint32_t index;
    std::uint32_t handler;
    std::uint64_t missing;  ///< Bytes.
  };
  std::vector<CutTrack> cutTracks_;
  zr7::StrayTrackFragments strays_;
};

}  // namespace

MP4FileContents walkMP4File(std::istream& stream, ErrorHandler* errorHandler, InputLocator& locator) {
  // The boxes lead all over the file. A stream that cannot seek because it failed, as that of a file that could not
  // be opened, is named as the MXF readers name it; one that failed in an earlier read is read again.
  if (!klvutil::is_seekable(stream)) {
    klvutil::fail_parse(MXFDiagnosticIds::klvStreamFailure,
                        stream.good() ? "MP4 needs an input stream that can seek" : "input stream is not good()",
                        errorHandler);
  }
  return MP4Walk(stream, errorHandler).run(locator);
}

}  // namespace qorm
