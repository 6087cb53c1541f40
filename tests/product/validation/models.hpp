/*
 * Builds a metadata model from a record, sends it through the metadata validator and returns what
 * was reported. `expectFindings` drives this: it builds one `Model` that must draw nothing, then a
 * fresh one per `Change`, whose function edits the sets before `findingsOf` validates them. A
 * `Model` carries its mode along, because the mode decides both which tracks it is given and how
 * it is validated. The small helpers at the end spell the report texts that the tables compare
 * against.
 */
#pragma once

// Clean models, and tables whose rows change one thing in a model and name the findings that this must draw.

#include <qorm/mxf/descriptors/avc_video.hpp>
#include <qorm/mxf/descriptors/hevc_video.hpp>
#include <qorm/mxf/descriptors/mpeg_video.hpp>
#include <qorm/mxf/descriptors/pcm_audio.hpp>
#include <qorm/product/metadata/metadata_model.hpp>

#include "mxf/metadata/elements.hpp"
#include "product/validation/metadata_validator.hpp"
#include "support/metadata_recorder.hpp"
#include "support/model_recorder.hpp"
#include "support/records.hpp"
#include "validating.hpp"

namespace qorm::test {

using Record = std::shared_ptr<QormDefaultMetadata>;

/// A model with short ways to its sets.
struct Model {
  /// For the delivery modes it gets the descriptive metadata tracks and the track numbers that they ask for.
  explicit Model(const Record& record, Mode validationMode = Mode::STANDARD)
      : mode(validationMode), preface(createQormMetadataModel(record, nullptr, {})) {
    if (!isDeliveryMode(mode)) return;
    const std::size_t firstDMTrack = source().getTrackCount();
    for (std::uint32_t i = 0; i < material().getTrackCount(); ++i) {
      // With four source tracks in AS11, material tracks 2 and 3 get the numbers 1 and 2 and the
      // others get 0. In the other delivery modes they all get 0.
      material().getTrackAt(i)->setTrackNumber(mode == Mode::AS11 && i >= 2 && i < firstDMTrack ? i - 1 : 0);
    }
    // The target is counted from the source package, so tracks that the material package already
    // has beyond those are topped up rather than doubled. With four source tracks it ends with at
    // least seven in AS11 and six otherwise.
    while (material().getTrackCount() < firstDMTrack + (mode == Mode::AS11 ? 3 : 2)) {
      const auto track = StaticTrack::create();
      track->setTrackNumber(0);
      track->setSegment(Sequence::create());
      track->getSegment()->setDataDefinition(MXFStandardKeys::descriptiveDataDefinition);
      material().addTrack(track);
    }
  }

  ContentStorage& storage() const { return *preface->getContentStorage(); }
  EssenceContainerData& containerData() const { return *storage().getEssenceContainerDataAt(0); }
  MaterialPackage& material() const { return *firstOf<MaterialPackage>(storage(), ContentStorage::packages); }
  SourcePackage& source() const { return *firstOf<SourcePackage>(storage(), ContentStorage::packages); }
  // Throws std::bad_cast if the source package has another kind of descriptor, so this suits just
  // the records that yield a multiple one.
  MultipleDescriptor& multiple() const { return dynamic_cast<MultipleDescriptor&>(*source().getDescriptor()); }

  template <class T = CDCIPictureDescriptor>
  T& picture() const {
    return *findDescriptor<T>(*preface);
  }
  template <class T>
  T& sub() const {
    return *firstOf<T>(picture<PictureDescriptor>(), GenericDescriptor::genericSubDescriptors);
  }
  template <class T = SoundDescriptor>
  T& sound(std::size_t index = 0) const {
    return *elementsOf<T>(multiple(), MultipleDescriptor::subDescriptors).at(index);
  }

  // Of the material package.
  template <class T = TimelineTrack>
  T& track(std::size_t index) const {
    return dynamic_cast<T&>(*material().getTrackAt(index));
  }
  Sequence& sequence(std::size_t index) const { return dynamic_cast<Sequence&>(*track<Track>(index).getSegment()); }
  template <class T = SourceClip>
  T& component(std::size_t index) const {
    return dynamic_cast<T&>(*sequence(index).getComponentAt(0));
  }

  Mode mode;
  std::shared_ptr<Preface> preface;
};

struct MetadataValidation : Validation {
  explicit MetadataValidation(Mode validationMode = Mode::STANDARD) : Validation(validationMode) {
    // This is the recorder that the cross validator reports to as well, so the findings of both
    // land in one list, in the order in which they are made.
    validator.setErrorHandler(errors.get());
  }

  MetadataRecorder client;
  QormMetadataValidator validator{client, cross, mode};
};

inline Reports findingsOf(const Model& model) {
  MetadataValidation validation(model.mode);
  validation.validator.model({model.preface});
  // Whatever it reports, the validator must also hand the model on to its client.
  EXPECT_EQ(validation.client.kept.models.back(), MXFMetadataModel{model.preface});
  return validation.take();
}

struct Change {
  // A plain function pointer, so a lambda in a row cannot capture and has to reach everything
  // through the model.
  void (*apply)(Model&);
  Reports findings;
};

/// The model of `record` must be clean, and each change on its own must draw exactly its findings.
inline void expectFindings(const Record& record, Mode mode, std::initializer_list<Change> changes) {
  EXPECT_EQ(findingsOf(Model(record, mode)), Reports{});
  for (const auto& change : changes) {
    // Rebuilt for each row, so that the edits to one model's sets are not made on top of those of
    // the row before.
    Model model(record, mode);
    change.apply(model);
    EXPECT_EQ(findingsOf(model), change.findings) << "row " << &change - changes.begin();
  }
}

inline void expectFindings(const Record& record, std::initializer_list<Change> changes) {
  expectFindings(record, Mode::STANDARD, changes);
}

// The words of the findings.
inline std::string missing(const std::string& path) { return "error: missing " + path; }
// `missing` and `absent` share their words and differ in severity, as `wrong` and `odd` do: a
// table that picks the wrong one of a pair fails on the prefix alone.
inline std::string absent(const std::string& path) { return "warning: missing " + path; }
inline std::string wrong(const std::string& path) { return "error: unexpected " + path + " value"; }
inline std::string odd(const std::string& path) { return "warning: unexpected " + path + " value"; }
inline std::string miscounted(const std::string& path) { return "warning: unexpected " + path + " count"; }
inline std::string unwanted(const std::string& path) { return "warning: unexpected " + path; }

}  // namespace qorm::test
