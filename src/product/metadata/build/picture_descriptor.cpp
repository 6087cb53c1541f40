/*
 * Turns the picture of a plan into its descriptor. D-10 and DV start from a ready-made descriptor
 * that then gets its track and aspect ratio; the other formats go through a builder that derives
 * the picture's values once, in its constructor, and copies them into the class of descriptor that
 * the format and colour model call for. Within the builder, `create` writes what its descriptors
 * share, and the other methods add rectangles, colour and coding. A container constraints
 * sub-descriptor goes to the multiple descriptor if there is one, and otherwise to the picture
 * descriptor.
 */
#include <qorm/mxf/descriptors/mpeg_video.hpp>
#include <qorm/mxf/metadata/keys.hpp>

#include "mxf/descriptors/default_descriptors.hpp"
#include "mxf/descriptors/picture_codes.hpp"
#include "product/metadata/build/picture_values.hpp"
#include "product/metadata/build/steps.hpp"
#include "product/metadata/essence_labels.hpp"
#include "product/metadata/model_rules.hpp"
#include "product/metadata/mpeg_rules.hpp"
#include "product/metadata/picture_rules.hpp"
#include "product/metadata/picture_tables.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using enum QormPictureFormat;

struct Offset {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

/// Where `inner` begins if it lies in the middle of `outer`; `condition` breaks if it does not fit.
Offset centre(const QormPictureSize& inner, const QormPictureSize& outer, const char* condition) {
  util::assert_true(inner.width <= outer.width && inner.height <= outer.height, condition);
  // The margin is split evenly and an odd one rounds down: 1920x1080 in 2048x1080 begins at 64, 0,
  // and a margin of 3 gives 1. The check has to come first, as a negative margin has no meaning
  // here.
  return {static_cast<std::int32_t>((outer.width - inner.width) / 2),
          static_cast<std::int32_t>((outer.height - inner.height) / 2)};
}

// Studio MPEG-4 declares them from version 1.3 on, ProRes in any version, and AVC only if it is
// not described as MPEG video. D-10, DV, raw and proxy pictures must get false, since their paths
// add no sub-descriptor and would drop it.
bool declaresContainerConstraints(const ModelPlan& plan) {
  if (plan.pictureFormat == MPEGHD) return plan.record.isMPEG4SStP() && !plan.isBeforeVersion13();
  return plan.pictureFormat == ProRes || (plan.pictureFormat == AVC && !plan.describesAVCAsMPEG);
}

std::shared_ptr<PictureDescriptor> buildStandardDefinition(const ModelPlan& plan) {
  auto descriptor = plan.identify(plan.pictureFormat == D10
                                      ? createD10PictureDescriptor(plan.pictureContainer)
                                      : createDVPictureDescriptor(plan.pictureContainer, plan.record.getVersion()));
  descriptor->setLinkedTrackID(plan.pictureTrackID);
  descriptor->setAspectRatio(plan.record.getAspectRatio());  // even if it is not given
  return descriptor;
}

/// Writes a picture's values into the descriptor that its format calls for.
class PictureDescriptorBuilder {
 public:
  // Keeps references to the plan and its record, so the plan must outlive the builder. An
  // assertion about the picture's values fails here, before a descriptor exists. D-10 and DV must
  // not get this far: `derivePictureValues` would take them for the MPEG family.
  explicit PictureDescriptorBuilder(const ModelPlan& plan)
      : plan_(plan), record_(plan.record), format_(plan.pictureFormat), values_(derivePictureValues(plan)) {}

  /// Unless it is null, `firstSubDescriptor` precedes those of the coding.
  std::shared_ptr<PictureDescriptor> build(const std::shared_ptr<SubDescriptor>& firstSubDescriptor) const {
    if (format_ == KMProxy) return buildProxy();
    if (format_ == BrevanRaw || format_ == RZTA) return buildRaw();
    auto descriptor = buildVideo();
    if (firstSubDescriptor) descriptor->addGenericSubDescriptor(firstSubDescriptor);
    // Takes the derived profile and level, not the record's, because a record may leave out that
    // of a studio profile.
    if (util::is_one_of(format_, {MPEGHD, AVC, HEVC})) describeMPEGCoding(plan_, values_.profileAndLevel, *descriptor);
    return descriptor;
  }

 private:
  // Depth and subsampling are fixed here and not taken from `values_`. No aspect ratio is derived
  // for a proxy, so the configuration gets the record's as it is.
  std::shared_ptr<PictureDescriptor> buildProxy() const {
    auto descriptor = create<CDCIPictureDescriptor>();
    descriptor->setComponentDepth(8);
    descriptor->setHorizontalSubsampling(2);
    descriptor->setDarkProperty(KMProxyDecoderConfigurationKey,
                                getKMProxyDecoderConfiguration(plan_.editRate, values_.aspectRatio));
    return descriptor;
  }

  // The whole stored raster counts as sampled, with the picture in its middle: 4096x2160 stored as
  // 4128x2192 would be displayed from 16, 16. A stored size smaller than the display size fails.
  std::shared_ptr<PictureDescriptor> buildRaw() const {
    auto descriptor = create<PictureDescriptor>();
    setRectangles(*descriptor, values_.storedSize,
                  centre(values_.displaySize, values_.storedSize, "valid stored size"));
    setActiveRectangle(*descriptor);
    return descriptor;
  }

  // RGB and XYZ lead to an RGBA descriptor for studio MPEG and VC-3 alone. Studio MPEG counts as
  // MPEG video only before version 1.3, other MPEG HD in every version. `describesAVCAsMPEG` can
  // be true for AVC only, so HEVC, VC-3, ProRes and uncompressed pictures get a CDCI descriptor.
  std::shared_ptr<PictureDescriptor> buildVideo() const {
    const bool studio = format_ == MPEGHD && record_.isMPEG4SStP();
    if ((studio || format_ == VC3) && (record_.isRGB() || record_.isXYZ())) return buildRGBA();
    const bool asMPEG = format_ == MPEGHD ? !studio || plan_.isBeforeVersion13() : plan_.describesAVCAsMPEG;
    std::shared_ptr<CDCIPictureDescriptor> descriptor =
        asMPEG ? create<MPEGVideoDescriptor>() : create<CDCIPictureDescriptor>();
    setVideoProperties(*descriptor, MXFStandardKeys::transferBT709);
    if (!asMPEG && (format_ == AVC || format_ == HEVC)) setActiveRectangle(*descriptor);
    setColourDifferenceComponents(*descriptor);
    return descriptor;
  }

  // If the record claims both RGB and XYZ, XYZ wins. The default transfer label, the reference
  // levels and the pixel layout follow the same flag, so they agree with each other.
  std::shared_ptr<PictureDescriptor> buildRGBA() const {
    const bool xyz = record_.isXYZ();
    auto descriptor = create<RGBAPictureDescriptor>();
    setVideoProperties(*descriptor, xyz ? MXFStandardKeys::transferDCDM : MXFStandardKeys::transferBT709);
    descriptor->setComponentMaxReferenceLevel(getComponentMaxReferenceLevel(values_.componentDepth, xyz));
    descriptor->setComponentMinReferenceLevel(getComponentMinReferenceLevel(values_.componentDepth, xyz));
    descriptor->setPixelLayout(makePixelLayout(xyz, static_cast<std::uint8_t>(values_.componentDepth)));
    return descriptor;
  }

  /// A descriptor with what every picture has.
  template <class Descriptor>
  std::shared_ptr<Descriptor> create() const {
    auto descriptor = createTrackDescriptor<Descriptor>(plan_, plan_.pictureTrackID, plan_.pictureContainer);
    descriptor->setFrameLayout(plan_.progressive ? MXFFrameLayouts::fullFrame : MXFFrameLayouts::separateFields);
    descriptor->setStoredWidth(values_.storedSize.width);
    descriptor->setStoredHeight(values_.storedSize.height);
    descriptor->setAspectRatio(values_.aspectRatio);
    descriptor->setVideoLineMap({values_.lineMap.first, values_.lineMap.second});
    descriptor->setPictureEssenceCoding(values_.coding);
    return descriptor;
  }

  void setRectangles(PictureDescriptor& descriptor, const QormPictureSize& sampledSize, Offset displayOffset) const {
    descriptor.setSampledWidth(sampledSize.width);
    descriptor.setSampledHeight(sampledSize.height);
    descriptor.setSampledXOffset(0);
    descriptor.setSampledYOffset(0);
    descriptor.setDisplayWidth(values_.displaySize.width);
    descriptor.setDisplayHeight(values_.displaySize.height);
    descriptor.setDisplayXOffset(displayOffset.x);
    descriptor.setDisplayYOffset(displayOffset.y);
  }

  // A record without an active size leaves the four properties out. The offset counts from the
  // display rectangle, not the stored one: 1920x804 in 1920x1080 begins at 0, 138.
  void setActiveRectangle(PictureDescriptor& descriptor) const {
    const auto active = record_.getActiveSize();
    if (active == MXFPictureSizes::none) return;
    const auto offset = centre(active, values_.displaySize, "valid active size");
    descriptor.setActiveWidth(active.width);
    descriptor.setActiveHeight(active.height);
    descriptor.setActiveXOffset(offset.x);
    descriptor.setActiveYOffset(offset.y);
  }

  void setUncompressedRectangles(PictureDescriptor& descriptor) const {
    // SMPTE ST 2016-1: the picture fills the frame.
    constexpr std::uint8_t fullFrame4x3 = 0x40;
    constexpr std::uint8_t fullFrame16x9 = 0x44;
    // The stored lines include those above the picture, so all of them are sampled and the display
    // starts further down.
    setRectangles(descriptor, values_.storedSize, {0, getUncompressedDisplayYOffset(values_.displaySize.height)});
    const bool wide = record_.getAspectRatio() == MXFAspectRatios::ratio16x9;
    descriptor.setActiveFormatDescriptor(wide ? fullFrame16x9 : fullFrame4x3);
  }

  void setVideoProperties(PictureDescriptor& descriptor, const KLVKey& defaultGamma) const {
    if (format_ != MPEGHD) descriptor.setContainerDuration(plan_.storedDuration(record_.getContainerDuration()));
    descriptor.setSignalStandard(values_.signalStandard);
    if (format_ == Uncompressed) {
      setUncompressedRectangles(descriptor);
    } else {
      setRectangles(descriptor, values_.displaySize, {});
    }
    if (!plan_.progressive) {
      descriptor.setStoredF2Offset(0);
      descriptor.setDisplayF2Offset(0);
      descriptor.setFieldDominance(1);
    }
    const auto gamma = record_.getCaptureGamma();
    // A transfer label is always written, the default if need be, while the primaries and
    // equations below are left out when the record does not give them.
    descriptor.setCaptureGamma(gamma != KLVKey{} ? gamma : defaultGamma);
    if (const auto label = record_.getColourPrimaries(); label != KLVKey{}) descriptor.setColourPrimaries(label);
    if (const auto label = record_.getCodingEquations(); label != KLVKey{}) descriptor.setCodingEquations(label);
    descriptor.setImageAlignmentOffset(0);
    descriptor.setImageStartOffset(0);
    descriptor.setImageEndOffset(0);
  }

  void setColourDifferenceComponents(CDCIPictureDescriptor& descriptor) const {
    const auto depth = values_.componentDepth;
    descriptor.setComponentDepth(depth);
    descriptor.setHorizontalSubsampling(values_.subsampling.horizontal);
    descriptor.setVerticalSubsampling(values_.subsampling.vertical);
    descriptor.setColourSiting(getColourSiting(values_.subsampling, record_.getVersion()));
    if (format_ != Uncompressed) {
      descriptor.setReversedByteOrder(false);
      descriptor.setPaddingBits(0);
    }
    const auto alphaDepth = record_.getAlphaSamplingDepth();
    if (format_ == ProRes && alphaDepth != 0) descriptor.setAlphaSamplingDepth(alphaDepth);
    // ProRes has no default depth, so it can be 0 here. The reference levels and the range are
    // computed from the depth and are left out then.
    if (depth == 0) return;
    descriptor.setBlackReferenceLevel(getBlackReferenceLevel(depth));
    descriptor.setWhiteReferenceLevel(getWhiteReferenceLevel(depth));
    descriptor.setColourRange(getColourRange(depth));
  }

  const ModelPlan& plan_;
  const QormMasterMetadata& record_;
  QormPictureFormat format_;
  PictureValues values_;
};

}  // namespace

std::shared_ptr<PictureDescriptor> buildPictureDescriptor(const ModelPlan& plan, MultipleDescriptor* multiple) {
  // The constraints are those of the whole container, so the outermost descriptor holds them.
  auto constraints = declaresContainerConstraints(plan) ? plan.create<ContainerConstraintsSubDescriptor>() : nullptr;
  // Handing the sub-descriptor over empties `constraints`, so that the builder gets null and does
  // not add it a second time.
  if (constraints && multiple) multiple->addGenericSubDescriptor(std::exchange(constraints, nullptr));
  auto descriptor = util::is_one_of(plan.pictureFormat, {D10, DV}) ? buildStandardDefinition(plan)
                                                                   : PictureDescriptorBuilder(plan).build(constraints);
  if (multiple) multiple->addSubDescriptor(descriptor);
  return descriptor;
}

}  // namespace qorm
