/*
 * Turns a master metadata record into a tree of metadata sets under one preface. The content
 * storage takes the essence container data, the material package and the source package, and the
 * source package takes the descriptors. XML text, if given, is hung in last through a framework
 * that the material package already knows. The steps share the plan, and they collect in
 * `lastSets_` the sets to be coded last, which the preface records once the rest is done.
 */
#include <qorm/mxf/descriptors/vbi_anc.hpp>
#include <qorm/mxf/dm/text_based_sets.hpp>
#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/mxf/metadata/primed_set.hpp>
#include <qorm/product/metadata/metadata_model.hpp>

#include "mxf/dm/labels.hpp"
#include "product/metadata/build/steps.hpp"
#include "product/metadata/container_rules.hpp"
#include "product/metadata/essence_labels.hpp"
#include "product/metadata/model_rules.hpp"

namespace qorm {
namespace {

/// Builds the frame of the model, and hangs the packages and descriptors into it.
class ModelBuilder {
 public:
  // `record_` is bound through `plan_`, not through the parameter, which has been moved from by
  // then.
  explicit ModelBuilder(ModelPlan plan) : plan_(std::move(plan)), record_(plan_.record) {}

  // Uses the builder up: the XML text is moved out of the plan, so a second run would not find it.
  std::shared_ptr<Preface> build() && {
    auto preface = buildPreface();
    preface->addIdentification(buildIdentification());
    const auto storage = plan_.create<ContentStorage>();
    preface->setContentStorage(storage);
    storage->addEssenceContainerData(buildEssenceContainerData());

    // Made this early because the material package takes it; null without XML. Its identification
    // and its text follow only after the descriptors.
    const auto xmlFramework = plan_.xml.empty() ? nullptr : TextBasedDMFramework::create();
    storage->addPackage(buildMaterialPackage(plan_, xmlFramework));
    const auto source = buildSourcePackage(plan_);
    storage->addPackage(source);
    source->setDescriptor(buildDescriptors());

    if (xmlFramework) {
      preface->setDMSchemes({TextBasedDMLabels::scheme});
      addXML(*plan_.identify(xmlFramework));
    }
    // Must follow both `buildDescriptors` and `addXML`, which fill the list: first the look
    // control, then the framework, then its text. Without any of them the property is left out.
    if (!lastSets_.empty()) {
      preface->setDarkProperty(MXFPseudoPropertyKeys::primedSetOrderHint, util::encode(lastSets_));
    }
    return preface;
  }

 private:
  std::shared_ptr<Preface> buildPreface() const {
    auto preface = plan_.create<Preface>();
    preface->setLastModifiedDate(plan_.modificationDate);
    preface->setVersion(record_.getVersion());
    preface->setOperationalPattern(plan_.format == QormEssenceFormats::kmProxy
                                       ? MXFEssenceLabels::kmProxyOperationalPattern
                                       : MXFStandardKeys::op1aMultiTrack);
    preface->setEssenceContainers(getEssenceContainersForFormat(record_));
    // For other picture formats the property is left unset here, not set to false.
    if (plan_.pictureFormat == QormPictureFormat::AVC) preface->setRIPPresent(true);
    return preface;
  }

  std::shared_ptr<Identification> buildIdentification() const {
    const auto given = record_.getIdentification();
    auto identification = plan_.create<Identification>();
    identification->setThisGenerationUID(plan_.generator.generate());
    identification->setCompanyName(given.companyName);
    identification->setProductName(given.productName);
    // A version equal to the default one counts as not given, and the property is left out.
    if (given.productVersion != MXFProductVersion{}) identification->setProductVersion(given.productVersion);
    identification->setVersionString(given.versionString);
    identification->setProductUID(given.productUID);
    identification->setToolkitVersion(getQormToolkitVersion());
    identification->setPlatform(getQormPlatform());
    identification->setModificationDate(plan_.modificationDate);
    return identification;
  }

  std::shared_ptr<EssenceContainerData> buildEssenceContainerData() const {
    auto data = plan_.create<EssenceContainerData>();
    data->setLinkedPackageUID(record_.getSourcePackageUID());
    data->setIndexSID(record_.getIndexSID());
    data->setBodySID(record_.getBodySID());
    return data;
  }

  // Returns the picture descriptor itself if there is neither sound nor ANC data, and otherwise a
  // multiple descriptor. Ancillary data alone is enough for the latter, even with 0 audio
  // channels.
  std::shared_ptr<FileDescriptor> buildDescriptors() {
    const bool pictureAlone = record_.getAudioChannelCount() == 0 && !plan_.hasANCData;
    const auto multiple = pictureAlone ? nullptr : buildMultipleDescriptor();
    // Nothing in this method adds the picture to `multiple`; the pointer is handed on for that
    // step, and is null if the picture stands alone.
    auto picture = buildPictureDescriptor(plan_, multiple.get());
    addLookControl(*picture);
    // Tracks without channels go undescribed, but they are checked and draw their UIDs all the same.
    const auto sounds = buildSoundDescriptors(plan_);
    // Must come before the loop, since `multiple` is null in this case.
    if (pictureAlone) return picture;

    for (const auto& sound : sounds) multiple->addSubDescriptor(sound);
    if (plan_.hasANCData) {
      multiple->addSubDescriptor(
          createTrackDescriptor<ANCDataDescriptor>(plan_, plan_.dataTrackID(), MXFEssenceLabels::ancDataContainer));
    }
    return multiple;
  }

  std::shared_ptr<MultipleDescriptor> buildMultipleDescriptor() const {
    auto multiple = plan_.create<MultipleDescriptor>();
    multiple->setSampleRate(plan_.editRate);
    // D-10 names the picture's own container here, where the other formats name the label for
    // multiple wrappings.
    multiple->setEssenceContainer(plan_.format == QormEssenceFormats::d10 ? plan_.pictureContainer
                                                                          : MXFStandardKeys::multipleWrappings);
    return multiple;
  }

  // Adds nothing if the record has no LUTs. Otherwise the LUT at index i goes into the property at
  // index i of `lutProperties`, so the order in the record decides which property each one fills.
  void addLookControl(PictureDescriptor& picture) {
    auto luts = record_.getLUTs();
    if (luts.empty()) return;
    // Keeps the index into `lutProperties` in range below.
    util::assert_true(luts.size() <= lutProperties.size(), "valid BrevanTQWLLutData size");
    const auto look = plan_.create<BrevanLookControlSubDescriptor>();
    picture.addGenericSubDescriptor(look);
    look->setNumberOfLUTs(static_cast<std::uint8_t>(luts.size()));
    for (std::size_t i = 0; i < luts.size(); ++i) (*look).*lutProperties[i].member = MXFDataStream{std::move(luts[i])};
    lastSets_.push_back(look->getInstanceUID());
  }

  // `framework` must have been through `plan_.identify` already, as its instance UID is noted
  // here.
  void addXML(TextBasedDMFramework& framework) {
    const auto text = plan_.create<UTF8TextBasedSet>();
    framework.setTextBasedObject(text);
    const auto schemeByte = static_cast<std::uint8_t>(record_.getXMLMetadataSchemeByte());
    // The key is the common scheme key with a single byte replaced by the one from the record.
    text->setTextBasedMetadataPayloadSchemeID(NRTDMSchemeKey.key.with(nrtDMSchemeByteIndex, schemeByte));
    text->setTextMIMEMediaType(L"text/xml");
    text->setTextLanguageCode(L"und");
    (*text).*UTF8TextBasedSet::utf8TextData.member = std::move(plan_.xml);  // the setter would copy it
    lastSets_.push_back(framework.getInstanceUID());
    lastSets_.push_back(text->getInstanceUID());
  }

  // Must stay declared before `record_`, which is initialised from it.
  ModelPlan plan_;
  const QormMasterMetadata& record_;
  std::vector<MXFUID> lastSets_;  ///< Those that are to be coded at the end of the header metadata.
};

}  // namespace

// Refuses null metadata, but takes a null generator and then uses the default one.
std::shared_ptr<Preface> createQormMetadataModel(const std::shared_ptr<const QormMasterMetadata>& metadata,
                                                 const std::shared_ptr<MXFUIDGenerator>& generator,
                                                 const QormMetadataModelOptions& options) {
  util::assert_true(metadata, "metadata is present");
  // A local of this function rather than a temporary, so that it outlives the builder that draws
  // UIDs from it.
  QormDefaultUIDGenerator randomUIDs;
  return ModelBuilder(ModelPlan(*metadata, generator ? *generator : randomUIDs, options)).build();
}

}  // namespace qorm
