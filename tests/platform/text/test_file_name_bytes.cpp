// The file-name byte rule: a name's bytes that are no UTF-8 survive the way to UTF-16 and back.
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileNameBytes, KeepEveryByte)
{
    // Each byte that is no part of well-formed UTF-8 stands for U+DC00 + the byte, and the way
    // back gives the same bytes; well-formed characters read as themselves.
    struct Case {
        std::string bytes;
        std::u16string name;
    };
    const Case cases[] = {
        {"caf\xE9.mp3", u"caf\xDCE9.mp3"},                      // Latin-1
        {"caf\xC3\xA9.mp3", u"caf\u00E9.mp3"},                   // UTF-8
        {"\xE9\xC3\xA9", std::u16string{0xDCE9, 0x00E9}},        // both in one name
        {"\xED\xA0\x80", std::u16string{0xDCED, 0xDCA0, 0xDC80}}, // an encoded surrogate
        {"\xC0\xAF", std::u16string{0xDCC0, 0xDCAF}},            // an overlong "/"
        {"a\xE2\x82", std::u16string{u'a', 0xDCE2, 0xDC82}},      // cut short at the end
        {"\xF4\x90\x80\x80", std::u16string{0xDCF4, 0xDC90, 0xDC80, 0xDC80}}, // beyond U+10FFFF
        {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},                      // a pair
        {"\xF0\x9F\x8E\xB5\xB5", std::u16string{0xD83C, 0xDFB5, 0xDCB5}}, // a pair, then a stray
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unicode::FileNameToUtf16(c.bytes), c.name) << c.bytes;
        EXPECT_EQ(unicode::Utf16ToFileName(c.name), c.bytes) << c.bytes;
    }
    // Other unpaired surrogates cannot come from a name: they become U+FFFD.
    EXPECT_EQ(unicode::Utf16ToFileName(std::u16string{u'x', 0xD800, u'y', 0xDC10}), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
}

} // namespace
