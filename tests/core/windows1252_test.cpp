/*
 * Checks the Windows-1252 conversions: that decoding and then encoding gives back all 256 bytes,
 * that single bytes decode to and encode from the expected characters, that characters with no
 * byte become question marks, and that windows1252Length agrees with the size encodeWindows1252
 * returns.
 */
#include "core/config/windows1252.h"

#include <gtest/gtest.h>

using tarnwick::decodeWindows1252;
using tarnwick::encodeWindows1252;
using tarnwick::windows1252Length;

namespace {

TEST(Windows1252Test, EveryByteSurvivesDecodeAndEncode) {
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(static_cast<char>(value));
    // Decoding gives one character per byte, so 256 bytes become 256 characters; the exact round
    // trip also shows that no two bytes decode to the same character.
    const QString text = decodeWindows1252(bytes);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encodeWindows1252(text), bytes);
}

TEST(Windows1252Test, DecodesTheCodePageCharacters) {
    struct Case {
        unsigned char byte;
        char16_t character;
    };
    // Each case is checked in both directions, byte to character and back. Some bytes pair with
    // the character of equal value, others with one far above 0xFF.
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, u'A'},    {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x85, 0x2026}, {0x8A, 0x0160},  {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090},
        {0x92, 0x2019}, {0x99, 0x2122},  {0x9D, 0x009D}, {0x9E, 0x017E}, {0x9F, 0x0178},
        {0xA0, 0x00A0}, {0xE9, u'\xE9'}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        const QByteArray byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(decodeWindows1252(byte), QString(QChar(c.character)));
        EXPECT_EQ(encodeWindows1252(QString(QChar(c.character))), byte);
    }
}

TEST(Windows1252Test, WritesQuestionMarksForCharactersOutsideTheCodePage) {
    // U+0080 and U+009F have no byte: 0x80 and 0x9F are the euro sign and Y with diaeresis.
    EXPECT_EQ(encodeWindows1252(u"\u03A9 \u0080\u009F"), QByteArray("? ??"));
    // A character beyond the basic plane is one character, so one question mark.
    EXPECT_EQ(encodeWindows1252(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                  "b")),
              QByteArray("a?b"));
    // A lone surrogate is not part of a pair, so it still counts as one character and gets one
    // question mark.
    EXPECT_EQ(encodeWindows1252(QString(QChar(0xD800))), QByteArray("?"));
    EXPECT_EQ(encodeWindows1252(QString::fromUtf8("Pok\xC3\xA9mons \xE2\x82\xAC")),
              QByteArray("Pok\xE9mons \x80"));
}

TEST(Windows1252Test, LengthIsTheEncodedLength) {
    // Surrogates alone, in reverse order or next to a pair check that the length counts a valid
    // pair as one and each stray half as one, as the encoder does: the sixth text, a lone high
    // surrogate and then a pair, encodes to 2 bytes.
    const QString texts[] = {
        QString(),
        QString::fromUtf8("Pok\xC3\xA9mons \xE2\x82\xAC"),
        QString::fromUtf8("a\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                          "b"),
        QString(QChar(0xD800)),                                 // a lone high surrogate
        QString(QChar(0xDC00)) + QChar(0xD800),                 // low before high: two characters
        QString(QChar(0xD800)) + QChar(0xD800) + QChar(0xDC00), // a lone one, then a pair
        QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0xD800),
    };
    for (const QString& text : texts)
        EXPECT_EQ(windows1252Length(text), encodeWindows1252(text).size()) << text.size();
}

} // namespace
