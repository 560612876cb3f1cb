// VARIANT lifetime and the conversions automation calls need.

#include "platform/com/ComApi.h"

#include <cstring>
#include <string>

namespace {

// Clears, copies, dereferences and converts VARIANT values. The public copy and conversion calls
// build the new value in a local variant, clear the destination and only then assign, so a failure
// leaves the destination as it was. CopyValue and Convert produce values that own their string,
// array or interface reference, while Dereference produces a borrowed one that must not be
// cleared. Numeric conversions pass through one 64-bit integer from NumberOf, and Convert checks
// it against the target's range.
bool IsArrayType(VARTYPE vt) { return (vt & VT_ARRAY) != 0; }

// Releases what the variant owns but leaves its fields unchanged, so the caller must overwrite or
// reinitialise it before it is used again. A by-reference variant owns nothing and is left alone.
HRESULT ClearValue(VARIANT* v)
{
    if (v->vt & VT_BYREF)
        return S_OK;
    // VT_ARRAY is a flag combined with the element type, so it has to be tested before the switch
    // on exact types.
    if (IsArrayType(v->vt))
        return SafeArrayDestroy(v->parray);
    switch (v->vt) {
    case VT_BSTR:
        SysFreeString(v->bstrVal);
        break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
        if (v->punkVal)
            v->punkVal->Release();
        break;
    case VT_RECORD:
        return DISP_E_BADVARTYPE;
    default:
        break; // plain values
    }
    return S_OK;
}

// Does not release what dest held before, so dest must own nothing on entry. On failure dest is
// not written.
HRESULT CopyValue(VARIANT* dest, const VARIANT* src)
{
    // The bitwise copy is already complete for plain and by-reference values. For the others it
    // still shares the source's pointer until the branches below duplicate the data or add a
    // reference.
    VARIANT copy = *src;
    if (!(src->vt & VT_BYREF)) {
        if (IsArrayType(src->vt)) {
            HRESULT hr = SafeArrayCopy(src->parray, &copy.parray);
            if (FAILED(hr))
                return hr;
        } else if (src->vt == VT_BSTR) {
            if (src->bstrVal) {
                // Copies by byte length, so embedded null characters and an odd number of bytes
                // are kept.
                copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(src->bstrVal),
                                                     SysStringByteLen(src->bstrVal));
                if (!copy.bstrVal)
                    return E_OUTOFMEMORY;
            }
        } else if (src->vt == VT_UNKNOWN || src->vt == VT_DISPATCH) {
            if (src->punkVal)
                src->punkVal->AddRef();
        } else if (src->vt == VT_RECORD) {
            return DISP_E_BADVARTYPE;
        }
    }
    *dest = copy;
    return S_OK;
}

// The value a VT_BYREF variant points to, as a variant of the pointed-to type (not owning).
HRESULT Dereference(const VARIANT* src, VARIANT& out)
{
    // A variant that is not a reference is passed through bitwise, so callers need not tell the
    // two cases apart. Either way out shares its pointers with the source.
    if (!(src->vt & VT_BYREF)) {
        out = *src;
        return S_OK;
    }
    if (!src->byref)
        return E_INVALIDARG;
    // Removing the flag leaves the type of the target: VT_BYREF | VT_I4 becomes VT_I4, and the
    // value is read through plVal.
    VARTYPE vt = src->vt & ~VT_BYREF;
    if (vt == VT_VARIANT) {
        if (src->pvarVal->vt & VT_BYREF)
            return E_INVALIDARG; // a reference to a reference is not allowed
        out = *src->pvarVal;
        return S_OK;
    }
    VariantInit(&out);
    out.vt = vt;
    if (IsArrayType(vt)) {
        out.parray = *src->pparray;
        return S_OK;
    }
    switch (vt) {
    case VT_I2:
        out.iVal = *src->piVal;
        break;
    case VT_I4:
        out.lVal = *src->plVal;
        break;
    case VT_UI1:
        out.bVal = *src->pbVal;
        break;
    case VT_BOOL:
        out.boolVal = *src->pboolVal;
        break;
    case VT_ERROR:
        out.scode = *src->pscode;
        break;
    case VT_BSTR:
        out.bstrVal = *src->pbstrVal;
        break;
    case VT_UNKNOWN:
        out.punkVal = *src->ppunkVal;
        break;
    case VT_DISPATCH:
        out.pdispVal = *src->ppdispVal;
        break;
    default:
        return DISP_E_BADVARTYPE;
    }
    return S_OK;
}

// Widens byte by byte, which is right only for ASCII. Its one caller passes the digits and minus
// sign from std::to_string.
std::u16string AsciiToU16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Folds only A to Z, independent of the locale.
bool EqualsNoCase(std::u16string_view a, const char* b)
{
    std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        char16_t c = a[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        char d = b[i];
        if (d >= 'A' && d <= 'Z')
            d = static_cast<char>(d - 'A' + 'a');
        if (c != static_cast<char16_t>(d))
            return false;
    }
    return true;
}

// A whole number from text: optional blanks, an optional sign, decimal digits, optional blanks.
HRESULT NumberFromText(BSTR s, int64_t& value)
{
    std::u16string_view t = s ? std::u16string_view(s, SysStringLen(s)) : std::u16string_view();
    while (!t.empty() && (t.front() == u' ' || t.front() == u'\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == u' ' || t.back() == u'\t'))
        t.remove_suffix(1);
    bool negative = false;
    if (!t.empty() && (t.front() == u'-' || t.front() == u'+')) {
        negative = t.front() == u'-';
        t.remove_prefix(1);
    }
    // Catches empty or blank text and a sign with nothing after it. A null string gets here too,
    // as empty text.
    if (t.empty())
        return DISP_E_TYPEMISMATCH;
    int64_t v = 0;
    for (char16_t c : t) {
        if (c < u'0' || c > u'9')
            return DISP_E_TYPEMISMATCH;
        v = v * 10 + (c - u'0');
        // Checked after every digit, so the next multiplication by ten stays far inside 64 bits.
        // The limit of 2^40 lies above every target range, so no usable number is lost. A long run
        // of digits reports overflow even if a bad character follows.
        if (v > (int64_t{1} << 40))
            return DISP_E_OVERFLOW;
    }
    value = negative ? -v : v;
    return S_OK;
}

// The source as a whole number (booleans are -1 and 0).
HRESULT NumberOf(const VARIANT& src, int64_t& value, bool forBoolean)
{
    switch (src.vt) {
    case VT_EMPTY:
        value = 0;
        return S_OK;
    case VT_I2:
        value = src.iVal;
        return S_OK;
    case VT_I4:
        value = src.lVal;
        return S_OK;
    case VT_UI1:
        value = src.bVal;
        return S_OK;
    case VT_BOOL:
        value = src.boolVal ? -1 : 0;
        return S_OK;
    case VT_BSTR:
        // The words count only when the target is a boolean, and they are compared untrimmed:
        // "TRUE" matches, but " true" goes on to NumberFromText and is a type mismatch. Texts such
        // as "0" or "5" also go on to be read as numbers.
        if (forBoolean) {
            std::u16string_view t = src.bstrVal ? std::u16string_view(src.bstrVal, SysStringLen(src.bstrVal))
                                                : std::u16string_view();
            if (EqualsNoCase(t, "true")) {
                value = -1;
                return S_OK;
            }
            if (EqualsNoCase(t, "false")) {
                value = 0;
                return S_OK;
            }
        }
        return NumberFromText(src.bstrVal, value);
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT Convert(const VARIANT& src, VARIANT& out, USHORT wFlags, VARTYPE vt)
{
    VariantInit(&out);
    // Has to come before the refusals below, so that nulls, errors and arrays can still be copied
    // to their own type. A real copy is needed because src is only borrowed.
    if (src.vt == vt)
        return CopyValue(&out, &src);
    if (src.vt == VT_NULL)
        return DISP_E_TYPEMISMATCH;
    if (IsArrayType(vt) || IsArrayType(src.vt) || src.vt == VT_ERROR || vt == VT_ERROR)
        return DISP_E_TYPEMISMATCH;
    int64_t n = 0;
    switch (vt) {
    case VT_EMPTY:
        return S_OK;
    case VT_NULL:
        out.vt = VT_NULL;
        return S_OK;
    case VT_I2:
    case VT_I4:
    case VT_UI1:
    case VT_BOOL: {
        HRESULT hr = NumberOf(src, n, vt == VT_BOOL);
        if (FAILED(hr))
            return hr;
        // Set before the range checks, which is harmless: a numeric variant owns nothing, so the
        // caller's cleanup after an overflow has nothing to release. As an example, 40000
        // overflows VT_I2 but fits VT_I4.
        out.vt = vt;
        if (vt == VT_BOOL) {
            out.boolVal = n ? VARIANT_TRUE : VARIANT_FALSE;
        } else if (vt == VT_I2) {
            if (n < INT16_MIN || n > INT16_MAX)
                return DISP_E_OVERFLOW;
            out.iVal = static_cast<int16_t>(n);
        } else if (vt == VT_I4) {
            if (n < INT32_MIN || n > INT32_MAX)
                return DISP_E_OVERFLOW;
            out.lVal = static_cast<int32_t>(n);
        } else {
            if (n < 0 || n > 255)
                return DISP_E_OVERFLOW;
            out.bVal = static_cast<uint8_t>(n);
        }
        return S_OK;
    }
    case VT_BSTR: {
        std::u16string text;
        // With VARIANT_ALPHABOOL a true value becomes "True"; without it the value goes through
        // NumberOf and becomes "-1". An empty source skips both branches and gives a zero-length
        // string.
        if (src.vt == VT_BOOL && (wFlags & VARIANT_ALPHABOOL)) {
            text = src.boolVal ? u"True" : u"False";
        } else if (src.vt != VT_EMPTY) {
            HRESULT hr = NumberOf(src, n, false);
            if (FAILED(hr))
                return hr;
            text = AsciiToU16(std::to_string(n));
        }
        out.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!out.bstrVal)
            return E_OUTOFMEMORY;
        // Set only once the string exists, so after a failed allocation out is still VT_EMPTY.
        out.vt = VT_BSTR;
        return S_OK;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
        if ((src.vt != VT_UNKNOWN && src.vt != VT_DISPATCH) || !src.punkVal)
            return DISP_E_TYPEMISMATCH;
        void* p = nullptr;
        // QueryInterface hands back a pointer that already carries its own reference, so out owns
        // it without an AddRef and the source keeps its own.
        if (FAILED(src.punkVal->QueryInterface(vt == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch, &p)))
            return DISP_E_TYPEMISMATCH;
        out.vt = vt;
        out.punkVal = static_cast<IUnknown*>(p);
        return S_OK;
    }
    default:
        return DISP_E_BADVARTYPE;
    }
}

} // namespace

extern "C" {

// Releases nothing. Use it on raw storage or after ClearValue, since calling it on a variant that
// owns a value would leak that value.
void VariantInit(VARIANT* pvarg)
{
    if (!pvarg)
        return;
    std::memset(pvarg, 0, sizeof(VARIANT));
    pvarg->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* pvarg)
{
    if (!pvarg)
        return E_INVALIDARG;
    // Can fail for a locked array or a VT_RECORD. The variant then keeps its type and value.
    HRESULT hr = ClearValue(pvarg);
    if (FAILED(hr))
        return hr;
    VariantInit(pvarg);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc)
{
    if (!pvargDest || !pvargSrc)
        return E_INVALIDARG;
    if (pvargDest == pvargSrc)
        return S_OK;
    VARIANT copy;
    HRESULT hr = CopyValue(&copy, pvargSrc);
    if (FAILED(hr))
        return hr;
    hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        // The destination could not be cleared, so the finished copy is released here instead of
        // being leaked.
        ClearValue(&copy);
        return hr;
    }
    *pvargDest = copy;
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANT* pvargSrc)
{
    if (!pvarDest || !pvargSrc)
        return E_INVALIDARG;
    VARIANT plain;
    HRESULT hr = Dereference(pvargSrc, plain);
    if (FAILED(hr))
        return hr;
    VARIANT copy;
    // plain only borrows the source's value, so it is never cleared. The separate copy keeps the
    // result valid even if clearing the destination frees what the source refers to.
    hr = CopyValue(&copy, &plain);
    if (FAILED(hr))
        return hr;
    hr = VariantClear(pvarDest);
    if (FAILED(hr)) {
        ClearValue(&copy);
        return hr;
    }
    *pvarDest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt)
{
    if (!pvargDest || !pvarSrc)
        return E_INVALIDARG;
    // The result holds its own value and has nothing to point at, so a by-reference target type is
    // refused.
    if (vt & VT_BYREF)
        return DISP_E_BADVARTYPE;
    VARIANT plain;
    HRESULT hr = Dereference(pvarSrc, plain);
    if (FAILED(hr))
        return hr;
    VARIANT converted;
    hr = Convert(plain, converted, wFlags, vt);
    if (FAILED(hr)) {
        // Convert initialises its output before anything can fail, so this is valid on every error
        // path.
        ClearValue(&converted);
        return hr;
    }
    // The destination may be the source itself: clear it only once the new value exists.
    hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        ClearValue(&converted);
        return hr;
    }
    *pvargDest = converted;
    return S_OK;
}

} // extern "C"
