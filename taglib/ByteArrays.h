#pragma once
// Byte arrays across the interface (SAFEARRAY of VT_UI1) and inside the library (vectors).

#include "platform/com/Com.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ByteArrays {

// The highest index of the array; -1 for an empty or missing array.
int32_t HighestIndex(SAFEARRAY* array);
// The elements with the indices 0 to the highest index; subscript error 9 (from source) when the
// array does not hold index 0 but has elements above it.
std::vector<uint8_t> Read(SAFEARRAY* array, std::u16string_view source);
// Puts a new array with the indices 0 to size - 1 in *slot, destroying the array it held.
void Replace(SAFEARRAY** slot, std::span<const uint8_t> bytes, std::u16string_view source);

} // namespace ByteArrays
