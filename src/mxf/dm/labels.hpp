#pragma once

// The labels of descriptive metadata schemes. Set keys and property labels stand in the rows of their factories.

#include <qorm/klv/key.hpp>

namespace qorm {

namespace TextBasedDMLabels {

/// SMPTE RP 2057, as the Preface lists it.
inline constexpr KLVKey scheme = "06.0E.2B.34.04.01.01.0C.0D.01.04.01.04.01.01.00"_ul;

}  // namespace TextBasedDMLabels

namespace AS11Labels {

inline constexpr KLVKey coreScheme = "06.0E.2B.34.04.01.01.01.0D.01.07.01.0B.01.00.00"_ul;
inline constexpr KLVKey segmentationScheme = "06.0E.2B.34.04.01.01.01.0D.01.07.01.0B.02.00.00"_ul;
inline constexpr KLVKey ukDPPScheme = "06.0E.2B.34.04.01.01.01.0D.0C.01.01.01.00.00.00"_ul;

/// A dark property of the Preface that holds a batch of labels.
inline constexpr KLVKey prefaceLabelBatch = "06.0E.2B.34.01.01.01.01.0D.01.08.01.01.01.00.00"_ul;

/// Marks a text set as the programme text.
inline constexpr KLVKey textPayloadScheme = "06.0E.2B.34.04.01.01.01.0D.01.08.01.04.01.00.00"_ul;
inline constexpr auto textDataDescription = L"http://www.amwa.tv/as/block/DM_Programmes/";

}  // namespace AS11Labels
}  // namespace qorm
