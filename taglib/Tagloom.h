#pragma once
// Client declarations of the Tagloom tag library: class and interface identifiers, the frame
// selector eID3FrameIDs and the dual interfaces in their slot order. A client creates the
// classes through the COM runtime (link comrt, include this header); it never links or names the
// library's file, which must be registered (`comreg Tagloom.so`).
//
//   CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);          // once per thread
//   _clsID3v2* tag = nullptr;
//   HRESULT hr = CoCreateInstance(CLSID_clsID3v2, nullptr, CLSCTX_INPROC_SERVER, IID__clsID3v2,
//                                 reinterpret_cast<void**>(&tag));
//   BSTR path = SysAllocString(u"/music/song.mp3");               // texts pass as BSTR
//   hr = tag->ReadTag(path);
//   VARIANT_BOOL has = VARIANT_FALSE; tag->get_HasTag(&has);
//   eID3FrameIDs id = eTitle; BSTR title = nullptr;
//   hr = tag->GetFrameValue(&id, &title);                         // caller frees title
//   SysFreeString(title); SysFreeString(path); tag->Release();
//
// Every member returns an HRESULT; a failing one also sets the thread's error information
// (GetErrorInfo: source such as "ID3v2::ReadTag" and the message text). Arguments stay owned by
// the caller; returned texts and arrays pass to the caller.

#include "platform/com/Com.h"

// ---- type library ---------------------------------------------------------------------------------
inline constexpr GUID LIBID_Tagloom = {0xCEB77EAD, 0x5FE6, 0x40DE, {0xB1, 0x78, 0xD5, 0x11, 0x75, 0x10, 0x01, 0x91}};

// ---- classes --------------------------------------------------------------------------------------
inline constexpr CLSID CLSID_clsID3v2 = {0x7FC5C06C, 0xD516, 0x4B81, {0xBE, 0x5C, 0xE4, 0x81, 0xE3, 0x6F, 0xD6, 0x80}};
inline constexpr CLSID CLSID_clsFrame = {0xC6B1FFA2, 0xC03E, 0x4604, {0xB7, 0xE9, 0x70, 0x0C, 0xC3, 0x07, 0x21, 0xC2}};
inline constexpr CLSID CLSID_clsText_Frame = {0x50E9862E, 0x73F4, 0x42CB, {0x8D, 0xD0, 0x08, 0xAF, 0x96, 0xB5, 0xFA, 0x11}};
inline constexpr CLSID CLSID_clsWeb_Frame = {0x39CA787E, 0x1ADF, 0x4088, {0x9A, 0x11, 0x59, 0x70, 0x3B, 0x9E, 0xE6, 0xC6}};
inline constexpr CLSID CLSID_clsComment_Frame = {0x6E50838C, 0x3D4D, 0x427C, {0x8C, 0xEA, 0x6F, 0x38, 0x60, 0xFD, 0xDF, 0xEA}};

// ---- interfaces -----------------------------------------------------------------------------------
inline constexpr IID IID__clsID3v2 = {0xE1EB93D0, 0xC4D3, 0x409F, {0x81, 0x47, 0xA5, 0x63, 0x7E, 0x66, 0xE3, 0x7F}};
inline constexpr IID IID__clsFrame = {0x649FBD8A, 0xCC04, 0x4EAC, {0x84, 0x3B, 0x95, 0xC1, 0x58, 0x7C, 0xBC, 0x45}};
inline constexpr IID IID__clsText_Frame = {0xACB1C180, 0x8BCC, 0x4310, {0xA5, 0x02, 0x59, 0x2C, 0xAC, 0x4E, 0x9A, 0x29}};
inline constexpr IID IID__clsWeb_Frame = {0xD7CD4A14, 0xF59F, 0x4A25, {0xBB, 0x55, 0x48, 0xFD, 0xF5, 0xC8, 0x25, 0x7B}};
inline constexpr IID IID__clsComment_Frame = {0xC11DA710, 0xA3E5, 0x47FF, {0x99, 0xD5, 0x42, 0xF9, 0xD8, 0x71, 0xB5, 0x9A}};

// ---- the frame selector ---------------------------------------------------------------------------
inline constexpr GUID TYPEID_eID3FrameIDs = {0x9F3A4110, 0x1C21, 0x4D45, {0x93, 0x62, 0xB6, 0x20, 0x52, 0x61, 0xDF, 0xDB}};

enum eID3FrameIDs : int32_t {
    eTrack = 1,       // "TRCK"
    eTitle = 2,       // "TIT2"
    eArtist = 3,      // "TPE1"
    eAlbum = 4,       // "TALB"
    eYear = 5,        // "TYER"
    eGenre = 6,       // "TCON"
    eComment = 7,     // "COMM"
    eComposer = 8,    // "TCOM"
    eOrigArtist = 9,  // "TOPE"
    eCopyright = 10,  // "TCOP"
    eURL = 11,        // "WXXX"
    eEncodedBy = 12   // "TENC"
};

// Error numbers raised by the library: 0x80040000 plus the message number 101 to 113; run-time
// errors (6 overflow, 9 subscript, file errors) come as 0x800A0000 plus their number.
constexpr HRESULT TAGLOOM_E_BASE = static_cast<HRESULT>(0x80040000u);
constexpr HRESULT TAGLOOM_E_RUNTIME_BASE = static_cast<HRESULT>(0x800A0000u);

// ---- dual interfaces: IUnknown's 3 slots, IDispatch's 4, then these members in order -------------
// Texts by value are BSTR; every other argument is passed by pointer; a result is the final
// pointer argument. Property members are named get_X / put_X.

struct _clsID3v2 : IDispatch {
    virtual HRESULT get_HasTag(VARIANT_BOOL* result) = 0;                                   // 0x68030000
    virtual HRESULT ReadTag(BSTR a_sfile) = 0;                                              // 0x60030001
    // a_bIgnoreReadOnly: optional, default True (a null pointer counts as True).
    virtual HRESULT WriteTag(BSTR a_sfile, VARIANT_BOOL* a_bIgnoreReadOnly) = 0;            // 0x60030002
    virtual HRESULT RemoveTag(BSTR a_sfile, VARIANT_BOOL* a_bIgnoreReadOnly) = 0;           // 0x60030003
    virtual HRESULT GetFrameValue(eID3FrameIDs* a_eFrameID, BSTR* result) = 0;              // 0x60030004
    virtual HRESULT SetFrameValue(eID3FrameIDs* a_eFrameID, BSTR a_sData) = 0;              // 0x60030005
};

struct _clsFrame : IDispatch {
    virtual HRESULT put_FrameID(BSTR* a_sFrameID) = 0;                                      // 0x68030003
    virtual HRESULT get_FrameID(BSTR* result) = 0;                                          // 0x68030003
    virtual HRESULT get_FrameSize(int32_t* result) = 0;                                     // 0x68030002
    virtual HRESULT setFlags(SAFEARRAY** a_flags) = 0;                                      // 0x60030004
    virtual HRESULT getFlags(SAFEARRAY** a_flags) = 0;                                      // 0x60030005
    virtual HRESULT parseBytes(SAFEARRAY** a_bytes) = 0;                                    // 0x60030006
    virtual HRESULT getBytes(SAFEARRAY** a_bytes) = 0;                                      // 0x60030007
    virtual HRESULT get_TextEncoding(uint8_t* result) = 0;                                  // 0x68030001
    virtual HRESULT put_TextEncoding(uint8_t* a_enc) = 0;                                   // 0x68030001
    virtual HRESULT get_Data(BSTR* result) = 0;                                             // 0x68030000
    virtual HRESULT put_Data(BSTR* a_sData) = 0;                                            // 0x68030000
};

struct _clsText_Frame : IDispatch {
};

struct _clsWeb_Frame : IDispatch {
    virtual HRESULT get_Description(BSTR* result) = 0;                                      // 0x68030004
    virtual HRESULT put_Description(BSTR* a_sDesc) = 0;                                     // 0x68030004
};

struct _clsComment_Frame : IDispatch {
    virtual HRESULT get_Language(BSTR* result) = 0;                                         // 0x68030005
    virtual HRESULT put_Language(BSTR* a_sLang) = 0;                                        // 0x68030005
    virtual HRESULT get_Description(BSTR* result) = 0;                                      // 0x68030004
    virtual HRESULT put_Description(BSTR* a_sDesc) = 0;                                     // 0x68030004
};
