// Automation calls answered from a static interface description.

#include "platform/com/Dispatch.h"

#include <memory>
#include <new>
#include <vector>

namespace com {

namespace {

// Folds only the ASCII letters; other characters must match exactly.
char16_t FoldCase(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool NamesEqual(const char16_t* a, const char16_t* b)
{
    for (; *a && *b; ++a, ++b)
        if (FoldCase(*a) != FoldCase(*b))
            return false;
    // The loop stops at the first NUL of either name, so this is true only when both end together:
    // "Tag" against "Tags" compares NUL with 's' and fails.
    return *a == *b;
}

// A getter, a putter and a method may share one id, so the whole table is scanned and the first of
// each kind is kept. The flags then choose among them.
const MemberDescription* FindMember(const InterfaceDescription& desc, DISPID id, WORD flags, bool& idKnown)
{
    idKnown = false;
    const MemberDescription* method = nullptr;
    const MemberDescription* getter = nullptr;
    const MemberDescription* putter = nullptr;
    for (UINT i = 0; i < desc.memberCount; ++i) {
        const MemberDescription& m = desc.members[i];
        if (m.id != id)
            continue;
        idKnown = true;
        if (m.kind == MemberKind::Method && !method)
            method = &m;
        else if (m.kind == MemberKind::PropertyGet && !getter)
            getter = &m;
        else if (m.kind == MemberKind::PropertyPut && !putter)
            putter = &m;
    }
    // A put never falls back to a getter or method; without a putter the result is null.
    if (flags & DISPATCH_PROPERTYPUT)
        return putter;
    // With both the method and get flags set, a method wins and the getter is the fallback.
    if ((flags & DISPATCH_METHOD) && method)
        return method;
    if (flags & DISPATCH_PROPERTYGET)
        return getter;
    return nullptr;
}

// Automation callers mark an omitted argument with this error value, either directly or one
// reference deep.
bool IsMissing(const VARIANT& v)
{
    const VARIANT* p = &v;
    if (p->vt == (VT_BYREF | VT_VARIANT) && p->pvarVal)
        p = p->pvarVal;
    return p->vt == VT_ERROR && p->scode == DISP_E_PARAMNOTFOUND;
}

// Makes slot point at the value of one parameter: at the caller's own storage when the caller
// passed a reference of the parameter's type to a by-pointer parameter, else at local, which
// receives the argument converted to the parameter's type.
HRESULT PrepareArgument(const ParamDescription& param, VARIANT& arg, VARIANT& local, void*& slot)
{
    if (!param.byValue) {
        if (arg.vt == (VT_BYREF | param.type) && arg.byref) {
            slot = arg.byref;
            return S_OK;
        }
        if (arg.vt == (VT_BYREF | VT_VARIANT) && arg.pvarVal && arg.pvarVal->vt == param.type) {
            // The address of lVal serves for every type, as the union members share it. What the
            // member writes lands in the caller's variant, whose vt already matches.
            slot = &arg.pvarVal->lVal;
            return S_OK;
        }
    }
    // Here the member works on a converted copy, and nothing it writes there goes back to the
    // caller.
    HRESULT hr = VariantChangeType(&local, &arg, 0, param.type);
    // Overflow stays distinct for the caller; other conversion failures are reported as a type
    // mismatch.
    if (FAILED(hr))
        return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
    slot = &local.lVal;
    return S_OK;
}

void SetDefault(const ParamDescription& param, VARIANT& local)
{
    VariantInit(&local);
    local.vt = param.type;
    switch (param.type) {
    case VT_BOOL:
        // A nonzero default becomes -1, the automation form of true.
        local.boolVal = param.defaultValue ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_I2:
        local.iVal = static_cast<int16_t>(param.defaultValue);
        break;
    case VT_I4:
        local.lVal = param.defaultValue;
        break;
    case VT_UI1:
        local.bVal = static_cast<uint8_t>(param.defaultValue);
        break;
    default:
        break; // texts and arrays start empty
    }
}

// GetErrorInfo empties the thread's slot and hands over its reference, hence the Release. The
// strings go to the owner of info. Without an error object only scode is set.
void FillException(EXCEPINFO& info, HRESULT hr)
{
    info = EXCEPINFO{};
    info.scode = hr;
    IErrorInfo* error = nullptr;
    if (GetErrorInfo(0, &error) == S_OK && error) {
        error->GetSource(&info.bstrSource);
        error->GetDescription(&info.bstrDescription);
        error->GetHelpFile(&info.bstrHelpFile);
        error->GetHelpContext(&info.dwHelpContext);
        error->Release();
    }
}

// Clears the local variants however the call ends.
struct LocalArguments {
    explicit LocalArguments(std::size_t n) : values(n)
    {
        for (VARIANT& v : values)
            VariantInit(&v);
    }
    ~LocalArguments()
    {
        // Frees the strings and other values that conversion produced. Arguments used in the
        // caller's own storage are not in this vector and stay untouched.
        for (VARIANT& v : values)
            VariantClear(&v);
    }
    // Must not be resized after construction, because the slots hold addresses of its elements.
    std::vector<VARIANT> values;
};

} // namespace

// Resolves only the member name, rgszNames[0]. With further names the member's id is still filled
// in, but the rest stay DISPID_UNKNOWN and the call returns DISP_E_UNKNOWNNAME.
HRESULT DispatchGetIDsOfNames(const InterfaceDescription& desc, REFIID riid, LPOLESTR* rgszNames, UINT cNames,
                              DISPID* rgDispId)
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (cNames == 0)
        return S_OK;
    if (!rgszNames || !rgDispId)
        return E_POINTER;
    for (UINT i = 0; i < cNames; ++i)
        rgDispId[i] = DISPID_UNKNOWN;
    if (!rgszNames[0])
        return DISP_E_UNKNOWNNAME;
    for (UINT i = 0; i < desc.memberCount; ++i) {
        if (NamesEqual(desc.members[i].name, rgszNames[0])) {
            rgDispId[0] = desc.members[i].id;
            // Parameter names are not resolved: named arguments are not taken.
            return cNames == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

// Finds the member, turns the arguments into an array of pointers to plain values, calls the
// member through it, then passes on the result or the error. Every return before the call leaves
// the thread's error object as it was.
HRESULT DispatchInvoke(const InterfaceDescription& desc, void* self, DISPID dispIdMember, REFIID riid, WORD wFlags,
                       DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
try
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (!pDispParams)
        return E_INVALIDARG;
    bool idKnown = false;
    const MemberDescription* member = FindMember(desc, dispIdMember, wFlags, idKnown);
    if (!member)
        return DISP_E_MEMBERNOTFOUND;

    const UINT cArgs = pDispParams->cArgs;
    const UINT cNamed = pDispParams->cNamedArgs;
    if (cArgs > 0 && !pDispParams->rgvarg)
        return E_INVALIDARG;
    if (member->kind == MemberKind::PropertyPut) {
        // The value is rgvarg[0], named DISPID_PROPERTYPUT (or passed as the only argument).
        if (cNamed > 1 || (cNamed == 1 && (!pDispParams->rgdispidNamedArgs ||
                                           pDispParams->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)))
            return DISP_E_NONAMEDARGS;
    } else if (cNamed > 0) {
        return DISP_E_NONAMEDARGS;
    }
    // Only too many arguments fail here; too few are settled per parameter in the loop below.
    if (cArgs > member->paramCount)
        return DISP_E_BADPARAMCOUNT;

    // Parameter i is rgvarg[cArgs - 1 - i]; the result slot follows the parameters.
    LocalArguments locals(member->paramCount + 1);
    // With 3 parameters and 2 arguments, slots 0 and 1 come from rgvarg[1] and rgvarg[0], slot 2
    // takes its default and slot 3 is for the result. The result slot stays null when the member
    // returns nothing.
    std::vector<void*> slots(member->paramCount + 1, nullptr);
    for (UINT i = 0; i < member->paramCount; ++i) {
        const ParamDescription& param = member->params[i];
        VARIANT& local = locals.values[i];
        // Wraps to a huge number once i reaches cArgs, so the test of i must come before any use
        // of it as an index.
        const UINT argIndex = cArgs - 1 - i;
        if (i >= cArgs || IsMissing(pDispParams->rgvarg[argIndex])) {
            if (!param.optional) {
                if (puArgErr && i < cArgs)
                    *puArgErr = argIndex;
                return DISP_E_PARAMNOTOPTIONAL;
            }
            SetDefault(param, local);
            slots[i] = &local.lVal;
            continue;
        }
        HRESULT hr = PrepareArgument(param, pDispParams->rgvarg[argIndex], local, slots[i]);
        if (FAILED(hr)) {
            if (puArgErr)
                *puArgErr = argIndex;
            return hr;
        }
    }
    VARIANT& result = locals.values[member->paramCount];
    if (member->resultType != VT_EMPTY) {
        // The type is set beforehand because the member writes only the bare value through its
        // slot.
        result.vt = member->resultType;
        slots[member->paramCount] = &result.lVal;
    }

    // A stale error object must not be taken for this call's.
    SetErrorInfo(0, nullptr);
    HRESULT hr = member->invoke(self, slots.data());
    if (FAILED(hr)) {
        // With a record to fill, the real code moves to scode and the caller sees
        // DISP_E_EXCEPTION. Without one, the code is returned as it is and any error object stays
        // in the thread's slot.
        if (pExcepInfo) {
            FillException(*pExcepInfo, hr);
            return DISP_E_EXCEPTION;
        }
        return hr;
    }
    // The copy is bitwise and does not free what pVarResult held before, so the caller passes an
    // empty variant.
    if (pVarResult && member->resultType != VT_EMPTY) {
        *pVarResult = result;
        VariantInit(&result); // ownership passed to the caller
    } else if (pVarResult) {
        VariantInit(pVarResult);
    }
    // Returns the member's own code, so a success such as S_FALSE reaches the caller.
    return hr;
}
catch (const std::bad_alloc&)
{
    return E_OUTOFMEMORY;
}
catch (...)
{
    return E_UNEXPECTED;
}

} // namespace com
