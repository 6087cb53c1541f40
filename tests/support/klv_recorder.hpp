/*
 * Turns KLV callbacks into text lines, stream positions and joined value bytes for a test to
 * compare. The callbacks report through `record`, which extends `events` and `positions` together,
 * so one index means the same event in both. Its result, `wanted`, is the answer of the start
 * callbacks and of `valueChunk`, so a test steers the sender with one field. Expected lines can be
 * built with `line`, which also formats the recorded ones.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qorm/klv/handler.hpp>

namespace qorm::test {

/// Records KLV events as lines of text: the event's name, then its arguments, with keys in dotted form and numbers in
/// decimal. `value` shows only the size: "startLocalItem 15370 16", "value 16", "endStream 0".
class KLVRecorder : public KLVHandler {
 public:
  /// A line as the recorder writes it.
  template <class... Arguments>
  static std::string line(std::string name, const Arguments&... arguments) {
    ((name += " " + text(arguments)), ...);
    return name;
  }

  void setLocator(Locator* locator) override {
    // Stored first, so that the line for this very event already gets its position from the new
    // locator.
    locator_ = locator;
    record("setLocator");
  }
  void startStream(bool accurateLengths) override { record("startStream", accurateLengths); }
  void endStream(bool stopped) override {
    // Recorded before the locator is dropped, so this event still has its position; later ones get
    // -1 until another locator is set.
    record("endStream", stopped);
    locator_ = nullptr;
  }
  void berLengthForm(std::uint8_t form) override { record("berLengthForm", form); }
  bool startIndividualItem(const KLVKey& key, std::uint64_t length) override {
    return record("startIndividualItem", key, length);
  }
  void endIndividualItem(const KLVKey& key) override { record("endIndividualItem", key); }
  bool startLabel(const KLVKey& key) override { return record("startLabel", key); }
  void endLabel(const KLVKey& key) override { record("endLabel", key); }
  bool startUniversalSet(const KLVKey& key, std::uint64_t length) override {
    return record("startUniversalSet", key, length);
  }
  void endUniversalSet(const KLVKey& key) override { record("endUniversalSet", key); }
  bool startLocalSet(const KLVKey& key, std::uint64_t length, KLVTagType tagType, KLVLengthType lengthType) override {
    return record("startLocalSet", key, length, tagType, lengthType);
  }
  void endLocalSet(const KLVKey& key) override { record("endLocalSet", key); }
  bool startLocalItem(std::uint32_t tag, std::uint64_t length) override {
    return record("startLocalItem", tag, length);
  }
  void endLocalItem(std::uint32_t tag) override { record("endLocalItem", tag); }
  bool startFixedLengthPack(const KLVKey& key, std::uint64_t length) override {
    return record("startFixedLengthPack", key, length);
  }
  void endFixedLengthPack(const KLVKey& key) override { record("endFixedLengthPack", key); }
  bool startVariableLengthPack(const KLVKey& key, std::uint64_t length, KLVLengthType lengthType) override {
    return record("startVariableLengthPack", key, length, lengthType);
  }
  void endVariableLengthPack(const KLVKey& key) override { record("endVariableLengthPack", key); }
  bool startVariableLengthItem(std::uint64_t length) override { return record("startVariableLengthItem", length); }
  void endVariableLengthItem() override { record("endVariableLengthItem"); }
  bool startWrapper(const KLVKey& key, std::uint64_t length, bool simple) override {
    return record("startWrapper", key, length, simple);
  }
  void endWrapper(const KLVKey& key) override { record("endWrapper", key); }
  bool valueChunk(std::uint64_t length, std::uint64_t& offset, std::uint64_t& size, char*&) override {
    return record("valueChunk", length, offset, size);
  }
  void value(const char* data, std::uint64_t size) override {
    record("value", size);
    // Chunks are joined without a mark between them, and the sizes in `events` tell them apart:
    // after "value 16" and "value 4", the second chunk is `values.substr(16, 4)`.
    values.append(data, size);
  }

  // Read at each event, so it may change in mid-stream; a refused event is recorded all the same.
  bool wanted = true;  ///< The answer to every start event and to `valueChunk`.
  std::vector<std::string> events;
  std::vector<std::int64_t> positions;  ///< One for each event; -1 without a locator.
  std::string values;                   ///< The bytes of all values.

 private:
  static std::string text(const KLVKey& key) { return toString(key); }
  // The cast lets enumerators through as well, and a flag reads as 1 or 0. Keys take the overload
  // above, since a plain function wins over a template on an equal match.
  static std::string text(auto number) { return std::to_string(static_cast<std::uint64_t>(number)); }

  template <class... Arguments>
  bool record(const char* name, const Arguments&... arguments) {
    events.push_back(line(name, arguments...));
    positions.push_back(locator_ ? std::streamoff(locator_->getPosition()) : -1);
    return wanted;
  }

  Locator* locator_ = nullptr;
};

}  // namespace qorm::test
