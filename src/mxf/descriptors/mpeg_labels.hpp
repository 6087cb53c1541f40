/*
 * Names the codings that a descriptor can state for MPEG pictures and sound, and the families by
 * which they are recognised. A plain label stands for one coding and is compared whole; a
 * MaskedKLVKey pairs a label with a mask and takes each label that agrees in the unmasked bits.
 * Families nest, so code that tells codings apart has to test the narrow family before the wide
 * one. Bytes are counted from 0 in the comments below, and byte 7 is the registry version.
 */
#pragma once

#include <qorm/klv/key.hpp>

/// The essence coding labels of the MPEG family. Set keys and property labels stand in the rows of their factories.
namespace qorm::MXFMPEGLabels {

// Masks of label families.
inline constexpr auto lastByteFree = "FF.FF.FF.FF.FF.FF.FF.00.FF.FF.FF.FF.FF.FF.FF.00"_ul;
// A 00 in a mask frees that byte. Byte 7 is free in each mask here, so the version written in a
// family does not matter: mpeg2MainMainFamily has 00 there and still takes labels with 03. An
// exact label does carry its version, which differs between labels of one family.
inline constexpr auto lastTwoBytesFree = "FF.FF.FF.FF.FF.FF.FF.00.FF.FF.FF.FF.FF.FF.00.00"_ul;
// F0 keeps the upper half of byte 13, which separates the codecs: 31 and 32 both reduce to 30 and
// are AVC, while 41 reduces to 40 and is HEVC.
inline constexpr auto codecGroupFree = "FF.FF.FF.FF.FF.FF.FF.00.FF.FF.FF.FF.FF.F0.00.00"_ul;

// MPEG-2 video (ISO/IEC 13818-2), by profile and level.
inline constexpr MaskedKLVKey mpeg2MainMainFamily{"06.0E.2B.34.04.01.01.00.04.01.02.02.01.01.00.00"_ul,
                                                  lastTwoBytesFree};
// Byte 14 tells the picture structure. Here the values are 10, 11 and 12; the other MPEG-2
// profiles below use 02, 03 and 04 for the same three.
inline constexpr auto mpeg2MainMainIntra = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.01.10.00"_ul;
inline constexpr auto mpeg2MainMainLongGOP = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.01.11.00"_ul;
inline constexpr auto mpeg2MainMainNoIntra = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.01.12.00"_ul;
inline constexpr MaskedKLVKey mpeg2Profile422MainFamily{"06.0E.2B.34.04.01.01.00.04.01.02.02.01.02.00.00"_ul,
                                                        lastTwoBytesFree};
// The family is wider than these three labels. It also takes the D-10 codings, which have 01 in
// byte 14 and 01 to 06 in byte 15.
inline constexpr auto mpeg2Profile422MainIntra = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.02.02.00"_ul;
inline constexpr auto mpeg2Profile422MainLongGOP = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.02.03.00"_ul;
inline constexpr auto mpeg2Profile422MainNoIntra = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.02.04.00"_ul;
inline constexpr MaskedKLVKey mpeg2MainHighFamily{"06.0E.2B.34.04.01.01.00.04.01.02.02.01.03.00.00"_ul,
                                                  lastTwoBytesFree};
inline constexpr auto mpeg2MainHighIntra = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.03.02.00"_ul;
inline constexpr auto mpeg2MainHighLongGOP = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.03.03.00"_ul;
inline constexpr auto mpeg2MainHighNoIntra = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.03.04.00"_ul;
inline constexpr MaskedKLVKey mpeg2Profile422HighFamily{"06.0E.2B.34.04.01.01.00.04.01.02.02.01.04.00.00"_ul,
                                                        lastTwoBytesFree};
inline constexpr auto mpeg2Profile422HighIntra = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.04.02.00"_ul;
inline constexpr auto mpeg2Profile422HighLongGOP = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.04.03.00"_ul;
inline constexpr auto mpeg2Profile422HighNoIntra = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.04.04.00"_ul;
inline constexpr MaskedKLVKey mpeg2MainHigh1440Family{"06.0E.2B.34.04.01.01.00.04.01.02.02.01.05.00.00"_ul,
                                                      lastTwoBytesFree};
// These have version 08, where the MPEG-2 labels above have 03.
inline constexpr auto mpeg2MainHigh1440Intra = "06.0E.2B.34.04.01.01.08.04.01.02.02.01.05.02.00"_ul;
inline constexpr auto mpeg2MainHigh1440LongGOP = "06.0E.2B.34.04.01.01.08.04.01.02.02.01.05.03.00"_ul;
inline constexpr auto mpeg2MainHigh1440NoIntra = "06.0E.2B.34.04.01.01.08.04.01.02.02.01.05.04.00"_ul;
// Lies inside mpeg2MainHigh1440Family, which leaves byte 14 free and so takes 20 as well. A label
// ending in 05.20.21 matches both, so this one has to be tested first.
inline constexpr MaskedKLVKey mpeg2MainHigh1440ConstrainedFamily{"06.0E.2B.34.04.01.01.00.04.01.02.02.01.05.20.00"_ul,
                                                                 lastByteFree};
// The last byte skips 24. The family above would still match it, though no constant names it.
inline constexpr auto mpeg2MainHigh1440Constrained20 = "06.0E.2B.34.04.01.01.08.04.01.02.02.01.05.20.20"_ul;
inline constexpr auto mpeg2MainHigh1440Constrained21 = "06.0E.2B.34.04.01.01.08.04.01.02.02.01.05.20.21"_ul;
inline constexpr auto mpeg2MainHigh1440Constrained22 = "06.0E.2B.34.04.01.01.08.04.01.02.02.01.05.20.22"_ul;
inline constexpr auto mpeg2MainHigh1440Constrained23 = "06.0E.2B.34.04.01.01.08.04.01.02.02.01.05.20.23"_ul;
inline constexpr auto mpeg2MainHigh1440Constrained25 = "06.0E.2B.34.04.01.01.08.04.01.02.02.01.05.20.25"_ul;

// Privately registered: MPEG-2 pictures with half the lines of a 1080-line picture.
inline constexpr auto mpeg2MainHighHalfHeight = "06.0E.2B.34.04.01.01.03.0E.06.41.02.01.03.03.01"_ul;
inline constexpr auto mpeg2MainHigh1440HalfHeight = "06.0E.2B.34.04.01.01.03.0E.06.41.02.01.05.03.01"_ul;
inline constexpr auto mpeg2Profile422HighHalfHeight = "06.0E.2B.34.04.01.01.03.0E.06.41.02.01.04.03.01"_ul;

// MPEG-4 Visual (ISO/IEC 14496-2).
inline constexpr auto mpeg4RealTimeSimpleLevel1 = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.20.02.01"_ul;
// In the MPEG-4 labels byte 14 is the profile, 02, 10 or 11, and byte 15 is the level. No family
// is defined for them here.
inline constexpr auto mpeg4RealTimeSimpleLevel2 = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.20.02.02"_ul;
inline constexpr auto mpeg4RealTimeSimpleLevel3 = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.20.02.03"_ul;
inline constexpr auto mpeg4RealTimeSimpleLevel4 = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.20.02.04"_ul;
inline constexpr auto mpeg4SimpleStudioLevel1 = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.20.10.01"_ul;
inline constexpr auto mpeg4SimpleStudioLevel2 = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.20.10.02"_ul;
inline constexpr auto mpeg4SimpleStudioLevel3 = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.20.10.03"_ul;
inline constexpr auto mpeg4SimpleStudioLevel4 = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.20.10.04"_ul;
// Levels 5 and 6 have version 0B, unlike levels 1 to 4 with 03, so the level byte is not the sole
// difference.
inline constexpr auto mpeg4SimpleStudioLevel5 = "06.0E.2B.34.04.01.01.0B.04.01.02.02.01.20.10.05"_ul;
inline constexpr auto mpeg4SimpleStudioLevel6 = "06.0E.2B.34.04.01.01.0B.04.01.02.02.01.20.10.06"_ul;
inline constexpr auto mpeg4CoreStudioLevel1 = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.20.11.01"_ul;
inline constexpr auto mpeg4CoreStudioLevel2 = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.20.11.02"_ul;
inline constexpr auto mpeg4CoreStudioLevel3 = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.20.11.03"_ul;
inline constexpr auto mpeg4CoreStudioLevel4 = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.20.11.04"_ul;

// AVC (ITU-T H.264), by profile.
inline constexpr MaskedKLVKey avcFamily{"06.0E.2B.34.04.01.01.0A.04.01.02.02.01.30.00.00"_ul, codecGroupFree};
// Byte 13 is 31 here and 32 for the intra profiles; avcFamily covers both.
inline constexpr MaskedKLVKey avcPredictiveFamily{"06.0E.2B.34.04.01.01.0A.04.01.02.02.01.31.00.00"_ul,
                                                  lastTwoBytesFree};
inline constexpr auto avcBaseline = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.31.10.01"_ul;
inline constexpr auto avcConstrainedBaseline = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.31.11.01"_ul;
inline constexpr auto avcMain = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.31.20.01"_ul;
inline constexpr auto avcExtended = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.31.30.01"_ul;
inline constexpr auto avcHigh = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.31.40.01"_ul;
inline constexpr auto avcHigh10 = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.31.50.01"_ul;
inline constexpr auto avcHigh422 = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.31.60.01"_ul;
inline constexpr auto avcHigh444 = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.31.70.01"_ul;
// Holds the general intra profiles as well as the AVC-Intra classes. The label of class 50 at
// 1080i therefore matches avcIntra50Family, this family and avcFamily.
inline constexpr MaskedKLVKey avcIntraFamily{"06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.00.00"_ul, lastTwoBytesFree};
// Byte 14 is 20, next to the 21 of class 50, so avcIntra50Family does not take this general label.
// In the same way avcHigh422Intra has 30, while classes 100 and 200 have 31 and 32.
inline constexpr auto avcHigh10Intra = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.20.01"_ul;
inline constexpr auto avcHigh422Intra = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.30.01"_ul;
inline constexpr auto avcHigh444Intra = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.32.40.01"_ul;
inline constexpr auto avcCAVLC444Intra = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.32.50.01"_ul;

// The AVC-Intra classes (SMPTE RP 2027). "Ntsc" stands for the 1.001 rates, "Pal" for 25 and 50.
inline constexpr MaskedKLVKey avcIntra50Family{"06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.21.00"_ul, lastByteFree};
// The last byte gives the picture format with the same numbers in the three classes: 01 and 02 for
// 1080i, 03 and 04 for 1080p, 08 and 09 for 720p, the 1.001 rate first. The numbers between 04 and
// 08 have no constant.
inline constexpr auto avcIntra50At1080iNtsc = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.21.01"_ul;
inline constexpr auto avcIntra50At1080iPal = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.21.02"_ul;
inline constexpr auto avcIntra50At1080pNtsc = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.21.03"_ul;
inline constexpr auto avcIntra50At1080pPal = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.21.04"_ul;
inline constexpr auto avcIntra50At720pNtsc = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.21.08"_ul;
inline constexpr auto avcIntra50At720pPal = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.21.09"_ul;
inline constexpr MaskedKLVKey avcIntra100Family{"06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.31.00"_ul, lastByteFree};
inline constexpr auto avcIntra100At1080iNtsc = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.31.01"_ul;
inline constexpr auto avcIntra100At1080iPal = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.31.02"_ul;
inline constexpr auto avcIntra100At1080pNtsc = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.31.03"_ul;
inline constexpr auto avcIntra100At1080pPal = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.31.04"_ul;
inline constexpr auto avcIntra100At720pNtsc = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.31.08"_ul;
inline constexpr auto avcIntra100At720pPal = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.31.09"_ul;
inline constexpr MaskedKLVKey avcIntra200Family{"06.0E.2B.34.04.01.01.0D.04.01.02.02.01.32.32.00"_ul, lastByteFree};
inline constexpr auto avcIntra200At1080iNtsc = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.32.32.01"_ul;
inline constexpr auto avcIntra200At1080iPal = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.32.32.02"_ul;
inline constexpr auto avcIntra200At1080pNtsc = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.32.32.03"_ul;
inline constexpr auto avcIntra200At1080pPal = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.32.32.04"_ul;
inline constexpr auto avcIntra200At720pNtsc = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.32.32.08"_ul;
inline constexpr auto avcIntra200At720pPal = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.32.32.09"_ul;

// HEVC (ITU-T H.265), by profile.
inline constexpr MaskedKLVKey hevcFamily{"06.0E.2B.34.04.01.01.0D.04.01.02.02.01.40.00.00"_ul, codecGroupFree};
// Byte 13 gives the chroma format and whether the profile is intra: 41 to 43 here, 44 to 46 for
// the intra profiles.
inline constexpr MaskedKLVKey hevcMainFamily{"06.0E.2B.34.04.01.01.0D.04.01.02.02.01.41.00.00"_ul, lastTwoBytesFree};
// Byte 14 follows the bit depth: 10 for 8 bits, 20 for 10 and 30 for 12.
inline constexpr auto hevcMain = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.41.10.01"_ul;
inline constexpr auto hevcMain10 = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.41.20.01"_ul;
inline constexpr auto hevcMain12 = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.41.30.01"_ul;
inline constexpr MaskedKLVKey hevcMain422Family{"06.0E.2B.34.04.01.01.0D.04.01.02.02.01.42.00.00"_ul, lastTwoBytesFree};
// The 4:2:2 labels start at 20, as there is none for 8 bits.
inline constexpr auto hevcMain422Depth10 = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.42.20.01"_ul;
inline constexpr auto hevcMain422Depth12 = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.42.30.01"_ul;
inline constexpr MaskedKLVKey hevcMain444Family{"06.0E.2B.34.04.01.01.0D.04.01.02.02.01.43.00.00"_ul, lastTwoBytesFree};
inline constexpr auto hevcMain444 = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.43.10.01"_ul;
inline constexpr auto hevcMain444Depth10 = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.43.20.01"_ul;
inline constexpr auto hevcMain444Depth12 = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.43.30.01"_ul;
// Each intra family is its counterpart plus 3 in byte 13: 41 and 44, 42 and 45, 43 and 46. No
// single mask here covers just the intra profiles, so a test for them needs the three families.
inline constexpr MaskedKLVKey hevcMainIntraFamily{"06.0E.2B.34.04.01.01.0D.04.01.02.02.01.44.00.00"_ul,
                                                  lastTwoBytesFree};
inline constexpr auto hevcMainIntra = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.44.10.01"_ul;
inline constexpr auto hevcMain10Intra = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.44.20.01"_ul;
inline constexpr auto hevcMain12Intra = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.44.30.01"_ul;
inline constexpr MaskedKLVKey hevcMain422IntraFamily{"06.0E.2B.34.04.01.01.0D.04.01.02.02.01.45.00.00"_ul,
                                                     lastTwoBytesFree};
inline constexpr auto hevcMain422Depth10Intra = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.45.20.01"_ul;
inline constexpr auto hevcMain422Depth12Intra = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.45.30.01"_ul;
inline constexpr MaskedKLVKey hevcMain444IntraFamily{"06.0E.2B.34.04.01.01.0D.04.01.02.02.01.46.00.00"_ul,
                                                     lastTwoBytesFree};
inline constexpr auto hevcMain444Intra = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.46.10.01"_ul;
inline constexpr auto hevcMain444Depth10Intra = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.46.20.01"_ul;
inline constexpr auto hevcMain444Depth12Intra = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.46.30.01"_ul;
// The 16-bit label has 50 in byte 14; no constant has 40.
inline constexpr auto hevcMain444Depth16Intra = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.46.50.01"_ul;

// AAC sound.
inline constexpr MaskedKLVKey aacFamily{"06.0E.2B.34.04.01.01.0D.04.02.02.02.04.00.00.00"_ul,
                                        "FF.FF.FF.FF.FF.FF.FF.00.FF.FF.FF.FF.FF.00.00.FF"_ul};
// The AAC mask differs from the picture masks: it frees bytes 13 and 14 but fixes the last byte at
// 00. Byte 13 is 03 for MPEG-2 AAC and 04 for MPEG-4 AAC, and byte 14 tells the variants apart, so
// 04.03 is the second version of High Efficiency AAC.
inline constexpr auto mpeg2AACLowComplexity = "06.0E.2B.34.04.01.01.0D.04.02.02.02.04.03.01.00"_ul;
inline constexpr auto mpeg2AACLowComplexitySBR = "06.0E.2B.34.04.01.01.0D.04.02.02.02.04.03.02.00"_ul;
inline constexpr auto mpeg4AAC = "06.0E.2B.34.04.01.01.0D.04.02.02.02.04.04.01.00"_ul;
inline constexpr auto mpeg4HighEfficiencyAAC = "06.0E.2B.34.04.01.01.0D.04.02.02.02.04.04.02.00"_ul;
inline constexpr auto mpeg4HighEfficiencyAACv2 = "06.0E.2B.34.04.01.01.0D.04.02.02.02.04.04.03.00"_ul;

}  // namespace qorm::MXFMPEGLabels
