// The runtime's data types and its table-driven IDispatch.

#include "platform/com/BStr.h"
#include "platform/com/Com.h"
#include "platform/com/Dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

using com::BStr;

namespace {

// Takes the length from the string and not from its first NUL, so embedded NULs survive; a null
// BSTR reads as empty text.
std::u16string Text(BSTR s) { return s ? std::u16string(s, SysStringLen(s)) : std::u16string(); }

// ---- BSTR ------------------------------------------------------------------------------------------

TEST(BStrTest, LengthPrefixAndTerminator)
{
    BSTR s = SysAllocStringLen(u"a\0bc", 4); // an embedded NUL counts
    ASSERT_NE(s, nullptr);
    uint32_t prefix;
    // The prefix occupies the four bytes before the first character and counts bytes without the
    // terminator: 4 characters of 2 bytes give 8.
    std::memcpy(&prefix, reinterpret_cast<char*>(s) - 4, 4);
    EXPECT_EQ(prefix, 8u);
    EXPECT_EQ(SysStringLen(s), 4u);
    EXPECT_EQ(SysStringByteLen(s), 8u);
    EXPECT_EQ(s[4], u'\0');
    EXPECT_EQ(Text(s), std::u16string(u"a\0bc", 4));
    SysFreeString(s);

    // Three bytes make one whole character, as 3 / 2 rounds down to 1. The comparison below covers
    // a fourth byte, which must be zero.
    BSTR odd = SysAllocStringByteLen("abc", 3);
    EXPECT_EQ(SysStringByteLen(odd), 3u);
    EXPECT_EQ(SysStringLen(odd), 1u);
    EXPECT_EQ(std::memcmp(odd, "abc\0", 4), 0);
    SysFreeString(odd);

    // Null is a valid BSTR throughout: allocating from null gives null, its length is 0 and
    // freeing it does nothing.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(BStrTest, ReallocateFromItsOwnCharacters)
{
    BSTR s = SysAllocString(u"playlist");
    // s + 4 points at "list" within "playlist". The characters have to be copied before the old
    // block is freed, or the new string would be built from released memory.
    ASSERT_TRUE(SysReAllocStringLen(&s, s + 4, 4)); // the source lies inside the old string
    EXPECT_EQ(Text(s), u"list");
    ASSERT_TRUE(SysReAllocString(&s, u"x"));
    EXPECT_EQ(Text(s), u"x");
    SysFreeString(s);
}

TEST(BStrTest, Utf8Conversions)
{
    const std::u16string wide = u"Bj\u00F6rk \u65E5\u672C \U0001F3B5";
    // Covers an accented letter, two ideographs and a character beyond 16 bits, which takes a
    // surrogate pair in UTF-16 and four bytes in UTF-8.
    EXPECT_EQ(com::Utf8ToUtf16(com::Utf16ToUtf8(wide)), wide);
    EXPECT_EQ(com::Utf16ToUtf8(u"\u00E9"), "\xC3\xA9");
    // The literal is split because "\xFFb" would be read as one hexadecimal escape. The byte FF
    // cannot occur in UTF-8 and becomes U+FFFD, while its neighbours stay.
    EXPECT_EQ(com::Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
    // A high surrogate without its partner has no UTF-8 form; it also becomes U+FFFD, whose bytes
    // are EF BF BD.
    EXPECT_EQ(com::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// ---- GUID ------------------------------------------------------------------------------------------

constexpr GUID kSample = {0x7FC5C06C, 0xD516, 0x4B81, {0xBE, 0x5C, 0xE4, 0x81, 0xE3, 0x6F, 0xD6, 0x80}};

TEST(GuidTest, StringForms)
{
    // Two braces, 32 digits and 4 dashes make 38 characters, and the NUL makes 39. The count
    // returned includes the NUL, and 0 means the buffer was too short.
    OLECHAR text[39];
    EXPECT_EQ(StringFromGUID2(kSample, text, 38), 0); // no room for the NUL
    ASSERT_EQ(StringFromGUID2(kSample, text, 39), 39);
    EXPECT_EQ(std::u16string(text), u"{7FC5C06C-D516-4B81-BE5C-E481E36FD680}");

    struct Case {
        const char16_t* text;
        HRESULT expected;
    };
    // The last four rows each break one rule: a digit too few, a digit too many, a wrong separator
    // and a character that is not hexadecimal.
    const Case cases[] = {
        {u"{7FC5C06C-D516-4B81-BE5C-E481E36FD680}", S_OK},
        {u"{7fc5c06c-d516-4b81-be5c-e481e36fd680}", S_OK},  // either case
        {u"7FC5C06C-D516-4B81-BE5C-E481E36FD680", CO_E_CLASSSTRING}, // no braces: taken as a programmatic id
        {u"{7FC5C06C-D516-4B81-BE5C-E481E36FD68}", CO_E_CLASSSTRING},
        {u"{7FC5C06C-D516-4B81-BE5C-E481E36FD6800}", CO_E_CLASSSTRING},
        {u"{7FC5C06C+D516-4B81-BE5C-E481E36FD680}", CO_E_CLASSSTRING},
        {u"{7FC5C06C-D516-4B81-BE5C-E481E36FD6G0}", CO_E_CLASSSTRING},
    };
    for (const Case& c : cases) {
        CLSID parsed{};
        EXPECT_EQ(CLSIDFromString(c.text, &parsed), c.expected) << com::Utf16ToUtf8(c.text);
        if (c.expected == S_OK) {
            EXPECT_TRUE(parsed == kSample);
        }
    }

    // This form allocates the text; the caller frees it with CoTaskMemFree.
    LPOLESTR allocated = nullptr;
    ASSERT_EQ(StringFromCLSID(kSample, &allocated), S_OK);
    IID back{};
    EXPECT_EQ(IIDFromString(allocated, &back), S_OK);
    EXPECT_TRUE(back == kSample);
    CoTaskMemFree(allocated);
}

// ---- SAFEARRAY -------------------------------------------------------------------------------------

TEST(SafeArrayTest, BoundsElementsAndLocks)
{
    // Lower bound 1 and 3 elements give the indexes 1 to 3.
    SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 1, 3);
    ASSERT_NE(a, nullptr);
    LONG lower = 0, upper = 0;
    EXPECT_EQ(SafeArrayGetLBound(a, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(a, 1, &upper), S_OK);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 3);
    // Dimensions are counted from 1 and a vector has one, so 2 is out of range.
    EXPECT_EQ(SafeArrayGetUBound(a, 2, &upper), DISP_E_BADINDEX);
    VARTYPE vt = 0;
    EXPECT_EQ(SafeArrayGetVartype(a, &vt), S_OK);
    EXPECT_EQ(vt, VT_UI1);

    LONG index = 3;
    uint8_t value = 0xAB;
    EXPECT_EQ(SafeArrayPutElement(a, &index, &value), S_OK);
    // Index 0 lies below the lower bound of 1, although it would be valid in a C array.
    index = 0;
    EXPECT_EQ(SafeArrayPutElement(a, &index, &value), DISP_E_BADINDEX);

    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(a, &copy), S_OK);
    index = 3;
    // Cleared first, so that 0xAB can have come from nowhere but the copy.
    value = 0;
    EXPECT_EQ(SafeArrayGetElement(copy, &index, &value), S_OK);
    EXPECT_EQ(value, 0xAB);

    void* data = nullptr;
    // Access locks the array. Destroying it is refused while the pointer is out and leaves the
    // array usable; it works once the access has ended.
    ASSERT_EQ(SafeArrayAccessData(a, &data), S_OK);
    EXPECT_EQ(SafeArrayDestroy(a), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(a), S_OK);
    EXPECT_EQ(SafeArrayDestroy(a), S_OK);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);

    SAFEARRAY* empty = SafeArrayCreateVector(VT_UI1, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SafeArrayGetUBound(empty, 1, &upper), S_OK);
    // Upper bound is lower bound plus count minus 1, here 0 + 0 - 1, so a loop from lower to upper
    // runs no rounds.
    EXPECT_EQ(upper, -1);
    SafeArrayDestroy(empty);

    EXPECT_EQ(SafeArrayCreateVector(VT_BSTR, 0, 1), nullptr); // byte arrays only
}

// ---- VARIANT ---------------------------------------------------------------------------------------

VARIANT MakeI4(int32_t v)
{
    VARIANT x;
    VariantInit(&x);
    x.vt = VT_I4;
    x.lVal = v;
    return x;
}

// The variant owns the newly allocated string; whoever receives the variant has to clear it or
// pass it to something that does.
VARIANT MakeText(const char16_t* text)
{
    VARIANT x;
    VariantInit(&x);
    x.vt = VT_BSTR;
    x.bstrVal = SysAllocString(text);
    return x;
}

VARIANT MakeBool(bool b)
{
    VARIANT x;
    VariantInit(&x);
    x.vt = VT_BOOL;
    // VARIANT_TRUE is -1, so assigning the bool directly would store 1, which is not the same
    // value.
    x.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return x;
}

TEST(VariantTest, ChangeType)
{
    // Each case owns its source variant, which the loop clears after use. For a BOOL target,
    // number holds the expected VARIANT_BOOL.
    struct Case {
        const char* name;
        VARIANT source;
        USHORT flags;
        VARTYPE target;
        HRESULT expected;
        int32_t number;            // expected whole-number result
        const char16_t* text;      // expected text result
    };
    // The overflow rows go just past the target's range or well over it: 256 against 255 for UI1,
    // and 40000 against 32767 for I2. A BOOL turns into "-1" because that is its stored number,
    // unless VARIANT_ALPHABOOL asks for the word.
    Case cases[] = {
        {"I4 to BSTR", MakeI4(-42), 0, VT_BSTR, S_OK, 0, u"-42"},
        {"BSTR to I4", MakeText(u" 123 "), 0, VT_I4, S_OK, 123, nullptr},
        {"BSTR to I2 overflow", MakeText(u"40000"), 0, VT_I2, DISP_E_OVERFLOW, 0, nullptr},
        {"BSTR not a number", MakeText(u"12a"), 0, VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
        {"BSTR True to BOOL", MakeText(u"true"), 0, VT_BOOL, S_OK, VARIANT_TRUE, nullptr},
        {"BSTR 0 to BOOL", MakeText(u"0"), 0, VT_BOOL, S_OK, VARIANT_FALSE, nullptr},
        {"BOOL to BSTR", MakeBool(true), 0, VT_BSTR, S_OK, 0, u"-1"},
        {"BOOL to BSTR alpha", MakeBool(true), VARIANT_ALPHABOOL, VT_BSTR, S_OK, 0, u"True"},
        {"I4 to UI1 overflow", MakeI4(256), 0, VT_UI1, DISP_E_OVERFLOW, 0, nullptr},
        {"I4 to BOOL", MakeI4(7), 0, VT_BOOL, S_OK, VARIANT_TRUE, nullptr},
    };
    for (Case& c : cases) {
        VARIANT out;
        VariantInit(&out);
        EXPECT_EQ(VariantChangeType(&out, &c.source, c.flags, c.target), c.expected) << c.name;
        if (c.expected == S_OK) {
            EXPECT_EQ(out.vt, c.target) << c.name;
            if (c.target == VT_BSTR)
                EXPECT_EQ(Text(out.bstrVal), c.text) << c.name;
            else if (c.target == VT_BOOL)
                EXPECT_EQ(out.boolVal, c.number) << c.name;
            else
                EXPECT_EQ(out.lVal, c.number) << c.name;
        } else {
            // A failed conversion leaves the target empty, so clearing it below has nothing to
            // free.
            EXPECT_EQ(out.vt, VT_EMPTY) << c.name;
        }
        VariantClear(&out);
        VariantClear(&c.source);
    }
}

TEST(VariantTest, CopyIsDeepAndChangeInPlaceWorks)
{
    VARIANT a = MakeText(u"abc");
    VARIANT b;
    VariantInit(&b);
    ASSERT_EQ(VariantCopy(&b, &a), S_OK);
    // Two variants sharing one string would both free it; distinct pointers show that the copy
    // made its own.
    EXPECT_NE(a.bstrVal, b.bstrVal);
    EXPECT_EQ(Text(b.bstrVal), u"abc");
    VariantClear(&a);
    EXPECT_EQ(Text(b.bstrVal), u"abc"); // still its own string

    VARIANT n = MakeText(u"77");
    // Source and target are the same variant, so the text must be read before the number takes its
    // place in the union.
    ASSERT_EQ(VariantChangeType(&n, &n, 0, VT_I4), S_OK);
    EXPECT_EQ(n.vt, VT_I4);
    EXPECT_EQ(n.lVal, 77);

    int32_t target = 5;
    VARIANT ref;
    VariantInit(&ref);
    // A by-reference variant holds the address of a number and does not own it. VariantCopyInd
    // follows the address and drops the VT_BYREF flag, so plain holds 5 itself.
    ref.vt = VT_BYREF | VT_I4;
    ref.plVal = &target;
    VARIANT plain;
    VariantInit(&plain);
    ASSERT_EQ(VariantCopyInd(&plain, &ref), S_OK);
    EXPECT_EQ(plain.vt, VT_I4);
    EXPECT_EQ(plain.lVal, 5);
    VariantClear(&b);
}

// ---- error information -----------------------------------------------------------------------------

void SetError(const char16_t* source, const char16_t* description)
{
    // The object is filled in through ICreateErrorInfo but handed over as IErrorInfo, hence the
    // query between the two.
    ICreateErrorInfo* create = nullptr;
    ASSERT_EQ(CreateErrorInfo(&create), S_OK);
    // The setters take non-const pointers, so the texts are copied into writable strings.
    std::u16string s(source), d(description);
    create->SetSource(s.data());
    create->SetDescription(d.data());
    IErrorInfo* info = nullptr;
    ASSERT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
    // The thread's slot keeps a reference of its own, so both local references can be released
    // afterwards.
    SetErrorInfo(0, info);
    info->Release();
    create->Release();
}

TEST(ErrorInfoTest, OneSlotPerThreadTakenOnce)
{
    SetError(u"Here", u"main thread");
    // Starts non-null, so that null afterwards shows the call wrote it. The thread is joined
    // before the value is read.
    IErrorInfo* other = reinterpret_cast<IErrorInfo*>(1);
    std::thread([&] { GetErrorInfo(0, &other); }).join();
    EXPECT_EQ(other, nullptr); // another thread sees none

    IErrorInfo* info = nullptr;
    // Taking the object moves the slot's reference to the caller, who releases it.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BStr source, description;
    info->GetSource(source.Put());
    info->GetDescription(description.Put());
    EXPECT_EQ(source.View(), u"Here");
    EXPECT_EQ(description.View(), u"main thread");
    info->Release();
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE); // taken: the slot is empty
    // The pointer still held the object released above, so null proves that an empty slot
    // overwrites it.
    EXPECT_EQ(info, nullptr);
}

// ---- apartments ------------------------------------------------------------------------------------

TEST(ApartmentTest, InitialisationCountsAndModes)
{
    // Initialisation is counted per thread, so a fresh thread gives a state that no other test has
    // touched.
    std::thread([] {
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(CoCreateInstance(GUID_NULL, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
                  CO_E_NOTINITIALIZED);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        // S_FALSE is a success and counts, so it needs its own CoUninitialize. The refused change
        // of mode on the next line does not count, which is why two calls and not three bring the
        // thread back to uninitialised.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
        CoUninitialize();
        CoUninitialize();
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); // fully left: a new mode is fine
        CoUninitialize();
    }).join();
}

// ---- IDispatch from a description ------------------------------------------------------------------

struct ICalc : IDispatch {
    // Join takes its strings by value, while the arguments of Scale, put_Name and Bump arrive as
    // pointers, through which a member could write back. A member with a result delivers it
    // through its last pointer.
    virtual HRESULT Join(BSTR a, BSTR b, BSTR* result) = 0;
    virtual HRESULT Scale(int32_t* value, VARIANT_BOOL* twice, int32_t* result) = 0;
    virtual HRESULT get_Name(BSTR* result) = 0;
    virtual HRESULT put_Name(BSTR* name) = 0;
    virtual HRESULT Bump(int32_t* value) = 0;
    virtual HRESULT Fail() = 0;
};
constexpr IID IID_ICalc = {0x0C0FFEE0, 0x7A57, 0x4E57, {0x9E, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}};

// The first flag is true where the member takes the value itself and false where it takes a
// pointer. The second marks an optional parameter, whose default follows.
constexpr com::ParamDescription kJoinParams[] = {{u"a", VT_BSTR, true, false, 0}, {u"b", VT_BSTR, true, false, 0}};
// With twice left out, VARIANT_TRUE stands in and Scale doubles its value: 21 gives 42.
constexpr com::ParamDescription kScaleParams[] = {{u"value", VT_I4, false, false, 0},
                                                  {u"twice", VT_BOOL, false, true, VARIANT_TRUE}};
constexpr com::ParamDescription kNameParam[] = {{u"name", VT_BSTR, false, false, 0}};
constexpr com::ParamDescription kBumpParam[] = {{u"value", VT_I4, false, false, 0}};
// Rows must agree with the signatures in ICalc: parameters in order, their count, and the result
// type, with VT_EMPTY for none. The two rows for Name share id 3 and are told apart by their kind.
constexpr com::MemberDescription kCalcMembers[] = {
    {u"Join", 1, com::MemberKind::Method, kJoinParams, 2, VT_BSTR, com::Invoker<&ICalc::Join>, nullptr},
    {u"Scale", 2, com::MemberKind::Method, kScaleParams, 2, VT_I4, com::Invoker<&ICalc::Scale>, nullptr},
    {u"Name", 3, com::MemberKind::PropertyGet, nullptr, 0, VT_BSTR, com::Invoker<&ICalc::get_Name>, nullptr},
    {u"Name", 3, com::MemberKind::PropertyPut, kNameParam, 1, VT_EMPTY, com::Invoker<&ICalc::put_Name>, nullptr},
    {u"Bump", 4, com::MemberKind::Method, kBumpParam, 1, VT_EMPTY, com::Invoker<&ICalc::Bump>, nullptr},
    {u"Fail", 5, com::MemberKind::Method, nullptr, 0, VT_EMPTY, com::Invoker<&ICalc::Fail>, nullptr},
};
extern const com::InterfaceDescription kCalc;
// The 6 is the number of rows in kCalcMembers and has to change with it.
const com::InterfaceDescription kCalc = {u"ICalc", &IID_ICalc, kCalcMembers, 6};

// The object is a plain member of the fixture, so its lifetime does not depend on references:
// AddRef and Release return a constant and delete nothing. Calls by name or id go through the base
// class, which finds the member in kCalc.
class Calc final : public com::DispatchImpl<ICalc, kCalc> {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Join(BSTR a, BSTR b, BSTR* result) override
    {
        *result = BStr(Text(a) + Text(b)).Detach();
        return S_OK;
    }
    HRESULT Scale(int32_t* value, VARIANT_BOOL* twice, int32_t* result) override
    {
        *result = *twice ? *value * 2 : *value;
        return S_OK;
    }
    HRESULT get_Name(BSTR* result) override
    {
        *result = BStr(m_name).Detach();
        return S_OK;
    }
    HRESULT put_Name(BSTR* name) override
    {
        // Keeps a copy of the text, because the argument's string still belongs to the caller.
        m_name = Text(*name);
        return S_OK;
    }
    HRESULT Bump(int32_t* value) override
    {
        // Writes through the pointer, so the effect reaches the caller exactly when the argument
        // was passed by reference.
        ++*value;
        return S_OK;
    }
    HRESULT Fail() override
    {
        // The error is stored before the failure is returned; Invoke runs on the same thread and
        // so can pick it up from that thread's slot.
        SetError(u"Calc::Fail", u"It failed.");
        return static_cast<HRESULT>(0x80040065u);
    }

private:
    std::u16string m_name;
};

class DispatchTest : public ::testing::Test {
protected:
    DISPID IdOf(const char16_t* name)
    {
        // GetIDsOfNames takes non-const strings, so the name is copied into a writable one.
        std::u16string n(name);
        LPOLESTR names[] = {n.data()};
        DISPID id = 0;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(calc.GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
        return id;
    }
    // Calls with the arguments in source order; DISPPARAMS gets them reversed.
    HRESULT Call(DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result, EXCEPINFO* info = nullptr,
                 UINT* argErr = nullptr, bool namedPut = false)
    {
        // The variants are copied bit by bit: both vectors hold the same string pointers. Just
        // args is cleared below; clearing reversed as well would free each string twice.
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        // A property put passes its new value as a named argument under this reserved id, hence
        // the count of 1 when namedPut is set.
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS params{reversed.data(), namedPut ? &put : nullptr, static_cast<UINT>(reversed.size()),
                          namedPut ? 1u : 0u};
        HRESULT hr = calc.Invoke(id, IID_NULL, 0, flags, &params, result, info, argErr);
        // Clearing a by-reference variant does not free what it points to, so the caller's number
        // or inner variant survives the call.
        for (VARIANT& v : args)
            VariantClear(&v);
        return hr;
    }
    Calc calc;
};

TEST_F(DispatchTest, NamesWithoutRegardToCase)
{
    EXPECT_EQ(IdOf(u"jOIN"), 1);
    EXPECT_EQ(IdOf(u"name"), 3);
    std::u16string unknown = u"Nope";
    LPOLESTR names[] = {unknown.data()};
    DISPID id = 0;
    EXPECT_EQ(calc.GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    // The id started at 0, so the failed lookup wrote DISPID_UNKNOWN itself.
    EXPECT_EQ(id, DISPID_UNKNOWN);
    // Starts at 9 so that the 0, meaning no type information, is seen to be written.
    UINT count = 9;
    EXPECT_EQ(calc.GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
}

TEST_F(DispatchTest, ArgumentsInReverseOrderAndConverted)
{
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(Call(1, DISPATCH_METHOD, {MakeText(u"ab"), MakeText(u"cd")}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(Text(result.bstrVal), u"abcd");
    // The result belongs to the caller and is cleared before the variant is used again.
    VariantClear(&result);

    // A number where a text is expected is converted.
    ASSERT_EQ(Call(1, DISPATCH_METHOD, {MakeI4(12), MakeText(u"!")}, &result), S_OK);
    EXPECT_EQ(Text(result.bstrVal), u"12!");
    VariantClear(&result);
}

TEST_F(DispatchTest, OptionalArgumentsTakeTheirDefault)
{
    VARIANT missing;
    VariantInit(&missing);
    // An argument that the caller skips is marked by this pair: the type VT_ERROR with the code
    // DISP_E_PARAMNOTFOUND.
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    struct Case {
        std::vector<VARIANT> args;
        int32_t expected;
    };
    // The third row also converts: the text "21" becomes the number 21, and False turns the
    // doubling off.
    Case cases[] = {
        {{MakeI4(21)}, 42},                  // left out: default True
        {{MakeI4(21), missing}, 42},         // marked missing
        {{MakeText(u"21"), MakeBool(false)}, 21},
    };
    for (Case& c : cases) {
        VARIANT result;
        VariantInit(&result);
        // Both flags are set, as callers do that cannot tell a method from a property read; the
        // method has to be found all the same. Call clears the strings in its copy of the
        // arguments, so a case can be used just once.
        ASSERT_EQ(Call(2, DISPATCH_METHOD | DISPATCH_PROPERTYGET, c.args, &result), S_OK);
        EXPECT_EQ(result.vt, VT_I4);
        EXPECT_EQ(result.lVal, c.expected);
    }
}

TEST_F(DispatchTest, ArgumentErrors)
{
    VARIANT result;
    VariantInit(&result);
    UINT argErr = 99;
    // Join's second parameter is not optional, so one argument is too few, and the three on the
    // next line are one too many.
    EXPECT_EQ(Call(1, DISPATCH_METHOD, {MakeText(u"a")}, &result), DISP_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(Call(1, DISPATCH_METHOD, {MakeText(u"a"), MakeText(u"b"), MakeText(u"c")}, &result),
              DISP_E_BADPARAMCOUNT);
    // The second argument is rgvarg[0].
    EXPECT_EQ(Call(2, DISPATCH_METHOD, {MakeI4(1), MakeText(u"maybe")}, &result, nullptr, &argErr),
              DISP_E_TYPEMISMATCH);
    // "maybe" is no truth value. It was the last argument in source order and so the first in the
    // reversed array, which makes the reported index 0; the start value 99 shows that it was
    // written.
    EXPECT_EQ(argErr, 0u);
    EXPECT_EQ(Call(99, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Call(3, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND); // a property, not a method
    // None of the failed calls left a result behind, so there is nothing to clear.
    EXPECT_EQ(result.vt, VT_EMPTY);
}

TEST_F(DispatchTest, PropertyPutAndGet)
{
    VARIANT result;
    VariantInit(&result);
    // The property put returns no value, so the result pointer may be null.
    ASSERT_EQ(Call(3, DISPATCH_PROPERTYPUT, {MakeText(u"Tav")}, nullptr, nullptr, nullptr, true), S_OK);
    ASSERT_EQ(Call(3, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(Text(result.bstrVal), u"Tav");
    VariantClear(&result);
}

TEST_F(DispatchTest, ByReferenceArgumentsReachTheCaller)
{
    int32_t value = 41;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_I4;
    // The variant carries the address of value, and Bump increments the number there: 41 becomes
    // 42.
    ref.plVal = &value;
    ASSERT_EQ(Call(4, DISPATCH_METHOD, {ref}, nullptr), S_OK);
    EXPECT_EQ(value, 42);

    // A reference to a variant of the parameter's type: the variant itself changes.
    VARIANT inner = MakeI4(9);
    VARIANT refToVariant;
    VariantInit(&refToVariant);
    refToVariant.vt = VT_BYREF | VT_VARIANT;
    // Two steps lead to the number here: the reference to inner, then inner's own field, which
    // goes from 9 to 10.
    refToVariant.pvarVal = &inner;
    ASSERT_EQ(Call(4, DISPATCH_METHOD, {refToVariant}, nullptr), S_OK);
    EXPECT_EQ(inner.lVal, 10);

    // A value passed by value is the member's own copy.
    VARIANT byValue = MakeI4(7);
    // Invoke gets the address of byValue directly. Call would hand over a copy, and the check
    // below would then hold whatever the member did.
    DISPPARAMS params{&byValue, nullptr, 1, 0};
    ASSERT_EQ(calc.Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(byValue.lVal, 7);
}

TEST_F(DispatchTest, FailureBecomesAnExceptionWithItsErrorInformation)
{
    // Zeroed, so that a string the call does not fill in stays null and can still be passed to
    // SysFreeString.
    EXCEPINFO info{};
    ASSERT_EQ(Call(5, DISPATCH_METHOD, {}, nullptr, &info), DISP_E_EXCEPTION);
    // Invoke's own result just says that the member failed; the member's code travels in scode,
    // and the texts set by Calc::Fail come with it.
    EXPECT_EQ(info.scode, static_cast<HRESULT>(0x80040065u));
    EXPECT_EQ(Text(info.bstrSource), u"Calc::Fail");
    EXPECT_EQ(Text(info.bstrDescription), u"It failed.");
    // The strings in an EXCEPINFO belong to the caller.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    // Without an EXCEPINFO the member's own result comes back.
    EXPECT_EQ(Call(5, DISPATCH_METHOD, {}, nullptr), static_cast<HRESULT>(0x80040065u));
}

} // namespace
