/*
 * Builds the handlers that a reader feeds, for file structure, metadata, index and body, and keeps
 * them alive in the chain. Where validation is on, a validator is put in front of the caller's
 * handler and passes events on to it; metadata and system items go through a parser first. A null
 * result means that nobody listens to that part. The validators share the cross-checking state in
 * the caller's `FileValidation`, which must therefore outlive the chain.
 */
#include "product/api/reading/chain.hpp"

#include <utility>

#include <qorm/product/api/default_factory.hpp>

namespace qorm {
namespace {

bool allowsMixedEssence(QormValidationMode::Enum mode) {
  constexpr std::uint32_t tolerantStandardMode = 4;  // It has no name, and no rules of its own.
  return mode == QormValidationMode::AS11 || mode == QormValidationMode::RESTRICTED_AVC || mode == tolerantStandardMode;
}

}  // namespace

ReaderChain::ReaderChain(QormReaderSettings settings, FileValidation* validation, Locating locating)
    : settings_(std::move(settings)),
      mode_(validation ? validation->mode : QormValidationMode::NONE),
      errorHandler_(settings_.errorHandler) {
  // Without an error handler there is nobody to report to: `cross_` stays null, and `validated`
  // then hands out the plain handlers whatever the mode.
  if (!errorHandler_) return;
  if (locating == Locating::sets) {
    locator_ = std::make_shared<QormOverridableLocator>();
    // Wraps the caller's handler together with the locator, so what is built later reports through
    // this wrapper.
    errorHandler_ = std::make_shared<QormOverridableLocator::ErrorHandler>(settings_.errorHandler, locator_);
  }
  if (mode_ != QormValidationMode::NONE) {
    cross_ = &validation->cross;
    cross_->setErrorHandler(errorHandler());
  }
}

ReaderChain::~ReaderChain() {
  // The shared state outlives the chain and must not keep pointing to its error handler.
  if (cross_) cross_->setErrorHandler(nullptr);
}

// Returns the handler itself, possibly null, when there is nothing to validate. Otherwise the
// validator is built in place inside the chain; a second call for the same part replaces it, and
// pointers from the first call are then no longer valid.
template <class Validator, class Handler, class... Arguments>
Handler* ReaderChain::validated(std::optional<Validator>& validator, const std::shared_ptr<Handler>& handler,
                                Arguments... arguments) {
  if (!handler || !cross_) return handler.get();
  validator.emplace(*handler, *cross_, arguments...).setErrorHandler(errorHandler());
  return &*validator;
}

MXFStructureHandler* ReaderChain::structure() {
  return validated(structureValidator_, settings_.structureHandler, mode_);
}

KLVHandler* ReaderChain::metadata() {
  auto* handler = validated(metadataValidator_, settings_.metadataHandler, mode_);
  if (!handler) return nullptr;
  if (metadataValidator_) metadataValidator_->setLocator(locator_);

  // A reference, so that a factory made here stays in the settings while the parser uses it. It
  // gets the chain's error handler; a factory from the caller is left as it came.
  auto& factory = settings_.metadataFactory;
  if (!factory) {
    factory = createQormDefaultMetadataFactory();
    if (errorHandler_) factory->setErrorHandler(errorHandler_);
  }
  metadataParser_.emplace(*handler, *factory).setErrorHandler(errorHandler());
  return &*metadataParser_;
}

MXFIndexHandler* ReaderChain::index() { return validated(indexValidator_, settings_.indexHandler); }

KLVHandler* ReaderChain::body(std::uint64_t firstEditUnit) {
  auto* sdticp = validated(systemValidator_, settings_.sdticpSystemHandler, mode_, firstEditUnit);
  auto* editUnits = settings_.gcStructureHandler.get();
  auto* proxy = settings_.kmProxySystemHandler.get();
  if (!editUnits && !sdticp && !proxy && !settings_.gcEssenceHandler) return nullptr;

  // The validator takes the place of both receivers, and `std::exchange` gives it the previous
  // ones, possibly null, to pass events on to. It therefore sees edit units and proxy items even
  // if the caller listens to neither.
  if (systemValidator_) {
    systemValidator_->setGCStructureHandler(std::exchange(editUnits, &*systemValidator_));
    systemValidator_->setKMProxySystemHandler(std::exchange(proxy, &*systemValidator_));
  }
  if (errorHandler_) systemParser_.setErrorHandler(*errorHandler_);
  if (sdticp) systemParser_.setSDTICPSystemHandler(*sdticp);
  if (proxy) systemParser_.setKMProxySystemHandler(*proxy);

  auto& splitter = splitter_.emplace(settings_.classifier, allowsMixedEssence(mode_));
  splitter.setStructureHandler(editUnits);
  // The system parser is attached only if something receives its results.
  splitter.setSystemHandler(sdticp || proxy ? &systemParser_ : nullptr);
  splitter.setEssenceHandler(settings_.gcEssenceHandler.get());
  splitter.setErrorHandler(errorHandler());
  return &splitter;
}

}  // namespace qorm
