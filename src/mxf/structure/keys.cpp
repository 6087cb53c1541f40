/*
 * Recognises partition pack keys and classifies them by kind and status. The kind and closed
 * queries read their byte through a helper that first asserts a valid partition key, so a foreign
 * key fails there and does not answer false.
 */
#include <qorm/mxf/structure/keys.hpp>

namespace qorm {
namespace {

// The mask is zero at indexes 7, 13 and 14. `isPartitionPackKey` limits version, kind and status
// with checks of its own.
constexpr MaskedKLVKey partitionPackKeys{MXFStandardKeys::openIncompleteHeaderPartition,
                                         "FF.FF.FF.FF.FF.FF.FF.00.FF.FF.FF.FF.FF.00.00.FF"_ul};

// Counts on from 2, so body is 3 and footer 4; the range check below relies on these values being
// adjacent.
enum Kind : std::uint8_t { header = 2, body, footer };

constexpr std::size_t statusByte = 14;
enum Status : std::uint8_t { openIncomplete = 1, closedIncomplete, openComplete, closedComplete };

std::uint8_t partitionKeyByte(const KLVKey& key, std::size_t index) {
  util::assert_true(isPartitionPackKey(key), "valid partition key");
  return key[index];
}

}  // namespace

bool isPartitionPackKey(const KLVKey& key) {
  return partitionPackKeys.matches(key) && key[KLVKey::versionByte] != 0 && key[partitionKindByte] >= header &&
         key[partitionKindByte] <= footer && key[statusByte] >= openIncomplete && key[statusByte] <= closedComplete;
}

bool isHeaderPartitionKey(const KLVKey& key) { return partitionKeyByte(key, partitionKindByte) == header; }

bool isBodyPartitionKey(const KLVKey& key) { return partitionKeyByte(key, partitionKindByte) == body; }

bool isFooterPartitionKey(const KLVKey& key) { return partitionKeyByte(key, partitionKindByte) == footer; }

bool isClosedPartitionKey(const KLVKey& key) {
  const auto status = partitionKeyByte(key, statusByte);
  // Statuses 2 and 4 are closed, whether complete or not; 1 and 3 are open.
  return status == closedIncomplete || status == closedComplete;
}

}  // namespace qorm
