// One-dimensional arrays of one-byte elements. The element type is kept in the four bytes before
// the descriptor (FADF_HAVEVARTYPE), as the standard layout does.

#include "platform/com/ComApi.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Each array lives in two heap blocks made by CreateVector: one holds a 16-byte prefix followed by
// the descriptor, the other holds the elements. Callers get a pointer to the descriptor, and Block
// steps back over the prefix to find the stored type or the address to free. Element reads and
// writes go through ElementOffset for the bounds check. The lock and access calls share the cLocks
// count, and SafeArrayDestroy refuses to free anything while it is above zero.
constexpr std::size_t kPrefix = 16; // keeps the descriptor aligned; the vartype sits in its last 4 bytes

bool IsByteType(VARTYPE vt) { return vt == VT_UI1 || vt == VT_I1; }

// Returns null for an unsupported type, an index range that is too high or a failed allocation,
// and the caller cannot tell which. With lower bound 2147483647, one element is accepted because
// the highest index is INT32_MAX, but two are refused.
SAFEARRAY* CreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    if (!IsByteType(vt))
        return nullptr;
    // The highest index must stay a LONG.
    if (cElements > 0 && static_cast<int64_t>(lLbound) + cElements - 1 > INT32_MAX)
        return nullptr;
    auto* block = static_cast<char*>(std::calloc(1, kPrefix + sizeof(SAFEARRAY)));
    if (!block)
        return nullptr;
    void* data = nullptr;
    // An empty array keeps a null pvData. ElementOffset then rejects every index, so the element
    // calls never touch it.
    if (cElements > 0) {
        data = std::calloc(cElements, 1);
        if (!data) {
            std::free(block);
            return nullptr;
        }
    }
    uint32_t storedType = vt;
    // The type lands in bytes 12 to 15 of the block (16 - 4 = 12), directly before the descriptor;
    // SafeArrayGetVartype reads the same place.
    std::memcpy(block + kPrefix - sizeof(uint32_t), &storedType, sizeof(uint32_t));
    auto* psa = reinterpret_cast<SAFEARRAY*>(block + kPrefix);
    psa->cDims = 1;
    psa->fFeatures = FADF_HAVEVARTYPE;
    psa->cbElements = 1;
    psa->cLocks = 0;
    psa->pvData = data;
    psa->rgsabound[0].cElements = cElements;
    psa->rgsabound[0].lLbound = lLbound;
    return psa;
}

char* Block(SAFEARRAY* psa) { return reinterpret_cast<char*>(psa) - kPrefix; }

// Offset of the element at index, or -1 when the index is outside the bounds.
int64_t ElementOffset(SAFEARRAY* psa, LONG index)
{
    // Widened before the subtraction so that distant bounds cannot overflow. With lower bound 5
    // and 3 elements, index 7 gives offset 2, while index 8 gives 3 and is refused.
    int64_t offset = static_cast<int64_t>(index) - psa->rgsabound[0].lLbound;
    if (offset < 0 || offset >= psa->rgsabound[0].cElements)
        return -1;
    return offset;
}

} // namespace

extern "C" {

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound)
{
    if (cDims != 1 || !rgsabound)
        return nullptr;
    return CreateVector(vt, rgsabound[0].lLbound, rgsabound[0].cElements);
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    return CreateVector(vt, lLbound, cElements);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    // Null counts as destroyed, so a variant with a null array pointer can still be cleared.
    if (!psa)
        return S_OK;
    if (psa->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    // The elements go first, because pvData is read from the block that the next line frees.
    std::free(psa->pvData);
    std::free(Block(psa));
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

// Reads the prefix without looking at fFeatures, so psa must be an array made by CreateVector.
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt)
{
    if (!psa || !pvt)
        return E_INVALIDARG;
    uint32_t storedType;
    std::memcpy(&storedType, Block(psa) + kPrefix - sizeof(uint32_t), sizeof(uint32_t));
    *pvt = static_cast<VARTYPE>(storedType);
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound)
{
    if (!psa || !plLbound)
        return E_INVALIDARG;
    if (nDim != 1)
        return DISP_E_BADINDEX;
    *plLbound = psa->rgsabound[0].lLbound;
    return S_OK;
}

// An empty array reports one less than its lower bound: lower bound 0 with no elements gives -1.
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound)
{
    if (!psa || !plUbound)
        return E_INVALIDARG;
    if (nDim != 1)
        return DISP_E_BADINDEX;
    *plUbound = static_cast<LONG>(static_cast<int64_t>(psa->rgsabound[0].lLbound) + psa->rgsabound[0].cElements - 1);
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    ++psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    // An unmatched unlock is reported instead of taking the count below zero.
    if (psa->cLocks == 0)
        return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (!psa || !ppvData)
        return E_INVALIDARG;
    // Access counts as a lock, so each successful call needs one SafeArrayUnaccessData before the
    // array can be destroyed.
    ++psa->cLocks;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    if (!psa || !rgIndices || !pv)
        return E_INVALIDARG;
    int64_t offset = ElementOffset(psa, rgIndices[0]);
    if (offset < 0)
        return DISP_E_BADINDEX;
    std::memcpy(pv, static_cast<char*>(psa->pvData) + offset, psa->cbElements);
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    if (!psa || !rgIndices || !pv)
        return E_INVALIDARG;
    int64_t offset = ElementOffset(psa, rgIndices[0]);
    if (offset < 0)
        return DISP_E_BADINDEX;
    std::memcpy(static_cast<char*>(psa->pvData) + offset, pv, psa->cbElements);
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut)
{
    if (!ppsaOut)
        return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (!psa)
        return S_OK;
    VARTYPE vt = VT_UI1;
    // Cannot fail here, as both pointers are non-null, so the initial VT_UI1 is always
    // overwritten.
    SafeArrayGetVartype(psa, &vt);
    // The copy starts with no locks, whatever count the source holds.
    SAFEARRAY* copy = CreateVector(vt, psa->rgsabound[0].lLbound, psa->rgsabound[0].cElements);
    if (!copy)
        return E_OUTOFMEMORY;
    if (psa->rgsabound[0].cElements > 0)
        std::memcpy(copy->pvData, psa->pvData, psa->rgsabound[0].cElements);
    *ppsaOut = copy;
    return S_OK;
}

} // extern "C"
