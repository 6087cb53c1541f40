/*
 * Sorts the KLV of header metadata into two routes: the value of an XML item is gathered in a
 * buffer, and the rest goes on to the set parser, whose events reach the next handler through the
 * model parser and the XML handler. `capturing_`, decided when an individual item starts, picks
 * the route for its chunks, bytes and end.
 */
#include "product/api/reading/metadata_parser.hpp"

#include <utility>

#include "klv/value_buffer.hpp"
#include "product/api/xml_metadata_key.hpp"

namespace qorm {

void QormMetadataParser::setErrorHandler(ErrorHandler* handler) {
  modelParser_.setErrorHandler(handler);
  metadataParser_.setErrorHandler(handler);
}

void QormMetadataParser::endStream(bool stopped) {
  capturing_ = false;
  // Dropped before the end is forwarded, so that an `endMetadata` caused by it finds nothing to
  // deliver.
  if (stopped) xmlHandler_.pending = false;
  KLVForwarder::endStream(stopped);
}

bool QormMetadataParser::startIndividualItem(const KLVKey& key, std::uint64_t length) {
  capturing_ = key == XMLMetadataKey;
  if (!capturing_) return KLVForwarder::startIndividualItem(key, length);
  // The new item reuses the buffer, so a packet still waiting must go out first.
  xmlHandler_.deliverPending();
  klvutil::begin_value(xmlHandler_.packet, length);
  return true;
}

void QormMetadataParser::endIndividualItem(const KLVKey& key) {
  if (!std::exchange(capturing_, false)) return KLVForwarder::endIndividualItem(key);
  xmlHandler_.pending = true;
}

bool QormMetadataParser::valueChunk(std::uint64_t length, std::uint64_t& offset, std::uint64_t& size, char*& buffer) {
  return capturing_ || KLVForwarder::valueChunk(length, offset, size, buffer);
}

void QormMetadataParser::value(const char* data, std::uint64_t size) {
  capturing_ ? klvutil::append_value(xmlHandler_.packet, data, size) : KLVForwarder::value(data, size);
}

void QormMetadataParser::XMLMetadataHandler::endMetadata() {
  deliverPending();
  QormMetadataFilter::endMetadata();
}

void QormMetadataParser::XMLMetadataHandler::deliverPending() {
  // The flag falls before the call, so a packet whose handler throws is not delivered twice.
  if (std::exchange(pending, false)) xmlMetadata(packet.empty() ? nullptr : packet.data(), packet.size());
}

}  // namespace qorm
