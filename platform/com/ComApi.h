#pragma once
// The functions of the COM runtime (libcomrt.so), exported under their standard names with C
// linkage and the standard argument lists. OLECHAR is char16_t. No function lets a C++ exception
// out: a failed allocation is E_OUTOFMEMORY.

#include "platform/com/ComInterfaces.h"

#include <cstddef>

#if defined(COMRT_BUILDING)
#define COMRT_API __attribute__((visibility("default")))
#else
#define COMRT_API
#endif

extern "C" {

// ---- apartments and class creation --------------------------------------------------------------
// Every thread that creates objects calls CoInitializeEx first (S_OK, or S_FALSE when already
// initialised in the same mode; RPC_E_CHANGED_MODE for another mode) and CoUninitialize once for
// every successful call.
COMRT_API HRESULT CoInitializeEx(void* pvReserved, DWORD dwCoInit);
COMRT_API HRESULT CoInitialize(void* pvReserved);
COMRT_API void CoUninitialize();

// In-process servers only: the class must be registered, and its library is loaded from the
// absolute path that registration wrote, never searched for.
COMRT_API HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void* pvReserved, REFIID riid, void** ppv);
COMRT_API HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv);
// Unloads each loaded server library whose DllCanUnloadNow answers S_OK.
COMRT_API void CoFreeUnusedLibraries();

COMRT_API HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);
// *lplpszProgID is allocated with CoTaskMemAlloc; the caller frees it with CoTaskMemFree.
COMRT_API HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID);

COMRT_API void* CoTaskMemAlloc(size_t cb);
COMRT_API void* CoTaskMemRealloc(void* pv, size_t cb);
COMRT_API void CoTaskMemFree(void* pv);

// ---- GUID text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" -------------------------------------
// Writes the 38 characters and a NUL; returns the number of characters written with the NUL, or
// 0 when cchMax is below 39.
COMRT_API int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
// *lplpsz is allocated with CoTaskMemAlloc.
COMRT_API HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz);
COMRT_API HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz);
// Accepts the braced form, or a programmatic identifier (as CLSIDFromProgID).
COMRT_API HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
COMRT_API HRESULT IIDFromString(LPCOLESTR lpsz, IID* lpiid);

// ---- BSTR ----------------------------------------------------------------------------------------
COMRT_API BSTR SysAllocString(const OLECHAR* psz);
COMRT_API BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
// A string of ui bytes (not characters), copied from psz when it is not null.
COMRT_API BSTR SysAllocStringByteLen(const char* psz, UINT len);
COMRT_API INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
COMRT_API INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len);
COMRT_API void SysFreeString(BSTR bstrString);
COMRT_API UINT SysStringLen(BSTR pbstr);
COMRT_API UINT SysStringByteLen(BSTR bstr);

// ---- SAFEARRAY (one dimension, elements of one byte: VT_UI1 or VT_I1) --------------------------
COMRT_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
COMRT_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
COMRT_API HRESULT SafeArrayDestroy(SAFEARRAY* psa);
COMRT_API UINT SafeArrayGetDim(SAFEARRAY* psa);
COMRT_API UINT SafeArrayGetElemsize(SAFEARRAY* psa);
COMRT_API HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
COMRT_API HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
COMRT_API HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
COMRT_API HRESULT SafeArrayLock(SAFEARRAY* psa);
COMRT_API HRESULT SafeArrayUnlock(SAFEARRAY* psa);
COMRT_API HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
COMRT_API HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
COMRT_API HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
COMRT_API HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
COMRT_API HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);

// ---- VARIANT -------------------------------------------------------------------------------------
// Types handled: VT_EMPTY, VT_NULL, VT_I2, VT_I4, VT_UI1, VT_BOOL, VT_ERROR, VT_BSTR, VT_UNKNOWN,
// VT_DISPATCH, VT_ARRAY | VT_UI1, and VT_BYREF forms of them (VT_BYREF | VT_VARIANT included).
COMRT_API void VariantInit(VARIANT* pvarg);
COMRT_API HRESULT VariantClear(VARIANT* pvarg);
COMRT_API HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc);
// Like VariantCopy, with VT_BYREF sources copied as the values they point to.
COMRT_API HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANT* pvargSrc);
// Conversions among VT_EMPTY, VT_I2, VT_I4, VT_UI1, VT_BOOL and VT_BSTR as automation makes them
// ("True"/"False" texts, whole numbers, DISP_E_OVERFLOW out of range), and to VT_UNKNOWN or
// VT_DISPATCH of an interface pointer.
COMRT_API HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt);

// ---- error information, one slot per thread ------------------------------------------------------
COMRT_API HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo);
// Hands over the thread's error object and clears the slot; S_FALSE and null when there is none.
COMRT_API HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo);
COMRT_API HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo);

} // extern "C"
