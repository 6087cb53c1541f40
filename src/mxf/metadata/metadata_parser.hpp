/*
 * Sits between a source of KLV events and a metadata handler. The base class gathers each local
 * set and calls back through the protected hooks, to ask whether a set is wanted and which label a
 * tag stands for, and to deliver the finished set to `next_`. Since the base looks up tags in
 * `primer_`, that map must be filled before the items of the first set arrive, or their tags count
 * as unknown.
 */
#pragma once

#include <cstdint>
#include <optional>

#include <qorm/mxf/metadata/handler.hpp>

#include "mxf/metadata/primed_set_parser.hpp"

namespace qorm {

/// Lifts the KLV events of one header metadata to a primer and primed sets. It reports an unusual primer or coding of
/// lengths, and goes on.
class MXFMetadataParser : public MXFPrimedSetParser {
 public:
  /// `next` is not owned.
  explicit MXFMetadataParser(MXFMetadataHandler& next) : next_(next) {}

  void startStream(bool accurateLengths) override;
  void endStream(bool stopped) override;
  // A later form replaces one that has not been examined yet.
  void berLengthForm(std::uint8_t form) override { unexaminedForm_ = form; }
  bool startLocalSet(const KLVKey& key, std::uint64_t length, KLVTagType tagType, KLVLengthType lengthType) override;
  void endLocalSet(const KLVKey& key) override;
  bool startLocalItem(std::uint32_t tag, std::uint64_t length) override;
  bool startFixedLengthPack(const KLVKey& key, std::uint64_t length) override;
  void endFixedLengthPack(const KLVKey& key) override;
  void value(const char* data, std::uint64_t size) override;

 protected:
  const MXFPrimerKeyMap& getPrimer() override { return primer_; }
  bool wantsPrimedSet(const KLVKey& setKey) override { return next_.wantsPrimedSet(setKey); }
  void primedSet(const MXFPrimedSet& set) override { next_.primedSet(set); }
  void unknownLocalTag(std::uint16_t tag) override;

 private:
  MXFPrimer decodePrimerPack() const;
  void compareWithStandard(const MXFPrimer& entries) const;
  void buildPrimer(const MXFPrimer& entries);
  void warnOfItemLengthType(const char* type) const;

  MXFMetadataHandler& next_;
  util::Bytes primerPack_;
  MXFPrimerKeyMap primer_;
  std::optional<std::uint8_t> unexaminedForm_;
  std::uint64_t longestItem_ = 0;
  KLVLengthType itemLengthType_ = KLVLengthType::twoBytes;
};

}  // namespace qorm
