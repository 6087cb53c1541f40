#pragma once

// Each function fires all events of one element. None announces the BER form: the caller has sent `berForm` before.

#include <cstdint>
#include <span>
#include <utility>

#include "klv/coding.hpp"

namespace qorm {

/// A local tag and its value.
using KLVLocalItem = std::pair<std::uint32_t, util::Bytes>;

namespace klvutil {

void emit_individual_item(KLVHandler& handler, const KLVKey& key, const char* data, std::uint64_t size);
void emit_fixed_length_pack(KLVHandler& handler, const KLVKey& key, util::ByteSpan bytes);
void emit_local_set(KLVHandler& handler, const KLVKey& key, std::span<const KLVLocalItem> items, std::uint8_t berForm);
void emit_variable_length_pack(KLVHandler& handler, const KLVKey& key, std::span<const util::Bytes> items,
                               std::uint8_t berForm);

/// Fires one item of a local set that the caller has started.
void emit_local_item(KLVHandler& handler, std::uint32_t tag, util::ByteSpan bytes);

/// The bytes of tag and length in front of each value of a local set with `key`.
std::uint64_t local_item_overhead(const KLVKey& key, std::uint8_t berForm);

}  // namespace klvutil
}  // namespace qorm
