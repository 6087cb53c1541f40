#include "mp4/reader/track.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include <boost/numeric/conversion/cast.hpp>

#include "mp4/box/api/sample_stretches.hpp"
#include "product/metadata/rates.hpp"
#include "util/arithmetic.hpp"

namespace qorm {
namespace {

using zrwrap::check;

constexpr auto sampleLookUp = "zr7_play_get_sample_info_by_sampleno";
constexpr std::uint32_t withChunkInfo = 1;

/// Gives the first sample to `visit`, which answers how many samples to go on by, and so on to the end.
template <class Visitor>
void visitSamples(const MP4Track& track, Visitor visit) {
  if (track.mediaDuration == 0) return;
  zr7_play_sample_info sample{};
  for (std::uint64_t number = 1; std::in_range<std::uint32_t>(number); number += visit(sample)) {
    const auto code = zr7_play_get_sample_info_by_sampleno(track.play.get(), track.index,
                                                           static_cast<std::uint32_t>(number), withChunkInfo, &sample);
    if (!zrwrap::found(code, sampleLookUp)) return;
  }
}

/// How many of the `size` bytes at `offset` lie at or past `end`.
std::uint64_t bytesPast(std::uint64_t end, std::uint64_t offset, std::uint64_t size) {
  return size - std::min(size, end - std::min(offset, end));
}

/// The sample that holds `time`, with the rest of its chunk or track run, and when it starts; none past the last.
std::optional<std::uint64_t> findSampleAt(const MP4Track& track, std::uint64_t time, zr7_play_sample_info& sample) {
  constexpr std::uint32_t inclusive = 1;
  std::uint64_t start = 0;
  const auto code = zr7_play_get_sample_info_by_mediatime(track.play.get(), track.index, time, inclusive, withChunkInfo,
                                                          &start, &sample);
  if (!zrwrap::found(code, "zr7_play_get_sample_info_by_mediatime")) return std::nullopt;
  return start;
}

/// The media duration of the samples of "moov", from which the fragments go on.
std::uint64_t moovDuration(const MP4Track& track) {
  std::uint64_t time = 0;
  check(zr7_play_get_track_media_duration(track.play.get(), track.index, ZR7_DURATION_MOOV, &time),
        "zr7_play_get_track_media_duration");
  return time;
}

std::uint64_t addUpTo64Bits(std::uint64_t sum, std::uint64_t term) {
  return util::checked_add<std::uint64_t>(sum, term).value_or(std::numeric_limits<std::uint64_t>::max());
}

std::uint64_t lengthOf(const zr7::SampleStretch& stretch) {
  return util::checked_multiply<std::uint64_t>(stretch.count, stretch.duration)
      .value_or(std::numeric_limits<std::uint64_t>::max());
}

/// Gives `visit` every sample of the track, stretch by stretch, as the library walks them: those of "moov", then
/// those of the movie fragments in the file's order.
template <class Visit>
void visitStretches(const MP4Track& track, Visit visit) {
  class Visitor final : public zr7::SampleStretchVisitor {
   public:
    explicit Visitor(Visit& visit) : visit_(visit) {}
    void visit(const zr7::SampleStretch& stretch) override { visit_(stretch); }

   private:
    Visit& visit_;
  } visitor(visit);
  check(zr7::visitSampleStretches(track.play.get(), track.index, visitor), "visitSampleStretches");
}

/// How many bytes of the samples of the movie fragments lie at or past `fileSize`, if the last sample does.
/// Fragments follow one another through the file, so a cut that reaches them takes the last sample with it, and a
/// whole file costs a single look-up.
std::uint64_t bytesOfCutFragments(const MP4Track& track, std::uint64_t fileSize) {
  if (moovDuration(track) >= track.mediaDuration) return 0;
  zr7_play_sample_info last{};
  const auto lastStart = findSampleAt(track, track.mediaDuration - 1, last);
  if (!lastStart || bytesPast(fileSize, last.offset, last.size) == 0) return 0;
  std::uint64_t missing = 0;  // "moov" gives its samples without their data, which the chunks have counted.
  visitStretches(track, [&](const zr7::SampleStretch& stretch) {
    missing = addUpTo64Bits(missing, bytesPast(fileSize, stretch.offset, stretch.size));
  });
  return missing;
}

/// How many samples last each duration, for as many durations as it has room for.
class DurationCensus {
 public:
  void add(std::uint32_t duration, std::uint64_t count) {
    const auto counted = std::find_if(entries_.begin(), entries_.begin() + size_,
                                      [&](const Entry& entry) { return entry.duration == duration; });
    if (counted != entries_.begin() + size_) {
      counted->count = addUpTo64Bits(counted->count, count);
    } else if (size_ < entries_.size()) {
      entries_[size_++] = {duration, count};
    } else {
      full_ = true;
    }
  }

  /// Sets the usual samples of `count`: those that last within a tick of the most common duration but 0, which keeps
  /// no rate, the shorter one where two are as common. Where there were too many durations to count, or none but 0,
  /// all are usual.
  void setUsual(MP4SampleCount& count) const {
    count.usualSamples = count.samples;
    count.usualTime = count.time;
    if (full_ || size_ == 0) return;
    const auto end = entries_.begin() + size_;
    const auto rank = [](const Entry& entry) { return std::pair(entry.duration != 0, entry.count); };
    const Entry& usual = *std::max_element(entries_.begin(), end, [&](const Entry& a, const Entry& b) {
      return rank(a) < rank(b) || (rank(a) == rank(b) && a.duration > b.duration);
    });
    if (usual.duration == 0) return;
    count.usualSamples = 0;
    count.usualTime = 0;
    for (auto entry = entries_.begin(); entry != end; ++entry) {
      if (std::max(entry->duration, usual.duration) - std::min(entry->duration, usual.duration) > 1) continue;
      count.usualSamples = addUpTo64Bits(count.usualSamples, entry->count);
      count.usualTime = addUpTo64Bits(count.usualTime, lengthOf({0, entry->count, entry->duration, 0, 0}));
    }
  }

 private:
  struct Entry {
    std::uint32_t duration;
    std::uint64_t count;
  };

  static constexpr std::size_t capacity = 64;
  std::array<Entry, capacity> entries_{};
  std::size_t size_ = 0;
  bool full_ = false;
};

/// Which of the frame rates that the driver and validator name the start times of a track's samples follow, by the
/// rule of docs/mp4.md. Within a stretch of equal durations a start time moves from its grid point by the same amount
/// at each sample, so the stretch's first and last samples tell it, and the cost follows the stretches.
class RateGrids {
 public:
  explicit RateGrids(std::uint32_t timeScale) {
    for (std::size_t i = 0; i < grids_.size(); ++i) grids_[i] = Grid(timeScale, MXFSupportedEditRates::all[i]);
  }

  void add(zr7::SampleStretch stretch) {
    if (!started_) {
      // Writers start the track at 0 and let the first picture last to the second, wherever the grid puts that.
      started_ = true;
      stretch.time = addUpTo64Bits(stretch.time, stretch.duration);
      stretch.count -= std::min<std::uint64_t>(stretch.count, 1);
      end_ = stretch.time;
    }
    if (stretch.count == 0) return;
    if (stretch.duration != 0) lasting_ = addUpTo64Bits(lasting_, stretch.count);
    const bool joins = reference_ && stretch.time == end_;
    if (!reference_) reference_ = stretch.time;
    for (Grid& grid : grids_) grid.add(stretch, joins, *reference_);
    end_ = addUpTo64Bits(stretch.time, lengthOf(stretch));
  }

  /// Bit i stands for `MXFSupportedEditRates::all[i]`.
  std::uint32_t fitting() const {
    std::uint32_t rates = 0;
    for (std::size_t i = 0; i < grids_.size(); ++i) {
      // A pause steps over whole frames, but most pictures last one.
      if (grids_[i].fits() && grids_[i].singleSteps() > lasting_ / 2) rates |= 1U << i;
    }
    return rates;
  }

 private:
  /// Deviations from the grid are counted in thousandths of a tick over the rate's numerator, so that the step, a
  /// millisecond and a tick are all whole.
  class Grid {
   public:
    Grid() = default;
    Grid(std::uint32_t timeScale, const MXFRational& rate)
        : scale_(1000 * static_cast<std::uint64_t>(rate.numerator)),
          step_(std::uint64_t{timeScale} * static_cast<std::uint64_t>(rate.denominator)),
          slack_(2 * std::max<std::uint64_t>(timeScale, 1000) * static_cast<std::uint64_t>(rate.numerator)),
          // A deviation is told only within half a frame: a time scale so coarse that the allowance reaches it holds
          // no grid to follow.
          fits_(2 * slack_ < 1000 * step_) {}

    void add(const zr7::SampleStretch& stretch, bool joins, std::uint64_t reference) {
      if (!fits_) return;
      const std::uint64_t ticks = std::uint64_t{stretch.duration} * (scale_ / 1000);  // over the numerator
      const std::uint64_t frames = (ticks + step_ / 2) / step_;
      const std::int64_t drift = 1000 * (static_cast<std::int64_t>(ticks) - static_cast<std::int64_t>(frames * step_));
      if (frames == 1) single_ = addUpTo64Bits(single_, stretch.count);
      const std::int64_t first = joins ? next_ : deviationOf(stretch.time, reference);
      const std::uint64_t rest = stretch.count - 1;
      const auto perSample = static_cast<std::uint64_t>(drift < 0 ? -drift : drift);
      // The last picture may be cut to the end of the sound, so only the samples before it tell the rounding.
      const bool off = perSample > scale_;
      rounded_ = rounded_ || lastOff_ || (rest != 0 && off);
      lastOff_ = off;
      if (perSample != 0 && rest > slack_ / perSample) {
        fits_ = false;
        return;
      }
      extend(first);
      extend(first + static_cast<std::int64_t>(rest) * drift);
      next_ = first + static_cast<std::int64_t>(rest + 1) * drift;
    }

    bool fits() const {
      const std::uint64_t slack = rounded_ ? slack_ : 2 * scale_;
      return fits_ && low_ <= high_ && static_cast<std::uint64_t>(high_ - low_) <= slack;
    }
    std::uint64_t singleSteps() const { return single_; }

   private:
    /// How far `time` lies from the grid point nearest to it, with the grid's origin at `reference`.
    std::int64_t deviationOf(std::uint64_t time, std::uint64_t reference) const {
      using Wide = __int128;
      const Wide frame = Wide{1000} * static_cast<Wide>(step_);
      Wide rest = (static_cast<Wide>(time) - static_cast<Wide>(reference)) * static_cast<Wide>(scale_) % frame;
      if (rest < 0) rest += frame;
      if (2 * rest > frame) rest -= frame;
      return static_cast<std::int64_t>(rest);
    }

    void extend(std::int64_t deviation) {
      low_ = std::min(low_, deviation);
      high_ = std::max(high_, deviation);
      fits_ = fits_ && static_cast<std::uint64_t>(high_ - low_) <= slack_;
    }

    std::uint64_t scale_ = 0;  ///< A tick.
    std::uint64_t step_ = 0;   ///< A frame, in ticks over the numerator.
    /// How far apart two start times may lie from their grid points where the durations show a millisecond's
    /// rounding; where they do not, two ticks.
    std::uint64_t slack_ = 0;
    bool fits_ = false;
    bool rounded_ = false;  ///< Some duration but the last lies more than a tick from whole frames.
    bool lastOff_ = false;  ///< The last duration so far does.
    std::int64_t low_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t high_ = std::numeric_limits<std::int64_t>::min();
    std::int64_t next_ = 0;     ///< Where the sample after the last stretch would lie.
    std::uint64_t single_ = 0;  ///< Samples that last one frame.
  };

  std::array<Grid, MXFSupportedEditRates::all.size()> grids_;
  bool started_ = false;
  std::optional<std::uint64_t> reference_;  ///< The first start time that is fitted.
  std::uint64_t end_ = 0;                   ///< Where the samples so far end.
  std::uint64_t lasting_ = 0;
};

/// Of the frame rates that the driver and validator name, the one nearest to that of `samples` that last `time`
/// ticks together, among those that `accept` takes: it is given the rate's place in `MXFSupportedEditRates::all`, and
/// how far the time of the samples at that rate lies from `time`, in ticks times the rate's numerator.
template <class Accept>
std::optional<MXFRational> findNamedRate(std::uint32_t timeScale, std::uint64_t samples, std::uint64_t time,
                                         Accept accept) {
  using Wide = unsigned __int128;
  std::optional<MXFRational> nearest;
  Wide nearestDistance = 0;
  for (std::size_t i = 0; i < MXFSupportedEditRates::all.size(); ++i) {
    const MXFRational& rate = MXFSupportedEditRates::all[i];
    const auto numerator = static_cast<Wide>(rate.numerator);
    const Wide expected = static_cast<Wide>(samples) * timeScale * static_cast<Wide>(rate.denominator);
    const Wide measured = static_cast<Wide>(time) * numerator;
    const Wide distance = expected > measured ? expected - measured : measured - expected;
    if (!accept(i, distance)) continue;
    if (nearest && distance * static_cast<Wide>(nearest->numerator) >= nearestDistance * numerator) continue;
    nearest = rate;
    nearestDistance = distance;
  }
  return nearest;
}

/// `numerator` / `denominator` reduced or, where its terms do not fit a rational, the last convergent of its continued
/// fraction whose terms do.
/// @throws boost::numeric::positive_overflow if not even the whole part fits, or the value lies so near 0 that no
/// convergent but 0 does.
MXFRational fitRational(unsigned __int128 numerator, unsigned __int128 denominator) {
  constexpr unsigned __int128 limit = std::numeric_limits<std::int32_t>::max();
  unsigned __int128 convergent[2] = {1, 0};  // numerator and denominator
  unsigned __int128 previous[2] = {0, 1};
  while (denominator != 0) {
    const auto whole = numerator / denominator;
    const unsigned __int128 next[2] = {whole * convergent[0] + previous[0], whole * convergent[1] + previous[1]};
    if (next[0] > limit || next[1] > limit) break;
    std::copy(std::begin(convergent), std::end(convergent), std::begin(previous));
    std::copy(std::begin(next), std::end(next), std::begin(convergent));
    numerator -= whole * denominator;
    std::swap(numerator, denominator);
  }
  if (convergent[0] == 0 || convergent[1] == 0) throw boost::numeric::positive_overflow();
  return {static_cast<std::int32_t>(convergent[0]), static_cast<std::int32_t>(convergent[1])};
}

}  // namespace

MP4Track::MP4Track(zrwrap::Handle_zr7_play_t context, std::uint32_t trackIndex)
    : play(std::move(context)), index(trackIndex) {
  check(zr7_play_get_tkhd_info(play.get(), index, &tkhd), "zr7_play_get_tkhd_info");
  check(zr7_play_get_mdhd_info(play.get(), index, &mdhd), "zr7_play_get_mdhd_info");
  check(zr7_play_get_hdlr_info(play.get(), index, &hdlr), "zr7_play_get_hdlr_info");
  check(zr7_play_use_track(play.get(), index), "zr7_play_use_track");
  check(zr7_play_calc_track_media_duration(play.get(), index, ZR7_DURATION_WITH_FRAGMENTS, &mediaDuration),
        "zr7_play_calc_track_media_duration");
  if (mediaDuration == 0) return;
  std::uint64_t time = 0;
  check(zr7_play_get_mediatime_by_sampleno(play.get(), index, 1, &time, &firstSampleDelta),
        "zr7_play_get_mediatime_by_sampleno");
  // A track that has a duration has a sample that lasts, and the first of them holds its first instant.
  zr7_play_sample_info sample{};
  if (firstSampleDelta == 0 && findSampleAt(*this, 0, sample)) firstSampleDelta = sample.duration;
}

std::uint32_t MP4Track::timeScale() const {
  // The library refuses a time scale of 0 wherever it needs one, as it refuses a missing media header.
  if (mdhd.timescale == 0) check(ZR7_ERR_FORMAT, "zr7_play_get_mdhd_info");
  return mdhd.timescale;
}

MXFRational MP4Track::rateFor(std::uint32_t delta) const {
  return {boost::numeric_cast<std::int32_t>(timeScale()), boost::numeric_cast<std::int32_t>(delta)};
}

MXFRational MP4Track::averageRate(const MP4SampleCount& count) const {
  const auto onGrid = [&](std::size_t rate, unsigned __int128) { return (count.gridRates >> rate & 1) != 0; };
  // Each sample left out may part those around it, which make no more stretches than they are samples.
  const std::uint64_t leftOut = count.samples - count.usualSamples;
  const std::uint64_t stretches = std::min(leftOut, std::max<std::uint64_t>(count.usualSamples, 1) - 1) + 1;
  const auto withinRounding = [&](std::size_t rate, unsigned __int128 distance) {
    const auto numerator = static_cast<unsigned __int128>(MXFSupportedEditRates::all[rate].numerator);
    return distance <= static_cast<unsigned __int128>(stretches) * numerator;
  };
  auto named = findNamedRate(timeScale(), count.usualSamples, count.usualTime, onGrid);
  if (!named) named = findNamedRate(timeScale(), count.usualSamples, count.usualTime, withinRounding);
  if (named) return *named;
  return fitRational(static_cast<unsigned __int128>(timeScale()) * count.usualSamples, count.usualTime);
}

MP4SampleCount MP4Track::countSamples() const {
  if (mediaDuration == 0) return {};
  MP4SampleCount count;
  DurationCensus census;
  RateGrids grids(timeScale());
  std::optional<std::uint32_t> last;  // The duration of the last sample so far.
  std::uint64_t end = 0;
  bool gap = false;
  bool unlike = false;  // Some sample but the last does not last as long as the first.
  visitStretches(*this, [&](const zr7::SampleStretch& stretch) {
    gap = gap || (last && stretch.time != end);
    unlike =
        unlike || (last && *last != firstSampleDelta) || (stretch.count > 1 && stretch.duration != firstSampleDelta);
    last = stretch.duration;
    end = addUpTo64Bits(stretch.time, lengthOf(stretch));
    count.samples = addUpTo64Bits(count.samples, stretch.count);
    count.time = addUpTo64Bits(count.time, lengthOf(stretch));
    census.add(stretch.duration, stretch.count);
    grids.add(stretch);
  });
  count.even = !gap && !unlike;
  census.setUsual(count);
  count.gridRates = grids.fitting();
  return count;
}

std::uint64_t MP4Track::checkSampleTables(std::uint64_t fileSize) const {
  std::uint64_t missing = 0;
  // A table that serves the first and the last sample of a chunk serves those between them.
  bool chunkStarts = true;
  visitSamples(*this, [&](const zr7_play_sample_info& sample) {
    if (chunkStarts) missing = addUpTo64Bits(missing, bytesPast(fileSize, sample.offset, sample.chunk_rest_size));
    chunkStarts = sample.chunk_rest_count < 2;
    return std::max(sample.chunk_rest_count, 2U) - 1;
  });
  return addUpTo64Bits(missing, bytesOfCutFragments(*this, fileSize));
}

void MP4Track::checkSampleCount(std::uint64_t limit) const {
  if (mediaDuration == 0) return;
  std::uint32_t count = 0;
  check(zr7_play_get_sample_num(play.get(), index, &count), "zr7_play_get_sample_num");
  if (count > limit) check(ZR7_ERR_FORMAT, sampleLookUp);
}

std::vector<MP4EditUnitEntry> MP4Track::listSamples() const {
  std::vector<MP4EditUnitEntry> entries;
  visitSamples(*this, [&](const zr7_play_sample_info& sample) {
    entries.push_back({sample.offset, sample.size, sample.duration,
                       firstSampleDelta == 0 ? 0 : sample.composition_offset / firstSampleDelta});
    return 1U;
  });
  return entries;
}

}  // namespace qorm
