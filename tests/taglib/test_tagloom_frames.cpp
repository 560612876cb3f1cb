// Frame classes, the size coding and the numbered errors, through the frames' own interfaces.

#include "TagTestSupport.h"

#include "platform/com/ComPtr.h"

#include "taglib/ErrConsts.h"
#include "taglib/ID3v2Enums.h"
#include "taglib/clsComment_Frame.h"
#include "taglib/clsFrame.h"
#include "taglib/clsText_Frame.h"
#include "taglib/clsWeb_Frame.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tagtest;
using com::BStr;
using com::ComPtr;

namespace {

// Drives the text, link, comment and plain frame classes through their COM interfaces, and calls
// the size coding and the error raiser directly. NewFrame makes an object and hands it out as
// _clsFrame; Parse and Body then carry a frame body in and out as a SAFEARRAY, while the small
// getters and PutData wrap one property each. Parse and Body clear the thread's error object
// before the call and collect the result through Take, so an Outcome describes that call alone.
// Most tests walk a table of byte sequences and compare the values read, the reported size and the
// bytes written back.
SAFEARRAY* MakeArray(const Bytes& bytes, LONG lower = 0)
{
    // The third argument is the number of elements, not the upper bound, so zero bytes give a
    // valid array with no elements.
    SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, lower, static_cast<ULONG>(bytes.size()));
    // An empty vector may return a null data pointer, which memcpy must not receive even for a
    // length of zero.
    if (!bytes.empty())
        std::memcpy(a->pvData, bytes.data(), bytes.size());
    return a;
}

// Copies the contents out and leaves the array to the caller, who still has to destroy it. The
// starting bounds of 0 and -1 describe an empty array.
Bytes ArrayBytes(SAFEARRAY* a)
{
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(a, 1, &lower);
    SafeArrayGetUBound(a, 1, &upper);
    // Arrays handed out by the frames are expected to start at index 0.
    EXPECT_EQ(lower, 0);
    const auto* p = static_cast<const uint8_t*>(a->pvData);
    // Both bounds are inclusive, hence the + 1: bounds 0 and 4 give five bytes, and 0 and -1 give
    // none.
    return Bytes(p, p + (upper - lower + 1));
}

// A frame of the given kind as its _clsFrame interface.
ComPtr<_clsFrame> NewFrame(char kind)
{
    // The branches have different pointer types, and the last cast to IUnknown gives the whole
    // expression one common type. Casting to the class's own interface first names the base
    // through which IUnknown is reached. A kind other than 'T' or 'W' makes a comment frame.
    IUnknown* object = kind == 'T'   ? static_cast<_clsText_Frame*>(new clsText_Frame())
                       : kind == 'W' ? static_cast<_clsWeb_Frame*>(new clsWeb_Frame())
                                     : static_cast<IUnknown*>(static_cast<_clsComment_Frame*>(new clsComment_Frame()));
    ComPtr<_clsFrame> frame;
    // QueryInterface adds a reference for the smart pointer. The Release that follows gives up the
    // one the object was created with, so the returned pointer is the sole owner and the object
    // goes away with it.
    EXPECT_EQ(object->QueryInterface(IID__clsFrame, frame.PutVoid()), S_OK);
    object->Release();
    return frame;
}

// The array belongs to this helper and is destroyed once the call is over, so whatever the tests
// read from the frame afterwards must have been copied by the frame.
Outcome Parse(_clsFrame* frame, const Bytes& body)
{
    SAFEARRAY* a = MakeArray(body);
    // Drops an error object left on this thread by an earlier call; otherwise its source and text
    // could be taken for those of parseBytes.
    SetErrorInfo(0, nullptr);
    Outcome o = Take(frame->parseBytes(&a));
    SafeArrayDestroy(a);
    return o;
}

// The array pointer starts out null. If getBytes fails without setting it, the result is an empty
// byte list, so a caller that must tell a failure from an empty body passes an Outcome.
Bytes Body(_clsFrame* frame, Outcome* outcome = nullptr)
{
    SAFEARRAY* a = nullptr;
    SetErrorInfo(0, nullptr);
    Outcome o = Take(frame->getBytes(&a));
    if (outcome)
        *outcome = o;
    Bytes bytes = a ? ArrayBytes(a) : Bytes();
    SafeArrayDestroy(a);
    return bytes;
}

int32_t Size(_clsFrame* frame)
{
    // The start value of -1 is no valid size, so a getter that returns S_OK without storing
    // anything shows up in the comparison.
    int32_t size = -1;
    EXPECT_EQ(frame->get_FrameSize(&size), S_OK);
    return size;
}

std::u16string Data(_clsFrame* frame)
{
    BStr data;
    EXPECT_EQ(frame->get_Data(data.Put()), S_OK);
    return data.ToU16();
}

// An ASSERT in a helper leaves only the helper: after a failed put_Data the calling test goes on,
// with the failure recorded.
void PutData(_clsFrame* frame, const std::u16string& text)
{
    BStr value(text);
    // The property takes the address of a BSTR. `raw` is a second copy of the pointer, and `value`
    // keeps ownership and frees the string at the end.
    BSTR raw = value.Get();
    ASSERT_EQ(frame->put_Data(&raw), S_OK);
}

uint8_t Encoding(_clsFrame* frame)
{
    // 0xEE is none of the encodings 0 to 3 used in these tables, so an unset result cannot pass
    // for a real one.
    uint8_t encoding = 0xEE;
    EXPECT_EQ(frame->get_TextEncoding(&encoding), S_OK);
    return encoding;
}

// The result holds its own reference. Used as a temporary, as in the description checks, it lives
// until the end of the full expression, which covers the call made on it.
template <typename I>
ComPtr<I> As(_clsFrame* frame, const IID& iid)
{
    ComPtr<I> out;
    EXPECT_EQ(frame->QueryInterface(iid, out.PutVoid()), S_OK);
    return out;
}

// The NUL counts as a character here. Frames keep the terminator as part of their text, so u"ABC"
// and Nul(u"ABC") are different expected values.
std::u16string Nul(std::u16string s) { return s + u'\0'; }
// The length is given explicitly because the plain constructor from a literal would stop at the
// first NUL: S(u"a\0b", 3) keeps all three characters.
std::u16string S(const char16_t* s, std::size_t n) { return std::u16string(s, n); }

// ---- bodies read and written back ----------------------------------------------------------------

TEST(FrameBodies, ReadAndWrittenBack)
{
    // `encoding` is the byte that was read, while `size` is the length of the body as it would be
    // written. The two can disagree: a Windows-1252 text of 4 bytes keeps encoding 0 but reports
    // 9, because it goes out as UTF-16 with a mark (1 + 2 + 3 * 2).
    struct Case {
        const char* name;
        char kind;
        Bytes body;
        uint8_t encoding;
        std::u16string data;
        std::u16string description; // web and comment frames
        std::u16string language;    // comment frames
        int32_t size;
        Bytes written; // empty: the same bytes as read
    };
    // Reading adds no terminator: a text that came without a NUL is written without one. Where the
    // first string is unterminated, a link takes the bytes as both description and link, so 00 'a'
    // 'b' grows to six bytes, while a comment takes them as its description and leaves its text
    // empty. In a list of UTF-16 strings the mark of each string is dropped on reading and put
    // back on writing, which keeps the 11 bytes of "a", NUL, "b" unchanged.
    const Case cases[] = {
        {"text with its NUL", 'T', {0x00, 0x41, 0x42, 0x43, 0x00}, 0, Nul(u"ABC"), u"", u"", 5, {}},
        {"text of the encoding byte only", 'T', {0x00}, 0, u"", u"", u"", 1, {}},
        {"text in Windows-1252, written in UTF-16", 'T', {0x00, 0x80, 0xE9, 0x9F}, 0, u"\u20AC\u00E9\u0178", u"", u"", 9,
         {0x01, 0xFF, 0xFE, 0xAC, 0x20, 0xE9, 0x00, 0x78, 0x01}},
        {"text in plain Latin-1", 'T', {0x00, 0x43, 0xE9, 0xFF, 0x00}, 0, Nul(u"C\u00E9\u00FF"), u"", u"", 5, {}},
        {"UTF-8 text of other taggers, written in Latin-1", 'T', {0x03, 0x43, 0xC3, 0xA9, 0x00}, 3, Nul(u"C\u00E9"), u"",
         u"", 4, {0x00, 0x43, 0xE9, 0x00}},
        {"UTF-8 text beyond Latin-1, written in UTF-16", 'T', {0x03, 0xE6, 0x97, 0xA5, 0x00}, 3, Nul(u"\u65E5"), u"", u"",
         7, {0x01, 0xFF, 0xFE, 0xE5, 0x65, 0x00, 0x00}},
        {"UTF-16BE text of other taggers", 'T', {0x02, 0x65, 0xE5, 0x00, 0x41, 0x00, 0x00}, 2, Nul(u"\u65E5A"), u"", u"",
         9, {0x01, 0xFF, 0xFE, 0xE5, 0x65, 0x41, 0x00, 0x00, 0x00}},
        {"text in UTF-16 with its mark", 'T', {0x01, 0xFF, 0xFE, 0x54, 0x00}, 1, u"T", u"", u"", 5, {}},
        {"text in big-endian UTF-16", 'T', {0x01, 0xFE, 0xFF, 0x65, 0xE5, 0x00, 0x00}, 1, Nul(u"\u65E5"), u"", u"", 7,
         {0x01, 0xFF, 0xFE, 0xE5, 0x65, 0x00, 0x00}},
        {"two UTF-16 strings", 'T', {0x01, 0xFF, 0xFE, 0x61, 0x00, 0x00, 0x00, 0xFF, 0xFE, 0x62, 0x00}, 1,
         S(u"a\0b", 3), u"", u"", 11, {}},
        {"link", 'W', {0x00, 0x61, 0x00, 0x68, 0x74, 0x74, 0x70, 0x00}, 0, Nul(u"http"), Nul(u"a"), u"", 8, {}},
        {"link without a terminator", 'W', {0x00, 0x61, 0x62}, 0, u"ab", u"ab", u"", 6,
         {0x00, 0x61, 0x62, 0x00, 0x61, 0x62}},
        {"link with a UTF-16 description", 'W', {0x01, 0xFF, 0xFE, 0x64, 0x00, 0x00, 0x00, 0x75, 0x72, 0x6C}, 1,
         u"url", Nul(u"d"), u"", 10, {}},
        {"comment", 'C', {0x00, 0x65, 0x6E, 0x67, 0x00, 0x48, 0x69, 0x00}, 0, Nul(u"Hi"), Nul(u""), u"eng", 8, {}},
        {"comment without a terminator", 'C', {0x00, 0x65, 0x6E, 0x67, 0x61, 0x62}, 0, u"", u"ab", u"eng", 7,
         {0x00, 0x65, 0x6E, 0x67, 0x61, 0x62, 0x00}},
        {"UTF-16 comment of one byte after the language", 'C', {0x01, 0x65, 0x6E, 0x67, 0x41}, 1, u"", u"", u"eng", 8,
         {0x01, 0x65, 0x6E, 0x67, 0xFF, 0xFE, 0x00, 0x00}},
        {"UTF-16BE comment of other taggers", 'C', {0x02, 0x65, 0x6E, 0x67, 0x00, 0x64, 0x00, 0x00, 0x00, 0xE9, 0x00, 0x00},
         2, Nul(u"\u00E9"), Nul(u"d"), u"eng", 8, {0x00, 0x65, 0x6E, 0x67, 0x64, 0x00, 0xE9, 0x00}},
        {"comment in UTF-16", 'C',
         {0x01, 0x65, 0x6E, 0x67, 0xFF, 0xFE, 0x64, 0x00, 0x00, 0x00, 0xFF, 0xFE, 0x48, 0x00, 0x69, 0x00, 0x00, 0x00},
         1, Nul(u"Hi"), Nul(u"d"), u"eng", 18, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = NewFrame(c.kind);
        // An ASSERT ends the whole test, so a body that does not parse also stops the cases after
        // it.
        ASSERT_EQ(Parse(frame.Get(), c.body).hr, S_OK);
        EXPECT_EQ(Encoding(frame.Get()), c.encoding);
        EXPECT_EQ(Data(frame.Get()), c.data);
        if (c.kind == 'W') {
            BStr d;
            As<_clsWeb_Frame>(frame.Get(), IID__clsWeb_Frame)->get_Description(d.Put());
            EXPECT_EQ(d.ToU16(), c.description);
        }
        if (c.kind == 'C') {
            auto comment = As<_clsComment_Frame>(frame.Get(), IID__clsComment_Frame);
            BStr d, l;
            comment->get_Description(d.Put());
            comment->get_Language(l.Put());
            EXPECT_EQ(d.ToU16(), c.description);
            EXPECT_EQ(l.ToU16(), c.language);
        }
        // The size is asked for before the bytes are, so it has to be right without a preceding
        // getBytes.
        EXPECT_EQ(Size(frame.Get()), c.size);
        EXPECT_EQ(Body(frame.Get()), c.written.empty() ? c.body : c.written);
    }
}

// Assigning differs from parsing: put_Data adds a NUL when the text lacks one at its end, even to
// an empty text.
TEST(FrameBodies, AssignedTextsGetOneTerminator)
{
    auto text = NewFrame('T');
    PutData(text.Get(), u"Rock");
    EXPECT_EQ(Data(text.Get()), Nul(u"Rock"));
    // One encoding byte, four letters and the added NUL make 6; the empty text below still needs
    // encoding and NUL, which makes 2.
    EXPECT_EQ(Size(text.Get()), 6);
    PutData(text.Get(), u"");
    EXPECT_EQ(Data(text.Get()), Nul(u""));
    EXPECT_EQ(Size(text.Get()), 2);
    PutData(text.Get(), Nul(u"x"));
    EXPECT_EQ(Data(text.Get()), Nul(u"x")); // already ends with one

    auto comment = NewFrame('C');
    PutData(comment.Get(), u"Nice");
    // A new comment frame has no language, which goes out as three zero bytes. The fifth zero ends
    // the empty description, and the text with its NUL follows.
    EXPECT_EQ(Body(comment.Get()), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x4E, 0x69, 0x63, 0x65, 0x00}));

    auto c = As<_clsComment_Frame>(comment.Get(), IID__clsComment_Frame);
    struct LanguageCase {
        std::u16string given, stored;
    };
    // The language field has a fixed width of three characters: shorter input is filled with
    // blanks and longer input is cut.
    for (const LanguageCase& l : {LanguageCase{u"en", u"en "}, LanguageCase{u"english", u"eng"}}) {
        BStr value(l.given);
        BSTR raw = value.Get();
        ASSERT_EQ(c->put_Language(&raw), S_OK);
        BStr read;
        c->get_Language(read.Put());
        EXPECT_EQ(read.ToU16(), l.stored);
    }
    BStr lang(u"eng"), desc(u"ab");
    BSTR rawLang = lang.Get(), rawDesc = desc.Get();
    c->put_Language(&rawLang);
    c->put_Description(&rawDesc);
    PutData(comment.Get(), u"Hi");
    // Encoding (1), language (3), "ab" with its NUL (3) and "Hi" with its NUL (3) give the 10
    // bytes checked next. The earlier text "Nice" is replaced, not extended.
    EXPECT_EQ(Body(comment.Get()), (Bytes{0x00, 0x65, 0x6E, 0x67, 0x61, 0x62, 0x00, 0x48, 0x69, 0x00}));
    EXPECT_EQ(Size(comment.Get()), 10);
}

// Encoding 0 is written only for texts that ISO-8859-1 and Windows-1252 read alike.
TEST(FrameBodies, TextsOutsidePlainLatin1AreWrittenInUtf16)
{
    struct Case {
        const char* name;
        std::u16string text;
        Bytes body;
    };
    // The two one-byte code pages differ in 0x80 to 0x9F. U+0081 is a control character in
    // ISO-8859-1 but not assigned in Windows-1252, so it needs UTF-16 although its value fits a
    // byte. Letters from 0xA0 up are the same in both and stay at one byte each.
    const Case cases[] = {
        {"Japanese", u"\u65E5\u672C", {0x01, 0xFF, 0xFE, 0xE5, 0x65, 0x2C, 0x67, 0x00, 0x00}},
        {"euro sign", u"5\u20AC", {0x01, 0xFF, 0xFE, 0x35, 0x00, 0xAC, 0x20, 0x00, 0x00}},
        {"curly apostrophe and dash", u"a\u2019\u2013", {0x01, 0xFF, 0xFE, 0x61, 0x00, 0x19, 0x20, 0x13, 0x20, 0x00, 0x00}},
        {"a C1 control", u"\u0081", {0x01, 0xFF, 0xFE, 0x81, 0x00, 0x00, 0x00}},
        {"Latin-1 letters", u"\u00C9t\u00E9 \u00BD", {0x00, 0xC9, 0x74, 0xE9, 0x20, 0xBD, 0x00}},
        {"ASCII", u"Rock", {0x00, 0x52, 0x6F, 0x63, 0x6B, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = NewFrame('T');
        PutData(text.Get(), c.text);
        // The size has to follow the same choice of encoding as the writer: "5" and the euro sign
        // give 1 + 2 + 3 * 2 = 9 bytes, not 4.
        EXPECT_EQ(Size(text.Get()), static_cast<int32_t>(c.body.size()));
        EXPECT_EQ(Body(text.Get()), c.body);
    }

    // A comment is written in UTF-16 when its description or its text needs it.
    auto comment = NewFrame('C');
    PutData(comment.Get(), u"\u2026");
    // One encoding byte governs both strings, so the empty description also becomes UTF-16 and
    // takes four bytes: its mark and a two-byte NUL.
    EXPECT_EQ(Body(comment.Get()),
              (Bytes{0x01, 0x00, 0x00, 0x00, 0xFF, 0xFE, 0x00, 0x00, 0xFF, 0xFE, 0x26, 0x20, 0x00, 0x00}));

    // The link itself stays one byte a character, as the standard has it.
    auto link = NewFrame('W');
    PutData(link.Get(), u"http://x/\u00E9");
    BStr d(u"\u0416");
    BSTR raw = d.Get();
    As<_clsWeb_Frame>(link.Get(), IID__clsWeb_Frame)->put_Description(&raw);
    // The description forces encoding 1, but that byte does not apply to the link, where the
    // accented letter is the single byte 0xE9 and the NUL is one byte too.
    EXPECT_EQ(Body(link.Get()), Concat({{0x01, 0xFF, 0xFE, 0x16, 0x04, 0x00, 0x00}, FromText("http://x/\xE9"), {0x00}}));
}

// Bodies of more than 32,767 bytes are read in full, but not written.
TEST(FrameBodies, SixteenBitBodyLimit)
{
    for (const auto& [size, fails] : {std::pair{32767, false}, std::pair{32768, true}, std::pair{40000, true}}) {
        for (char kind : {'T', 'W', 'C'}) {
            // All letters 'A' after encoding 0. In a link the zero at index 4 ends a description
            // of three letters; in a comment, bytes 1 to 3 are the language and the zero ends an
            // empty description. Either way size - 5 characters of text remain.
            Bytes body(static_cast<std::size_t>(size), 0x41);
            body[0] = 0;
            if (kind != 'T')
                body[4] = 0; // the end of a description
            auto frame = NewFrame(kind);
            EXPECT_EQ(Parse(frame.Get(), body).hr, S_OK) << size << kind;
            EXPECT_EQ(Data(frame.Get()).size(), static_cast<std::size_t>(size) - (kind == 'T' ? 1 : 5)) << size << kind;
            // The limit applies to getBytes alone; the size is reported in full beyond it, for
            // example 40000.
            EXPECT_EQ(Size(frame.Get()), size);
            Outcome written;
            Bytes bytes = Body(frame.Get(), &written);
            EXPECT_EQ(written.hr, fails ? static_cast<HRESULT>(0x800A0006u) : S_OK) << size << kind;
            EXPECT_EQ(bytes, fails ? Bytes() : body);
        }

        auto assigned = NewFrame('T');
        // The length is chosen so that the body comes out at exactly `size`: 32765 letters plus
        // two bytes are 32767 and pass, while 32766 letters make 32768 and overflow.
        PutData(assigned.Get(), std::u16string(static_cast<std::size_t>(size) - 2, u'b')); // + encoding + NUL
        Outcome written;
        Body(assigned.Get(), &written);
        EXPECT_EQ(written.hr, fails ? static_cast<HRESULT>(0x800A0006u) : S_OK) << size;
        if (fails) {
            EXPECT_EQ(written.description, u"Overflow");
            EXPECT_EQ(written.source, u"Tagloom.clsText_Frame");
        }
    }
}

// ---- errors of the frame members ------------------------------------------------------------------

TEST(FrameErrors, NumberSourceAndText)
{
    struct Case {
        const char* name;
        char kind;
        Bytes body;
        uint32_t number;
        const char16_t* source;
        const char16_t* description;
    };
    // The low word of each number is the message number: 0x68 is 104, the invalid comment. A
    // comment needs more than its encoding and language, so 4 bytes are refused, while the text
    // and link classes refuse an empty body.
    const Case cases[] = {
        {"comment of 4 bytes", 'C', {0, 0x65, 0x6E, 0x67}, 0x80040068, u"Comment_Frame::parseBytes",
         u"The data supplied does not make a valid comment frame."},
        {"empty text", 'T', {}, 0x80040069, u"TextFrame::parseBytes", u"The data supplied does not make a valid text frame"},
        {"empty link", 'W', {}, 0x8004006A, u"Web_Frame::parseBytes", u"The data supplied does not make a valid web frame."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = NewFrame(c.kind);
        // The text is set before the failing parse so that the last check can show that a refused
        // body does not overwrite it.
        PutData(frame.Get(), u"kept");
        Outcome o = Parse(frame.Get(), c.body);
        EXPECT_EQ(o.hr, static_cast<HRESULT>(c.number));
        EXPECT_EQ(o.source, c.source);
        EXPECT_EQ(o.description, c.description);
        EXPECT_EQ(Data(frame.Get()), Nul(u"kept")); // the frame is as it was
    }
}

TEST(FrameErrors, IdentifierAndFlags)
{
    struct IdCase {
        char kind;
        const char16_t* source;
    };
    for (const IdCase& c : {IdCase{'T', u"Text_Frame::FrameID"}, IdCase{'W', u"Web_Frame::FrameID"},
                            IdCase{'C', u"Comment_Frame::FrameID"}}) {
        auto frame = NewFrame(c.kind);
        BStr good(u"TIT2"), bad(u"TIT");
        BSTR raw = good.Get();
        // A valid identifier goes in first, so the later read can tell a refused value from one
        // that was stored or cleared.
        ASSERT_EQ(frame->put_FrameID(&raw), S_OK);
        raw = bad.Get();
        SetErrorInfo(0, nullptr);
        Outcome o = Take(frame->put_FrameID(&raw));
        EXPECT_EQ(o.hr, static_cast<HRESULT>(0x80040066u));
        EXPECT_EQ(o.source, c.source);
        EXPECT_EQ(o.description, u"The frame ID, TIT, supplied is invalid.");
        BStr id;
        frame->get_FrameID(id.Put());
        EXPECT_EQ(id.ToU16(), u"TIT2");
    }

    auto frame = NewFrame('W');
    SAFEARRAY* flags = MakeArray({0x40, 0x20});
    ASSERT_EQ(frame->setFlags(&flags), S_OK);
    // The caller's array is destroyed before getFlags is called, so the frame must hold a copy of
    // the two bytes.
    SafeArrayDestroy(flags);
    // Flags are exactly two bytes. One and three are refused, and the values stored before must
    // survive both attempts.
    for (const Bytes& wrong : {Bytes{1}, Bytes{1, 2, 3}}) {
        SAFEARRAY* a = MakeArray(wrong);
        SetErrorInfo(0, nullptr);
        Outcome o = Take(frame->setFlags(&a));
        SafeArrayDestroy(a);
        EXPECT_EQ(o.hr, static_cast<HRESULT>(0x8004006Bu));
        EXPECT_EQ(o.source, u"Web_Frame::setFlags");
    }
    SAFEARRAY* out = MakeArray({9, 9, 9}); // replaced by a new two-byte array
    ASSERT_EQ(frame->getFlags(&out), S_OK);
    EXPECT_EQ(ArrayBytes(out), (Bytes{0x40, 0x20}));
    SafeArrayDestroy(out);
}

// ---- interfaces of the frame classes ----------------------------------------------------------------

DISPID DispatchId(IDispatch* d, const char16_t* name)
{
    std::u16string n(name);
    // GetIDsOfNames takes pointers to non-const characters, so the name is copied into a local
    // string that it may point into.
    LPOLESTR names[] = {n.data()};
    DISPID id = 0;
    return d->GetIDsOfNames(IID_NULL, names, 1, 0, &id) == S_OK ? id : DISPID_UNKNOWN;
}

TEST(FrameInterfaces, EachInterfaceAnswersItsOwnMembers)
{
    auto frame = NewFrame('T');
    ComPtr<IDispatch> own;
    ASSERT_EQ(frame->QueryInterface(IID_IDispatch, own.PutVoid()), S_OK);
    ComPtr<IUnknown> a, b;
    frame->QueryInterface(IID_IUnknown, a.PutVoid());
    own->QueryInterface(IID_IUnknown, b.PutVoid());
    // COM requires that asking any interface of an object for IUnknown gives the same pointer;
    // comparing these two is the valid test for one object.
    EXPECT_EQ(a.Get(), b.Get()); // one identity
    EXPECT_EQ(DispatchId(own.Get(), u"Data"), DISPID_UNKNOWN); // _clsText_Frame has no members
    // The lower-case spelling resolves as well, since names are looked up without regard to case.
    EXPECT_EQ(DispatchId(frame.Get(), u"data"), 0x68030000);   // _clsFrame has
    EXPECT_EQ(DispatchId(frame.Get(), u"FrameSize"), 0x68030002);

    auto comment = NewFrame('C');
    ComPtr<IDispatch> commentDispatch;
    comment->QueryInterface(IID_IDispatch, commentDispatch.PutVoid());
    // The comment's default dispatch interface is its own one and has members, unlike that of the
    // text frame above.
    EXPECT_EQ(DispatchId(commentDispatch.Get(), u"language"), 0x68030005);
    EXPECT_EQ(DispatchId(commentDispatch.Get(), u"Description"), 0x68030004);
    ComPtr<IUnknown> none;
    EXPECT_EQ(comment->QueryInterface(IID__clsWeb_Frame, none.PutVoid()), E_NOINTERFACE);

    // The plain frame class does nothing and reads empty.
    ComPtr<_clsFrame> plain = ComPtr<_clsFrame>::Attach(new clsFrame());
    PutData(plain.Get(), u"ignored");
    EXPECT_EQ(Data(plain.Get()), u"");
    EXPECT_EQ(Size(plain.Get()), 0);
    SAFEARRAY* untouched = MakeArray({7});
    // Remembers the pointer to show that the plain frame returns S_OK without touching the
    // caller's array, which therefore still has to be destroyed here.
    SAFEARRAY* before = untouched;
    EXPECT_EQ(plain->getBytes(&untouched), S_OK);
    EXPECT_EQ(untouched, before);
    SafeArrayDestroy(untouched);
}

// ---- the size coding ------------------------------------------------------------------------------

TEST(SizeCoding, SevenBitsAByte)
{
    // Each byte carries 7 bits, high byte first: 257 is 2 * 128 + 1, hence 02 01. Four bytes hold
    // 28 bits, so 268435455 is the largest value that fits, and the next one loses its only set
    // bit and becomes all zeros without an error.
    const std::pair<int32_t, std::array<uint8_t, 4>> coded[] = {
        {257, {0x00, 0x00, 0x02, 0x01}}, {127, {0x00, 0x00, 0x00, 0x7F}}, {128, {0x00, 0x00, 0x01, 0x00}},
        {268435455, {0x7F, 0x7F, 0x7F, 0x7F}}, {268435456, {0x00, 0x00, 0x00, 0x00}}};
    for (const auto& [value, bytes] : coded) {
        std::array<uint8_t, 4> out{};
        ID3v2Enums::LongToByte(value, out);
        EXPECT_EQ(out, bytes) << value;
    }
    EXPECT_EQ(ID3v2Enums::ByteToLong({0x00, 0x00, 0x00, 0x80}), 128); // bit 7 is not masked
    EXPECT_EQ(ID3v2Enums::ByteToLong({0x00, 0x00, 0x02, 0x01}), 257);
    // 01 2C is 128 + 44 = 172 in this coding but 300 as a plain number; the tag tests rely on that
    // difference.
    EXPECT_EQ(ID3v2Enums::ByteToLong({0x00, 0x00, 0x01, 0x2C}), 172);
    EXPECT_EQ(ID3v2Enums::Shift(-7, 1, 2), -3); // cut toward zero
    EXPECT_EQ(ID3v2Enums::Shift(5, 3, 7), 0);
    try {
        // 0x40000000 shifted left by two does not fit a signed 32-bit number, so an error has to
        // be raised and the value must not wrap.
        ID3v2Enums::Shift(0x40000000, 2, 1);
        ADD_FAILURE() << "no overflow";
    } catch (const TagError& e) {
        EXPECT_EQ(e.number, static_cast<HRESULT>(0x800A0006u));
        EXPECT_EQ(e.source, u"Shift");
    }
}

// ---- the string table -----------------------------------------------------------------------------

TEST(NumberedErrors, PlaceholdersAreReplacedOnce)
{
    // Runs the callable and returns the error it raised. If nothing is raised the result is a
    // default TagError, so the comparisons fail instead of the test passing unnoticed.
    auto raised = [](auto&& raise) {
        try {
            raise();
        } catch (const TagError& e) {
            return e;
        }
        return TagError{};
    };
    // The value contains the placeholder itself. Scanning the result again would expand it a
    // second time, so the expected message still holds %FILE%.
    TagError e = raised([] { ErrConsts::RaiseError(109, u"ID3v2::ReadTag", {u"%FILE%"}, {u"/a/%FILE%.mp3"}); });
    EXPECT_EQ(e.number, static_cast<HRESULT>(0x8004006Du));
    EXPECT_EQ(e.description, u"The file, /a/%FILE%.mp3, was not found.");

    // Two placeholders but one value: the call reports this mismatch, with RaiseError as the
    // source, in place of message 111 and the caller's source.
    e = raised([] { ErrConsts::RaiseError(111, u"x", {u"%FILE%", u"%ID%"}, {u"f"}); });
    EXPECT_EQ(e.number, static_cast<HRESULT>(0x800403E8u));
    EXPECT_EQ(e.source, u"RaiseError");
    EXPECT_EQ(e.description, u"The replace array size does not match the with array");

}

// Every message as the caller reads it, word for word, blanks and missing stops included.
TEST(NumberedErrors, TheThirteenMessages)
{
    struct Case {
        int32_t n;
        const char16_t* placeholder; // null: raised without replacement
        const char16_t* description;
    };
    const Case cases[] = {
        {101, u"%ID%", u"The field ID, TXX, supplied is invalid."},
        {102, u"%ID%", u"The frame ID, TXX, supplied is invalid."},
        {103, nullptr, u"The frame object supplied is invalid."},
        {104, nullptr, u"The data supplied does not make a valid comment frame."},
        {105, nullptr, u"The data supplied does not make a valid text frame"},
        {106, nullptr, u"The data supplied does not make a valid web frame."},
        {107, nullptr, u"The flag data supplied is either invalid or out of an acceptable range."},
        {108, u"%FRAMEID%", u"An unknown frame ID (TXX)  was supplied."},
        {109, u"%FILE%", u"The file, TXX, was not found."},
        {110, nullptr, u"The frame header data is of an incorrect size."},
        {111, u"%FILE%", u"The file TXX, is read only"},
        {112, u"%FILE%", u"The file TXX has an invalid file size."},
        {113, nullptr, u"The source array and destination array are not the same size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        try {
            if (c.placeholder)
                ErrConsts::RaiseError(c.n, u"Some::Source", {c.placeholder}, {u"TXX"});
            else
                ErrConsts::RaiseError(c.n, u"Some::Source");
        } catch (const TagError& e) {
            // The number is 0x80040000 plus the message number, so 101 becomes 0x80040065.
            EXPECT_EQ(e.number, static_cast<HRESULT>(0x80040000u + static_cast<uint32_t>(c.n)));
            EXPECT_EQ(e.source, u"Some::Source");
            EXPECT_EQ(e.description, c.description);
            // Skips the failure below, which is reached only when RaiseError returns without
            // raising.
            continue;
        }
        ADD_FAILURE() << "nothing raised";
    }
}

} // namespace
