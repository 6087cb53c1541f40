/*
 * Routes system items to one of two parsers, chosen by key in `wantsSystem`, which must come
 * before the calls that deliver the item's content. The choice stays in `current_` until the next
 * item. Either parser exists only once its handler is set.
 */
#include <qorm/product/api/system_parser.hpp>

#include "mxf/body/system/km_proxy.hpp"
#include "mxf/body/system/sdticp.hpp"

namespace qorm {
namespace {

// The mask leaves the sixth, eighth and last two bytes of the key out of the comparison.
constexpr MaskedKLVKey KMProxySystemItemKeyPattern{"06.0E.2B.34.02.00.01.00.0D.01.03.01.14.02.00.00"_ul,
                                                   "FF.FF.FF.FF.FF.00.FF.00.FF.FF.FF.FF.FF.FF.00.00"_ul};

}  // namespace

template <class Parser, class Handler>
void QormSystemParser::replace(std::shared_ptr<Parser>& parser, Handler& handler) {
  // A replaced parser must not go on receiving the current item, so further content calls fail in
  // `current()` until `wantsSystem` chooses again.
  if (current_ == parser) current_ = nullptr;
  parser = std::make_shared<Parser>(handler);
  // Gives a late parser the error handler that was set before it existed.
  if (errorHandler_) parser->setErrorHandler(*errorHandler_);
}

// A copy, so that a handler that has its parser replaced does not free it in mid-call.
std::shared_ptr<MXFGCSystemHandler> QormSystemParser::current() const {
  util::assert_true(current_, "current handler is present");
  return current_;
}

bool QormSystemParser::wantsSystem(const KLVKey& key) {
  if (KMProxySystemItemKeyPattern.matches(key)) {
    current_ = kmProxyParser_;
  } else {
    current_ = sdticpParser_;
  }
  // With no parser for the key, the item is declined instead of tripping the check in `current()`.
  return current_ && current()->wantsSystem(key);
}

void QormSystemParser::systemLocalSet(const KLVKey& key, const MXFGCLocalItems& items) {
  current()->systemLocalSet(key, items);
}

void QormSystemParser::systemFixedLengthPack(const KLVKey& key, const util::Bytes& value) {
  current()->systemFixedLengthPack(key, value);
}

void QormSystemParser::systemVariableLengthPack(const KLVKey& key, const std::vector<util::Bytes>& items) {
  current()->systemVariableLengthPack(key, items);
}

void QormSystemParser::setErrorHandler(ErrorHandler& handler) {
  errorHandler_ = &handler;
  if (sdticpParser_) sdticpParser_->setErrorHandler(handler);
  if (kmProxyParser_) kmProxyParser_->setErrorHandler(handler);
}

void QormSystemParser::setSDTICPSystemHandler(MXFSDTICPSystemHandler& handler) { replace(sdticpParser_, handler); }

void QormSystemParser::setKMProxySystemHandler(MXFKMProxySystemHandler& handler) { replace(kmProxyParser_, handler); }

}  // namespace qorm
