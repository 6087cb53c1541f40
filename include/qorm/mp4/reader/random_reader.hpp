#pragma once

#include <iosfwd>
#include <memory>

#include <qorm/product/api/random_reader.hpp>

namespace qorm {

/// A random reader of MP4 that keeps `stream`, which must be able to seek. Nothing is read yet. The file appears as:
///
/// - one closed header partition, whose operational pattern holds the file's major brand in bytes 8 to 11;
/// - a header-metadata model, followed by the XML of the "meta" box if there is any;
/// - an index without segments;
/// - one edit unit for each sample that "moov" lists of the timed-metadata track, with an SDTI-CP system item and never
///   with essence; the track's samples in movie fragments are not edit units.
///
/// Partition indices and SIDs are ignored, as are the metadata factory, the key classifier and the proxy system
/// handler. Nothing is validated, and asking for an initializing handler throws. The locator that the error handler is
/// given lives as long as the reader. A box of the movie, down to the sample tables, that runs past the box or the file
/// that holds it is read as far as it goes, and reported as an error with `QormDiagnosticIds::MovieBoxCutShort`. The
/// model describes the samples that the movie and its fragments list, but a sample that ends past the end of the file,
/// wherever it lies, is gone, as is one that no chunk or offset places within the file: each track that has such
/// samples is reported as an error with `QormDiagnosticIds::MediaDataCutShort`, with how many of its bytes are missing.
/// The edit rate is the rate at which the pictures of the last picture track were made, by the rule of docs/mp4.md,
/// gone ones included, and the duration counts its samples that are not gone; where that track has no sample that
/// lasts, or no rational of 31-bit terms holds its rate, reading throws `util::assertion_failure` (an empty picture
/// track before it does not), as it does where no such rational holds the sampling rate of a sound track.
///
/// The picture must be AVC, HEVC or ProRes, and the sound, if any, AAC, PCM ("ipcm", "twos", "in24") or "fpcm", which
/// is described as private audio; the channels of AAC are those of its decoder configuration where it tells them.
/// Reading any other file throws `util::assertion_failure`, as encrypted pictures do ("pictures that are not
/// encrypted") and AVC whose configuration and first sequence parameter set tell another depth or subsampling, and so
/// does a fragmented file whose "moov" lists no samples of a track, as DASH, HLS and ffmpeg's `empty_moov` write
/// ("zr7_play_get_mediatime_by_sampleno succeeded"): <qorm/mp4/zr7.h> reads those. Monochrome pictures throw
/// `std::invalid_argument`, and a time value beyond the model's range throws `boost::numeric::positive_overflow`. A
/// stream that cannot seek is reported as fatal with `MXFDiagnosticIds::klvStreamFailure` and throws
/// `klvutil::parse_error` when it is first read: "input stream is not good()" where it has failed, as that of a file
/// that could not be opened, else "MP4 needs an input stream that can seek", as for a pipe.
/// @throws util::assertion_failure if `stream` is null.
QORM_EXPORT std::shared_ptr<QormRandomReader> createQormMP4RandomReader(std::shared_ptr<std::istream> stream);

}  // namespace qorm
