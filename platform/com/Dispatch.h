#pragma once
// IDispatch driven by one static description per interface. The description lists each member
// with its name, dispatch id, kind, parameters and result; DispatchInvoke turns the automation
// call (arguments in reverse order, optional arguments, property puts) into a call through the
// interface's own table, and a failing member into DISP_E_EXCEPTION with its error information.
//
//   extern const com::InterfaceDescription kFooInterface; // members built with com::Invoker<&IFoo::Bar>
//   class Foo : public com::DispatchImpl<IFoo, kFooInterface> { ... };

#include "platform/com/ComApi.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace com {

enum class MemberKind : WORD {
    Method = DISPATCH_METHOD,
    PropertyGet = DISPATCH_PROPERTYGET,
    PropertyPut = DISPATCH_PROPERTYPUT
};

struct ParamDescription {
    const char16_t* name;
    VARTYPE type;          // VT_BSTR, VT_BOOL, VT_I2, VT_I4, VT_UI1 or VT_ARRAY | VT_UI1
    bool byValue;          // false: passed by pointer, and the member may change the caller's value
    bool optional;
    int32_t defaultValue;  // the value of a missing optional argument (VT_BOOL: -1 is True)
};

// Calls one member through its interface. args[i] points to the value of parameter i (a BSTR,
// VARIANT_BOOL, int16_t, int32_t, uint8_t or SAFEARRAY* slot), followed by the result slot.
using MemberInvoker = HRESULT (*)(void* self, void* const* args);

struct MemberDescription {
    const char16_t* name;
    DISPID id;
    MemberKind kind;
    const ParamDescription* params;
    UINT paramCount;
    VARTYPE resultType;    // VT_EMPTY when the member gives no result
    MemberInvoker invoke;
    const char16_t* helpString;
};

struct InterfaceDescription {
    const char16_t* name;
    const IID* iid;
    const MemberDescription* members;
    UINT memberCount;
};

// Names are matched without regard to case; only the member name (rgszNames[0]) is resolved.
COMRT_API HRESULT DispatchGetIDsOfNames(const InterfaceDescription& desc, REFIID riid, LPOLESTR* rgszNames,
                                        UINT cNames, DISPID* rgDispId);
// self is the interface pointer the members are called on.
COMRT_API HRESULT DispatchInvoke(const InterfaceDescription& desc, void* self, DISPID dispIdMember, REFIID riid,
                                 WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                 UINT* puArgErr);

namespace detail {
template <typename T>
struct MethodTraits;
template <typename I, typename... A>
struct MethodTraits<HRESULT (I::*)(A...)> {
    using Interface = I;
    using Args = std::tuple<A...>;
    static constexpr std::size_t Count = sizeof...(A);
};

// A BSTR is a pointer type but passes by value; every other pointer argument is the slot itself.
template <typename A>
A ArgumentFromSlot(void* slot)
{
    if constexpr (std::is_same_v<A, BSTR>)
        return *static_cast<BSTR*>(slot);
    else if constexpr (std::is_pointer_v<A>)
        return static_cast<A>(slot);
    else
        return *static_cast<A*>(slot);
}
} // namespace detail

template <auto Method>
HRESULT Invoker(void* self, void* const* args)
{
    using Traits = detail::MethodTraits<decltype(Method)>;
    auto* target = static_cast<typename Traits::Interface*>(self);
    return [&]<std::size_t... N>(std::index_sequence<N...>) {
        return (target->*Method)(detail::ArgumentFromSlot<std::tuple_element_t<N, typename Traits::Args>>(args[N])...);
    }(std::make_index_sequence<Traits::Count>{});
}

// The four IDispatch members of a dual interface I, answered from its description. A class that
// implements several dual interfaces derives from one DispatchImpl for each, so that each
// interface's table answers from its own description.
template <typename I, const InterfaceDescription& Desc>
class DispatchImpl : public I {
public:
    HRESULT GetTypeInfoCount(UINT* pctinfo) override
    {
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override
    {
        if (ppTInfo)
            *ppTInfo = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override
    {
        return DispatchGetIDsOfNames(Desc, riid, rgszNames, cNames, rgDispId);
    }
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                   EXCEPINFO* pExcepInfo, UINT* puArgErr) override
    {
        return DispatchInvoke(Desc, static_cast<I*>(this), dispIdMember, riid, wFlags, pDispParams, pVarResult,
                              pExcepInfo, puArgErr);
    }
};

} // namespace com
