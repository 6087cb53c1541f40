#pragma once

#include <cstdint>

#include <qorm/mxf/metadata/sets/descriptor.hpp>
#include <qorm/util/data_stream.hpp>

namespace qorm {

/// A camera's look-up tables, which may exceed 64 KiB. Nothing ties the count to the tables that are present.
class QORM_EXPORT BrevanLookControlSubDescriptor : public SubDescriptor {
  QORM_SET_CLASS(BrevanLookControlSubDescriptor)

  QORM_REQUIRED(std::uint8_t, NumberOfLUTs, numberOfLUTs)
  QORM_OPTIONAL(MXFDataStream, LUTData1, lutData1)
  QORM_OPTIONAL(MXFDataStream, LUTData2, lutData2)
  QORM_OPTIONAL(MXFDataStream, LUTData3, lutData3)
  QORM_OPTIONAL(MXFDataStream, LUTData4, lutData4)
  QORM_OPTIONAL(MXFDataStream, LUTData5, lutData5)
  QORM_OPTIONAL(MXFDataStream, LUTData6, lutData6)
  QORM_OPTIONAL(MXFDataStream, LUTData7, lutData7)
  QORM_OPTIONAL(MXFDataStream, LUTData8, lutData8)
};

/// A camera's lens profiles. Nothing ties the count to the profiles that are present.
class QORM_EXPORT BrevanCamProfileSubDescriptor : public SubDescriptor {
  QORM_SET_CLASS(BrevanCamProfileSubDescriptor)

  QORM_REQUIRED(std::uint8_t, NumberOfLensProfileInformation, numberOfLensProfileInformation)
  QORM_OPTIONAL(MXFDataStream, LensProfileInformation1, lensProfileInformation1)
  QORM_OPTIONAL(MXFDataStream, LensProfileInformation2, lensProfileInformation2)
  QORM_OPTIONAL(MXFDataStream, LensProfileInformation3, lensProfileInformation3)
  QORM_OPTIONAL(MXFDataStream, LensProfileInformation4, lensProfileInformation4)
  QORM_OPTIONAL(MXFDataStream, LensProfileInformation5, lensProfileInformation5)
  QORM_OPTIONAL(MXFDataStream, LensProfileInformation6, lensProfileInformation6)
  QORM_OPTIONAL(MXFDataStream, LensProfileInformation7, lensProfileInformation7)
  QORM_OPTIONAL(MXFDataStream, LensProfileInformation8, lensProfileInformation8)
};

}  // namespace qorm
