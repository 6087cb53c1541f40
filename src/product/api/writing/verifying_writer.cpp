/*
 * Lets a caller choose, while writing, whether coded KLV items go straight to the core writer's
 * KLV handler or through a verifier in front of it. The constructor puts a switch in the place of
 * that handler, so the core writer's output passes the switch first. Metadata events take a filter
 * on their way to the coder, which can bracket the header metadata as one group at the verifier.
 */
#include <istream>
#include <utility>

#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/product/api/writer.hpp>

#include "klv/verifying_handler.hpp"
#include "product/api/writing/writer.hpp"
#include "product/api/xml_metadata_key.hpp"
#include "product/driver/metadata_handler_filter.hpp"

namespace qorm {
namespace {

/// Has a header metadata verified as one group, unless it is to be verified element by element. As the group's handler
/// it accepts what header metadata may hold.
class MetadataGroupFilter final : public QormMetadataFilter, private DullKLVHandler {
 public:
  MetadataGroupFilter(QormMetadataHandler& next, VerifyingKLVHandler& verifier)
      : QormMetadataFilter(next), verifier_(verifier) {}

  void setVerifyMetadata(bool verifyMetadata) { verifyMetadata_ = verifyMetadata; }

  // The event goes on first, so what the next handler writes on it comes before the group. The
  // choice is latched in inGroup_: a call of setVerifyMetadata between start and end cannot
  // unbalance the group calls.
  void startMetadata() override {
    QormMetadataFilter::startMetadata();
    inGroup_ = !verifyMetadata_;
    if (inGroup_) verifier_.startGroup(this);
  }
  // Forwarding first keeps what the coder writes at the end inside the group. The exchange clears
  // the flag, so endGroup() follows only a startGroup().
  void endMetadata() override {
    QormMetadataFilter::endMetadata();
    if (std::exchange(inGroup_, false)) verifier_.endGroup();
  }

 private:
  bool startIndividualItem(const KLVKey& key, std::uint64_t) override {
    return key == KLVFillItemKey || key == XMLMetadataKey;
  }
  bool startLocalSet(const KLVKey& key, std::uint64_t, KLVTagType, KLVLengthType) override {
    return key != MXFStandardKeys::IndexTableSegment::setKey;
  }
  bool startFixedLengthPack(const KLVKey& key, std::uint64_t) override { return key == MXFStandardKeys::primerPack; }

  VerifyingKLVHandler& verifier_;
  bool verifyMetadata_ = true;
  bool inGroup_ = false;
};

/// A coder announces a length form once for many elements, so an output that takes over must be told of it.
class OutputSwitch final : public DullKLVFilter {
 public:
  using DullKLVFilter::DullKLVFilter;

  // With no form announced yet there is nothing to repeat, and the new output waits for the
  // coder's first announcement.
  void switchTo(KLVHandler* output) {
    setHandler(output);
    if (berForm_ != noBERForm) output->berLengthForm(berForm_);
  }

  void berLengthForm(std::uint8_t form) override {
    DullKLVFilter::berLengthForm(form);
    berForm_ = form;
  }

 private:
  std::uint8_t berForm_ = noBERForm;
};

class VerifyingQormWriterImpl final : public QormWriterImpl<VerifyingQormWriter> {
 public:
  // The qualified getMetadataHandler() call fetches the base's coder. The override would return
  // the filter under construction, which would then forward to itself.
  explicit VerifyingQormWriterImpl(const std::shared_ptr<std::iostream>& stream)
      : QormWriterImpl(stream),
        klvWriter_(getMXFWriter().getKLVHandler()),
        verifier_(stream.get(), klvWriter_),
        metadataFilter_(*QormWriterImpl::getMetadataHandler(), verifier_) {
    getMXFWriter().setKLVHandler(&output_);
  }

  QormMetadataHandler* getMetadataHandler() override { return &metadataFilter_; }

  void setVerifying(bool verifying) override { output_.switchTo(verifying ? &verifier_ : klvWriter_); }
  void setVerifyMetadata(bool verifyMetadata) override { metadataFilter_.setVerifyMetadata(verifyMetadata); }

 private:
  // Declared before output_ and verifier_, whose initialisers read it. It keeps the core writer's
  // own handler, which setKLVHandler() replaces in the constructor.
  KLVHandler* klvWriter_;
  OutputSwitch output_{klvWriter_};
  VerifyingKLVHandler verifier_;
  MetadataGroupFilter metadataFilter_;
};

}  // namespace

// The check comes before construction because the base class dereferences the stream in its member
// initialisers.
std::shared_ptr<VerifyingQormWriter> createVerifyingQormWriter(const std::shared_ptr<std::iostream>& stream) {
  util::assert_true(stream, "has stream");
  return std::make_shared<VerifyingQormWriterImpl>(stream);
}

}  // namespace qorm
