/*
 * Defines the data that crosses the boundary between clients, the runtime and servers, with a few
 * constexpr helpers to build and compare it. A value travels as a VARIANT whose tag says how to
 * read its union, and a byte array travels inside one as a pointer to a SAFEARRAY. An IDispatch
 * call packs its arguments as VARIANTs into DISPPARAMS, and a failed call can describe itself in
 * an EXCEPINFO. Nothing here allocates or frees, so ownership rests with the functions that fill
 * and clear these records.
 */
#pragma once
// The data types of the component object model as they lie in memory: result codes, GUIDs,
// length-prefixed UTF-16 strings (BSTR), byte arrays (SAFEARRAY), VARIANT and the argument
// records of IDispatch. The layouts are the binary interface shared by every client and server
// of this runtime; field order and widths must not change.

#include <cstdint>

using HRESULT = int32_t;
using SCODE = int32_t;
using ULONG = uint32_t;
using LONG = int32_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using WORD = uint16_t;
using USHORT = uint16_t;
using SHORT = int16_t;
using BYTE = uint8_t;
using CHAR = char;
using LCID = uint32_t;
using DISPID = int32_t;
using MEMBERID = int32_t;
using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*; // preceded by a 4-byte byte length, followed by a NUL
using LPVOID = void*;
using BOOL = int32_t;

// True has all 16 bits set and is not 1. Test a VARIANT_BOOL against VARIANT_FALSE, because a
// comparison with VARIANT_TRUE misses other nonzero values.
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// ---- result codes -------------------------------------------------------------------------------
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
// Only the sign bit counts, so S_FALSE (1) passes as success; code that must tell it from S_OK has
// to compare the value itself.
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
// Facility 7 with code 0x57 gives 0x80000000 | 0x70000 | 0x57 = 0x80070057, which is E_INVALIDARG.
// The code is cut to 16 bits, but the facility is not masked, so a large one would spill into the
// upper bits.
constexpr HRESULT MAKE_HRESULT_ERROR(uint32_t facility, uint32_t code)
{
    return static_cast<HRESULT>(0x80000000u | (facility << 16) | (code & 0xFFFFu));
}
constexpr uint32_t FACILITY_ITF = 4;
constexpr uint32_t FACILITY_DISPATCH = 2;
constexpr uint32_t FACILITY_WIN32 = 7;
constexpr uint32_t FACILITY_CONTROL = 10; // Visual Basic run-time errors: 0x800A0000 + number

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
// The 0x8007 results carry a Win32 error number in their low 16 bits, here 5.
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT REGDB_E_READREGDB = static_cast<HRESULT>(0x80040150u);
constexpr HRESULT REGDB_E_WRITEREGDB = static_cast<HRESULT>(0x80040151u);
constexpr HRESULT REGDB_E_KEYMISSING = static_cast<HRESULT>(0x80040152u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT SELFREG_E_TYPELIB = static_cast<HRESULT>(0x80040200u);
constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8u);
constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);
constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106u);

// The DISP_E results belong to FACILITY_DISPATCH, hence the 0x8002 in their upper half.
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007u);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000Du);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = static_cast<HRESULT>(0x8002000Fu);

// ---- GUID ----------------------------------------------------------------------------------------
struct GUID {
    // The fields add up to 16 bytes without padding. In text the first three are printed as
    // numbers and Data4 byte by byte, its first two bytes forming the fourth group: IID_IDispatch
    // reads {00020400-0000-0000-C000-000000000046}.
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&; // references are pointers in the binary interface
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPCLSID = CLSID*;

// Compares field by field rather than with memcmp, so that it can also run in constant
// expressions.
constexpr bool IsEqualGUID(REFGUID a, REFGUID b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
constexpr bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }
constexpr bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return IsEqualGUID(a, b); }
// C++20 derives != from this operator, and the riid checks in Dispatch.cpp rely on that.
constexpr bool operator==(const GUID& a, const GUID& b) { return IsEqualGUID(a, b); }

// With inline, every translation unit shares one object instead of holding its own copy.
inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;

// ---- creation contexts and apartments -----------------------------------------------------------
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
// The four bits combine to 0x17.
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// Being zero, this mode cannot be tested as a bit; it is the absence of COINIT_APARTMENTTHREADED.
constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// ---- VARIANT -------------------------------------------------------------------------------------
enum VARENUM : VARTYPE {
    // Zero, so a zero-filled VARIANT is a valid empty one.
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_RECORD = 36,
    // VT_ARRAY and VT_BYREF are flags added to a base type: a byte array is 0x2000 | 17 = 0x2011,
    // and a reference to one is 0x6011. Masking either with VT_TYPEMASK gives back 0x11, VT_UI1.
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF
};

// Valid indices run from lLbound to lLbound + cElements - 1, so 4 elements with lower bound 1 are
// numbered 1 to 4.
struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    // One entry is enough because the runtime creates arrays of a single dimension.
    SAFEARRAYBOUND rgsabound[1];
};
using LPSAFEARRAY = SAFEARRAY*;

constexpr USHORT FADF_HAVEVARTYPE = 0x0080;

// Declared only, since VARIANT needs just pointers to them and ComInterfaces.h, which defines
// them, includes this header.
struct IUnknown;
struct IDispatch;

// vt decides which union member may be read, so the two must be set together. The members all
// start at the same address, and Dispatch.cpp uses &lVal as the address of whichever one is live.
struct VARIANT {
    VARTYPE vt;
    // The reserved words fill the space up to offset 8, where the union begins.
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        int32_t lVal;      // VT_I4
        uint8_t bVal;      // VT_UI1
        int16_t iVal;      // VT_I2
        VARIANT_BOOL boolVal; // VT_BOOL
        SCODE scode;       // VT_ERROR
        BSTR bstrVal;      // VT_BSTR
        IUnknown* punkVal; // VT_UNKNOWN
        IDispatch* pdispVal; // VT_DISPATCH
        SAFEARRAY* parray; // VT_ARRAY | *
        uint8_t* pbVal;    // VT_BYREF | VT_UI1
        int16_t* piVal;    // VT_BYREF | VT_I2
        int32_t* plVal;    // VT_BYREF | VT_I4
        VARIANT_BOOL* pboolVal; // VT_BYREF | VT_BOOL
        SCODE* pscode;     // VT_BYREF | VT_ERROR
        BSTR* pbstrVal;    // VT_BYREF | VT_BSTR
        IUnknown** ppunkVal; // VT_BYREF | VT_UNKNOWN
        IDispatch** ppdispVal; // VT_BYREF | VT_DISPATCH
        SAFEARRAY** pparray; // VT_BYREF | VT_ARRAY | *
        VARIANT* pvarVal;  // VT_BYREF | VT_VARIANT
        void* byref;       // VT_BYREF | *
        struct {
            void* pvRecord;
            void* pRecInfo;
        } brecVal; // gives the union its standard width of two pointers
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

// This makes 24 bytes with 8-byte pointers and 16 with 4-byte ones.
static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*), "VARIANT layout");
static_assert(sizeof(SAFEARRAYBOUND) == 8, "SAFEARRAYBOUND layout");

// ---- IDispatch argument records ------------------------------------------------------------------
struct DISPPARAMS {
    VARIANTARG* rgvarg;          // arguments in reverse order: the last argument first
    DISPID* rgdispidNamedArgs;   // dispatch ids of the named arguments (rgvarg[0..cNamedArgs-1])
    // Counts the named arguments as well, so the positional ones number cArgs - cNamedArgs.
    UINT cArgs;
    UINT cNamedArgs;
};

// The callee fills this record and the caller then owns its three strings. FillException reports
// through scode and leaves wCode 0.
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

// These are bits: a client that cannot tell a method call from a property read passes 0x1 | 0x2.
constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
// Names the new value among the arguments of a property put.
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_NEWENUM = -4;

// VariantChangeType flags.
constexpr USHORT VARIANT_NOVALUEPROP = 0x1;
constexpr USHORT VARIANT_ALPHABOOL = 0x2; // VT_BOOL becomes "True" / "False" rather than "-1" / "0"

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
