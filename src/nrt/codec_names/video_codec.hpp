#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <qorm/nrt/metadata.hpp>

// The "videoCodec" attribute. Each family writes and reads its names over one set of tables.

namespace qorm::nrt {

/// The name for the record's master metadata and hints.
std::string formatVideoCodec(const NonRealTimeMetadata& record);

/// Sets the essence format and coding fields of `master`, whose edit rate and scan must be set, and the record's hints.
void readVideoCodec(std::string_view name, QormDefaultMetadata& master, NonRealTimeMetadata& record);

/// "_1920_1080".
std::string formatSize(std::uint32_t width, std::uint64_t height);

/// The sampled size, with the lines of both fields.
std::string formatFrameSize(const QormMasterMetadata& master);

inline constexpr std::string_view mpeg2Word = "MPEG2HD";
inline constexpr std::string_view sstpWord = "MPEG4SStP";

std::string formatMPEG2HDCodec(const QormMasterMetadata& master);
std::string formatMPEG4SStPCodec(const QormMasterMetadata& master);
void readMPEG2HDCodec(std::string_view name, QormDefaultMetadata& master);

/// Leaves the bit rate at that of 1080 lines and 30 frames a second, for `scaleMPEG4SStPBitRate`.
void readMPEG4SStPCodec(std::string_view name, QormDefaultMetadata& master);

/// Fits the bit rate to the sampled size and the edit rate.
void scaleMPEG4SStPBitRate(QormDefaultMetadata& master);

bool isBrevanRawCodec(std::string_view name);
std::string formatBrevanRawCodec(const QormMasterMetadata& master);
std::uint16_t readBrevanRawProfileAndLevel(std::string_view name);

bool isRZTACodec(std::string_view name);
std::string formatRZTACodec(const QormMasterMetadata& master, std::uint32_t variant);
std::uint16_t readRZTAProfileAndLevel(std::string_view name);

std::string formatAVCCodec(const QormMasterMetadata& master, bool cbg, bool proxy, bool decimalBitRate);
std::string formatHEVCCodec(const QormMasterMetadata& master, bool proxy, bool decimalBitRate);

// Both throw `std::out_of_range` for a name that ends in "@".
void readAVCCodec(std::string_view name, QormDefaultMetadata& master, bool& cbg, bool& proxy);
void readHEVCCodec(std::string_view name, QormDefaultMetadata& master, bool& proxy);

}  // namespace qorm::nrt
