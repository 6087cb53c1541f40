#pragma once

// The factories of the essence descriptors, and one registry for each family.

#include <qorm/mxf/descriptors/avc_video.hpp>
#include <qorm/mxf/descriptors/camera.hpp>
#include <qorm/mxf/descriptors/hevc_video.hpp>
#include <qorm/mxf/descriptors/mp4_video.hpp>
#include <qorm/mxf/descriptors/mpeg_audio.hpp>
#include <qorm/mxf/descriptors/mpeg_video.hpp>
#include <qorm/mxf/descriptors/pcm_audio.hpp>
#include <qorm/mxf/descriptors/vbi_anc.hpp>
#include <qorm/mxf/metadata/sets/factories.hpp>

namespace qorm {

struct QORM_EXPORT MPEGVideoDescriptorFactory : SetFactory<MPEGVideoDescriptor, CDCIPictureDescriptorFactory> {
  MPEGVideoDescriptorFactory();
};

struct QORM_EXPORT MPEG4VideoSubDescriptorFactory : SetFactory<MPEG4VideoSubDescriptor, SubDescriptorFactory> {
  MPEG4VideoSubDescriptorFactory();
};

struct QORM_EXPORT AVCVideoSubDescriptorFactory : SetFactory<AVCVideoSubDescriptor, SubDescriptorFactory> {
  AVCVideoSubDescriptorFactory();
};

struct QORM_EXPORT HEVCVideoSubDescriptorFactory : SetFactory<HEVCVideoSubDescriptor, SubDescriptorFactory> {
  HEVCVideoSubDescriptorFactory();
};

struct QORM_EXPORT MPEGAudioDescriptorFactory : SetFactory<MPEGAudioDescriptor, SoundDescriptorFactory> {
  MPEGAudioDescriptorFactory();
};

struct QORM_EXPORT AACAudioSubDescriptorFactory : SetFactory<AACAudioSubDescriptor, SubDescriptorFactory> {
  AACAudioSubDescriptorFactory();
};

struct QORM_EXPORT MXFMPEGMetadataModelFactory : MXFMetadataFactoryRegistry {
  MXFMPEGMetadataModelFactory();
};

struct QORM_EXPORT WaveAudioDescriptorFactory : SetFactory<WaveAudioDescriptor, SoundDescriptorFactory> {
  WaveAudioDescriptorFactory();
};

struct QORM_EXPORT AES3AudioDescriptorFactory : SetFactory<AES3AudioDescriptor, WaveAudioDescriptorFactory> {
  AES3AudioDescriptorFactory();
};

struct QORM_EXPORT MXFAES3MetadataModelFactory : MXFMetadataFactoryRegistry {
  MXFAES3MetadataModelFactory();
};

struct QORM_EXPORT VBIDataDescriptorFactory : SetFactory<VBIDataDescriptor, DataDescriptorFactory> {
  VBIDataDescriptorFactory();
};

struct QORM_EXPORT ANCDataDescriptorFactory : SetFactory<ANCDataDescriptor, DataDescriptorFactory> {
  ANCDataDescriptorFactory();
};

struct QORM_EXPORT MXFVBIANCMetadataModelFactory : MXFMetadataFactoryRegistry {
  MXFVBIANCMetadataModelFactory();
};

struct QORM_EXPORT BrevanLookControlSubDescriptorFactory
    : SetFactory<BrevanLookControlSubDescriptor, SubDescriptorFactory> {
  BrevanLookControlSubDescriptorFactory();
};

struct QORM_EXPORT BrevanCamProfileSubDescriptorFactory
    : SetFactory<BrevanCamProfileSubDescriptor, SubDescriptorFactory> {
  BrevanCamProfileSubDescriptorFactory();
};

struct QORM_EXPORT MXFBrevanTQWLModelFactory : MXFMetadataFactoryRegistry {
  MXFBrevanTQWLModelFactory();
};

struct QORM_EXPORT MXFBrevanTQWLPrivateModelFactory : MXFMetadataFactoryRegistry {
  MXFBrevanTQWLPrivateModelFactory();
};

struct QORM_EXPORT MP4VideoSubDescriptorFactory : SetFactory<MP4VideoSubDescriptor, SubDescriptorFactory> {
  MP4VideoSubDescriptorFactory();
};

struct QORM_EXPORT MP4BrevanMetadataModelFactory : MXFMetadataFactoryRegistry {
  MP4BrevanMetadataModelFactory();
};

}  // namespace qorm
