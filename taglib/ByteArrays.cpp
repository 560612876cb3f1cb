/*
 * Copies bytes between SAFEARRAYs and vectors. Read copies the elements out while the array data
 * is locked; Replace fills a new zero-based array before it gives up the old one. A failed lock or
 * allocation leaves as a run-time error raised through ErrConsts.
 */
#include "taglib/ByteArrays.h"

#include "taglib/ErrConsts.h"

#include <cstring>

namespace ByteArrays {

int32_t HighestIndex(SAFEARRAY* array)
{
    LONG upper = -1;
    if (!array || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return -1;
    return upper;
}

std::vector<uint8_t> Read(SAFEARRAY* array, std::u16string_view source)
{
    int32_t last = HighestIndex(array);
    if (last < 0)
        return {};
    LONG lower = 0;
    SafeArrayGetLBound(array, 1, &lower);
    if (lower > 0)
        ErrConsts::RaiseRuntime(ErrConsts::ErrSubscript, source);
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        ErrConsts::RaiseRuntime(ErrConsts::ErrArrayLocked, source);
    // data points at the element with index lower, so stepping by -lower reaches index 0: bounds
    // -2 to 3 skip two bytes and copy four.
    const auto* bytes = static_cast<const uint8_t*>(data) + (0 - lower);
    std::vector<uint8_t> out(bytes, bytes + last + 1);
    SafeArrayUnaccessData(array);
    return out;
}

void Replace(SAFEARRAY** slot, std::span<const uint8_t> bytes, std::u16string_view source)
{
    SAFEARRAY* fresh = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!fresh)
        ErrConsts::RaiseRuntime(ErrConsts::ErrOutOfMemory, source);
    if (!bytes.empty())
        std::memcpy(fresh->pvData, bytes.data(), bytes.size());
    // A locked array refuses to be destroyed; the new one is then freed and *slot keeps the old
    // one.
    if (*slot && FAILED(SafeArrayDestroy(*slot))) {
        SafeArrayDestroy(fresh);
        ErrConsts::RaiseRuntime(ErrConsts::ErrArrayLocked, source);
    }
    *slot = fresh;
}

} // namespace ByteArrays
