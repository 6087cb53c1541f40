/*
 * Holds what a camera body reports about itself as a set of optional properties, with no logic of
 * its own. `CameraUnitMetadataFactory` moves the values between this class and the items of a set,
 * and `MXFAcquisitionMetadataModelCoder` puts the set into the package metadata of a system item.
 * The order of the declarations does not decide the order in the file, which follows the rows of
 * the factory. An item that the class does not know is kept as a dark property.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qorm/acquisition/object.hpp>
#include <qorm/util/binary16.hpp>
#include <qorm/util/rational.hpp>

namespace qorm {

/// The settings of the camera body. The library interprets no value.
class QORM_EXPORT CameraUnitMetadata : public AcquisitionMetadataObject {
  // A new property also needs a row in the factory, since `codeItems` goes through the rows and
  // not through this list. The exposure index of the photometer and the ISO sensitivity exist in
  // 16 and in 32 bits, as separate properties: 102400 fits only the long one and would become
  // 36864 if narrowed to the other. The coder refuses a value of more than 65,535 bytes, which the
  // strings and vectors here can reach.
  QORM_SET_CLASS(CameraUnitMetadata)

  QORM_OPTIONAL(KLVKey, AutoExposureMode, autoExposureMode)
  QORM_OPTIONAL(std::uint16_t, ExposureIndexOfPhotoMeter, exposureIndexOfPhotoMeter)
  QORM_OPTIONAL(std::uint32_t, ExposureIndexOfPhotoMeterInLongInteger, exposureIndexOfPhotoMeterInLongInteger)
  QORM_OPTIONAL(std::uint8_t, AutoFocusSensingAreaSetting, autoFocusSensingAreaSetting)
  QORM_OPTIONAL(std::uint8_t, ColourCorrectionFilterWheelSetting, colourCorrectionFilterWheelSetting)
  QORM_OPTIONAL(std::uint16_t, NeutralDensityFilterWheelSetting, neutralDensityFilterWheelSetting)
  QORM_OPTIONAL(bool, RotaryShutter, rotaryShutter)
  QORM_OPTIONAL(std::uint8_t, OpticalAntiAliasingFilter, opticalAntiAliasingFilter)
  QORM_OPTIONAL(std::uint16_t, ImageSensorEffectiveWidth, imageSensorEffectiveWidth)
  QORM_OPTIONAL(std::uint16_t, ImageSensorEffectiveHeight, imageSensorEffectiveHeight)
  QORM_OPTIONAL(MXFRational, CaptureFrameRate, captureFrameRate)
  QORM_OPTIONAL(std::uint8_t, ImageSensorReadoutMode, imageSensorReadoutMode)
  QORM_OPTIONAL(std::uint8_t, ImageSensorDecimationRatio, imageSensorDecimationRatio)
  QORM_OPTIONAL(std::uint8_t, ImageScanDirection, imageScanDirection)
  QORM_OPTIONAL(std::uint32_t, ShutterSpeedAngle, shutterSpeedAngle)
  QORM_OPTIONAL(MXFRational, ShutterSpeedTime, shutterSpeedTime)
  QORM_OPTIONAL(std::int16_t, CameraMasterGainAdjustment, cameraMasterGainAdjustment)
  QORM_OPTIONAL(std::uint16_t, ISOSensitivity, isoSensitivity)
  QORM_OPTIONAL(std::uint32_t, ISOSensitivityInLongInteger, isoSensitivityInLongInteger)
  QORM_OPTIONAL(std::vector<MXFRational>, ColourMatrix, colourMatrix)
  QORM_OPTIONAL(std::uint16_t, ElectricalExtenderMagnification, electricalExtenderMagnification)
  QORM_OPTIONAL(std::uint8_t, AutoWhiteBalanceMode, autoWhiteBalanceMode)
  QORM_OPTIONAL(std::uint16_t, WhiteBalance, whiteBalance)
  QORM_OPTIONAL(std::int16_t, TintCorrection, tintCorrection)
  QORM_OPTIONAL(std::int16_t, CameraMasterBlackLevel, cameraMasterBlackLevel)
  QORM_OPTIONAL(std::uint16_t, CameraKneePoint, cameraKneePoint)
  QORM_OPTIONAL(MXFRational, CameraKneeSlope, cameraKneeSlope)
  QORM_OPTIONAL(std::uint16_t, CameraLuminanceDynamicRange, cameraLuminanceDynamicRange)
  QORM_OPTIONAL(KLVKey, CaptureGammaEquation, captureGammaEquation)
  QORM_OPTIONAL(KLVKey, CaptureColourPrimaries, captureColourPrimaries)
  QORM_OPTIONAL(KLVKey, CodingEquations, codingEquations)
  QORM_OPTIONAL(std::uint8_t, LuminanceCodeRange, luminanceCodeRange)
  QORM_OPTIONAL(std::uint8_t, GammaForCDL, gammaForCDL)
  QORM_OPTIONAL(std::uint8_t, ColourForCDL, colourForCDL)
  QORM_OPTIONAL(std::vector<Binary16>, ASCCDL, ascCDL)
  QORM_OPTIONAL(std::string, AcquisitionSettingProcedure, acquisitionSettingProcedure)
  QORM_OPTIONAL(std::string, CameraSettingFileURI, cameraSettingFileURI)
  QORM_OPTIONAL(std::string, CameraAttributes, cameraAttributes)
};

}  // namespace qorm
