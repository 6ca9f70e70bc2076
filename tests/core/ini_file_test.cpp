/*
 * Checks parseIniInteger and IniFile against real files that the IniFolder fixture writes into a
 * fresh temporary folder for each test. Each IniFileTest lays down raw bytes as test.ini with
 * fileWith, builds an IniFile on that path, then either reads through it or writes through it and
 * compares the file's exact bytes read back with bytes(). The table kIntegerCases drives both the
 * direct parser test and a readInteger test, so the two paths must agree row for row. The
 * remaining tests cover line ends, case-blind matching, trimming, duplicates, defaults, NUL bytes,
 * length and list limits, in-place edits, encodings, erasing, and refused writes.
 */
#include "core/config/ini_file.h"

#include "fixtures/ini_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <gtest/gtest.h>
#include <optional>

using tarnwick::IniFile;
using tarnwick::parseIniInteger;
using tarnwick::testing::IniFolder;

namespace {

// One parser input and its outcome, shared by the parser test and the readInteger test.
struct IntegerCase {
    const char* text;
    // std::nullopt means the text is rejected; through readInteger a rejected value yields the
    // caller's default instead.
    std::optional<std::int32_t> expected;
};

// The parser sees the value as the file gives it, already trimmed of blanks.
const IntegerCase kIntegerCases[] = {
    {"$1A2", 418},
    {"0x1a2", 418},
    {"X1a2", 418},
    {"x1A2", 418},
    {"418", 418},
    {"0418", 418},
    {"00000000000000000418", 418},
    {"0X1A", 26},
    {"$0", 0},
    {"0x0", 0},
    {"+5", 5},
    {"-0", 0},
    {"-12", -12},
    {"$FFFFFFFF", -1},
    {"$80000000", INT32_MIN},
    {"$7fffffff", INT32_MAX},
    {"$00000010", 16},
    {"2147483647", INT32_MAX},
    {"-2147483648", INT32_MIN},
    {"+2147483647", INT32_MAX},
    {"-$10", std::nullopt},
    {"$", std::nullopt},
    {"x", std::nullopt},
    {"X", std::nullopt},
    {"0x", std::nullopt},
    {"0xx1", std::nullopt},
    {"", std::nullopt},
    {"12abc", std::nullopt},
    {"1 2", std::nullopt},
    {"$ 1", std::nullopt},
    {"- 5", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"+$5", std::nullopt},
    {"$-5", std::nullopt},
    {"$12g", std::nullopt},
    {"1.5", std::nullopt},
    {"yes", std::nullopt},
    {"$123456789", std::nullopt},
    {"$000000001", std::nullopt},
    {"2147483648", std::nullopt},
    {"+2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
};

// The table shows the limits: hexadecimal takes at most eight digits, leading zeros included, read
// as 32 bits, so $FFFFFFFF gives -1 while $000000001 fails. Decimal is checked by value, so twenty
// characters with leading zeros pass but 2147483648 fails. A sign is allowed only before decimal
// digits.
TEST(IniIntegerTest, ParsesEveryFormAndRejectsEverythingElse) {
    for (const IntegerCase& c : kIntegerCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseIniInteger(QString::fromLatin1(c.text)), c.expected);
    }
}

// Only the space character is skipped, and only in front. A trailing space or a leading tab
// rejects the whole value.
TEST(IniIntegerTest, SkipsOnlyLeadingSpaces) {
    EXPECT_EQ(parseIniInteger(QStringLiteral(" 12")), 12);
    EXPECT_EQ(parseIniInteger(QStringLiteral("   $10")), 16);
    // "0x" after spaces is not at the start, so the second hexadecimal form takes it.
    EXPECT_EQ(parseIniInteger(QStringLiteral("  0x10")), 16);
    EXPECT_EQ(parseIniInteger(QStringLiteral("12 ")), std::nullopt);
    EXPECT_EQ(parseIniInteger(QStringLiteral("\t12")), std::nullopt);
    // Only ASCII digits are digits.
    EXPECT_EQ(parseIniInteger(QString::fromUtf8("\xD9\xA3")), std::nullopt);
    EXPECT_EQ(parseIniInteger(QString::fromUtf8("\xEF\xBC\x91")), std::nullopt);
}

// SetUp stops the test at once if the temporary folder could not be made, because every helper
// below writes into it.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The file is written before the IniFile is built on the path that folder.write returns.
    IniFile fileWith(const QByteArray& bytes) { return IniFile(folder.write("test.ini", bytes)); }
    // Raw bytes from disk, so a write can be checked byte for byte, line ends included.
    QByteArray bytes() const { return folder.read("test.ini"); }

    IniFolder folder;
};

TEST_F(IniFileTest, ReadsEveryKindOfLineEnd) {
    // CRLF, LF, no line end after the last line, and a mix of the two must all give the same two
    // entries, listed in file order.
    const QByteArray contents[] = {
        "[Sec]\r\nk=v\r\nlast=end\r\n",
        "[Sec]\nk=v\nlast=end\n",
        "[Sec]\r\nk=v\r\nlast=end",
        "[Sec]\nk=v\r\nlast=end",
    };
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.toStdString());
        const IniFile ini = fileWith(content);
        EXPECT_EQ(ini.readString("Sec", "k"), "v");
        EXPECT_EQ(ini.readString("Sec", "last"), "end");
        EXPECT_EQ(ini.keyNames("Sec"), QStringList({"k", "last"}));
    }
}

TEST_F(IniFileTest, MatchesSectionsAndKeysIgnoringCase) {
    // An 80-character key, built by repeating "Long" twenty times, is matched in both cases below.
    const QByteArray longKey = QByteArray("Long").repeated(20);
    // The section header holds a raw 0xC9 byte in a file without a byte order mark. It is decoded
    // as a single character, so a lookup written in lower case still finds it, showing that case
    // folding goes beyond ASCII.
    const IniFile ini = fileWith("[sample town]\r\nStart Offset=$10\r\n[POK\xC9]\r\nK=1\r\n"
                                 "\xC9tat=2\r\n" +
                                 longKey + "=3\r\n");
    EXPECT_EQ(ini.readInteger("Sample Town", "start offset"), 16);
    // The name asked for is trimmed of spaces and tabs before it is compared.
    EXPECT_EQ(ini.readInteger("SAMPLE TOWN", " \tSTART OFFSET "), 16);
    EXPECT_EQ(ini.readString(QString::fromUtf8("pok\xC3\xA9"), "k"), "1");
    EXPECT_EQ(ini.readString(QString::fromUtf8("pok\xC3\xA9"), QString::fromUtf8("\xC3\xA9TAT")),
              "2");
    EXPECT_EQ(ini.readString(QString::fromUtf8("pok\xC3\xA9"), QString(longKey).toUpper()), "3");
    EXPECT_EQ(ini.readString(QString::fromUtf8("pok\xC3\xA9"), QString(longKey).toLower() + " "),
              "3");
    // Names are returned as the file spells them.
    EXPECT_EQ(ini.sectionNames(), QStringList({"sample town", QString::fromUtf8("POK\xC3\x89")}));
    // Listing keys uses the same case-blind section match as reading.
    EXPECT_EQ(ini.keyNames("SAMPLE TOWN"), QStringList({"Start Offset"}));
}

TEST_F(IniFileTest, TrimsBlanksAndSplitsAtTheFirstEqualsSign) {
    // Blanks around the header and text after "]" are ignored, and the name inside the brackets is
    // trimmed. The key line is split at its first "=", and both sides are trimmed, so the value
    // keeps its inner "a = b".
    const IniFile ini = fileWith("  [ Sec ]  trailing\r\n \t key \t= \t a = b \t\r\nempty=\r\n");
    EXPECT_EQ(ini.sectionNames(), QStringList({"Sec"}));
    EXPECT_EQ(ini.keyNames("Sec"), QStringList({"key", "empty"}));
    EXPECT_EQ(ini.readString(" Sec ", "key"), "a = b");
    // A present but empty value is empty, not the default.
    EXPECT_EQ(ini.readString("Sec", "empty", "default"), "");
    // readInteger falls back to its default because an empty text is a rejected row in the integer
    // table.
    EXPECT_EQ(ini.readInteger("Sec", "empty", 7), 7);
}

TEST_F(IniFileTest, FirstSectionAndFirstKeyWin) {
    // Holds a duplicate key differing only in case (k, K) and a second section [a] with the same
    // name as [A].
    const IniFile ini = fileWith("[A]\r\nk=1\r\nK=2\r\n[B]\r\n[a]\r\nk=3\r\nj=4\r\n");
    EXPECT_EQ(ini.readString("A", "k"), "1");
    // Only the first section of a name is consulted.
    EXPECT_EQ(ini.readString("A", "j", "none"), "none");
    // The later [a] is folded into A and is not listed a second time.
    EXPECT_EQ(ini.sectionNames(), QStringList({"A", "B"}));
    // Only k is listed: K is the same name, and the keys of the later [a] are never seen.
    EXPECT_EQ(ini.keyNames("a"), QStringList({"k"}));
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGiveTheDefault) {
    // Nothing exists at this path, and reading must not create it, as checked at the end of this
    // block.
    const IniFile missing(folder.path("missing.ini"));
    EXPECT_EQ(missing.readString("A", "k", "def"), "def");
    EXPECT_EQ(missing.readInteger("A", "k", 5), 5);
    EXPECT_TRUE(missing.readBool("A", "k", true));
    EXPECT_TRUE(missing.sectionNames().isEmpty());
    EXPECT_TRUE(missing.keyNames("A").isEmpty());
    EXPECT_FALSE(folder.exists("missing.ini"));

    // An existing file gives the default when either the section or the key is missing.
    const IniFile ini = fileWith("[A]\r\nk=v\r\n");
    EXPECT_EQ(ini.readString("B", "k", "def"), "def");
    EXPECT_EQ(ini.readString("A", "x", "def"), "def");
    EXPECT_TRUE(ini.keyNames("B").isEmpty());
}

TEST_F(IniFileTest, ReadIntegerAndReadBoolTakeTheTrimmedValue) {
    // Values are trimmed before they are parsed, so leading blanks, trailing blanks and tabs all
    // give the number.
    const IniFile ini = fileWith("[S]\r\nlead= 12\r\ntrail=12 \r\ntabs=\t$1A2\t\r\n"
                                 "two=2\r\nminus=-1\r\nzero=0\r\nyes=yes\r\n");
    EXPECT_EQ(ini.readInteger("S", "lead", -7), 12);
    EXPECT_EQ(ini.readInteger("S", "trail", -7), 12);
    EXPECT_EQ(ini.readInteger("S", "tabs", -7), 418);
    // "yes" is not an integer, so the default -7 comes back.
    EXPECT_EQ(ini.readInteger("S", "yes", -7), -7);
    // readBool reads an integer, and any nonzero value, such as 2 or -1, is true.
    EXPECT_TRUE(ini.readBool("S", "two"));
    EXPECT_TRUE(ini.readBool("S", "minus"));
    EXPECT_FALSE(ini.readBool("S", "zero", true));
    // A value that is not an integer returns whatever default is passed, as the next line shows
    // with true.
    EXPECT_FALSE(ini.readBool("S", "yes", false));
    EXPECT_TRUE(ini.readBool("S", "yes", true));
    // With no default given, a missing key reads as false.
    EXPECT_FALSE(ini.readBool("S", "missing"));
}

TEST_F(IniFileTest, ReadIntegerAgreesWithTheParserOnEveryCase) {
    // Writes one key per table row, named k0, k1 and so on, with the row's index taken as a
    // pointer difference into the array.
    QByteArray content = "[S]\r\n";
    for (const IntegerCase& c : kIntegerCases)
        content += QByteArray("k") + QByteArray::number(&c - kIntegerCases) + '=' + c.text + "\r\n";
    const IniFile ini = fileWith(content);
    for (const IntegerCase& c : kIntegerCases) {
        SCOPED_TRACE(c.text);
        const QString key = "k" + QString::number(&c - kIntegerCases);
        // A row the parser rejects must produce the default 777. An accepted row must produce the
        // same number as parseIniInteger.
        EXPECT_EQ(ini.readInteger("S", key, 777), c.expected.value_or(777));
    }
}

TEST_F(IniFileTest, LinesWithoutEqualsSignAreNotEntries) {
    // top=1 comes before any header and so belongs to no section. Lines without "=", including
    // ";note" and the blank line, are skipped.
    const IniFile ini =
        fileWith("top=1\r\nloose text\r\n[A]\r\njust text\r\nk=v\r\n;note\r\n\r\n[B]\r\n");
    EXPECT_EQ(ini.sectionNames(), QStringList({"A", "B"}));
    EXPECT_EQ(ini.keyNames("A"), QStringList({"k"}));
    EXPECT_TRUE(ini.keyNames("B").isEmpty());
}

// NUL bytes are ordinary characters: they neither end a line nor a value.
TEST_F(IniFileTest, NulBytesAreOrdinaryCharacters) {
    // The array contains NUL bytes, so its size is given explicitly. sizeof raw - 1 drops only the
    // terminating NUL and keeps the embedded ones.
    const char raw[] = "[A]\r\nk=a\0b\r\nn\0l=x\r\n[B\0]\r\n";
    IniFile ini = fileWith(QByteArray(raw, sizeof raw - 1));
    EXPECT_EQ(ini.readString("A", "k"), QString::fromLatin1("a\0b", 3));
    EXPECT_EQ(ini.keyNames("A"), QStringList({"k", QString::fromLatin1("n\0l", 3)}));
    EXPECT_EQ(ini.sectionNames(), QStringList({"A", QString::fromLatin1("B\0", 2)}));

    // The new key lands after the last entry of A, before the [B\0] header, and ends with CRLF.
    ASSERT_TRUE(ini.writeString("A", "new", QString::fromLatin1("z\0z", 3)));
    const char expected[] = "[A]\r\nk=a\0b\r\nn\0l=x\r\nnew=z\0z\r\n[B\0]\r\n";
    EXPECT_EQ(bytes(), QByteArray(expected, sizeof expected - 1));
}

TEST_F(IniFileTest, HandlesVeryLongLines) {
    // A 100,000-character line with no "=" is skipped, and a 100,000-character value is cut on
    // reading.
    const QByteArray longValue(100000, 'v');
    const QByteArray longText(100000, 't');
    IniFile ini = fileWith("[A]\r\n" + longText + "\r\nlong=" + longValue + "\r\nafter=1\r\n");
    // Reading returns only kMaxValueLength characters, and the lines after the long one still
    // parse.
    EXPECT_EQ(ini.readString("A", "long"), QString(IniFile::kMaxValueLength, u'v'));
    EXPECT_EQ(ini.readInteger("A", "after"), 1);
    EXPECT_EQ(ini.keyNames("A"), QStringList({"long", "after"}));

    // Rewriting another key must carry both long lines into the file unchanged.
    ASSERT_TRUE(ini.writeString("A", "after", "2"));
    EXPECT_EQ(bytes(), "[A]\r\n" + longText + "\r\nlong=" + longValue + "\r\nafter=2\r\n");
}

TEST_F(IniFileTest, ValuesReadBackAsTheirFirst2047Characters) {
    // The file does not exist yet; the write below creates it.
    IniFile ini(folder.path("test.ini"));
    QString comment;
    // 3000 characters cycling through a to z, so a cut at any position would be visible.
    for (int i = 0; i < 3000; ++i)
        comment.append(QChar(u'a' + i % 26));
    ASSERT_TRUE(ini.writeString("Map", "Comment", comment));

    // A second object reads from disk, so the value cannot come from anything the writer holds.
    const IniFile fresh(folder.path("test.ini"));
    EXPECT_EQ(fresh.readString("Map", "Comment"), comment.left(2047));
    // The file itself keeps everything.
    EXPECT_EQ(bytes(), "[Map]\r\nComment=" + comment.toLatin1() + "\r\n");
}

// Every name counts its length plus one byte; 9-character names take 10 bytes, so 1,638 of them
// (16,380 bytes) fit in 16,384 and the 1,639th does not.
TEST_F(IniFileTest, NameListsStopAt16384Bytes) {
    QStringList expected;
    QByteArray sections;
    QByteArray keys = "[Keys]\r\n";
    for (int i = 0; i < 2000; ++i) {
        // S followed by i padded to eight digits gives the nine-character names the comment above
        // counts.
        const QString name = QStringLiteral("S%1").arg(i, 8, 10, QChar(u'0'));
        // Only the first 1,638 names fit the limit; the other 362 are written but must be left out
        // of the listings.
        if (i < 1638)
            expected.append(name);
        // Each section gets an entry, so the section list is tested with populated sections.
        sections += '[' + name.toLatin1() + "]\r\nk=v\r\n";
        keys += name.toLatin1() + "=v\r\n";
    }
    EXPECT_EQ(fileWith(sections).sectionNames(), expected);
    EXPECT_EQ(fileWith(keys).keyNames("Keys"), expected);

    // 1,024 names of 15 characters fill the 16,384 bytes exactly: all of them are seen.
    QByteArray exact;
    // The 1,025th 15-digit name would need 16 more bytes beyond the full 16,384, so exactly 1,024
    // names are returned, ending with base+1023.
    for (int i = 0; i < 1025; ++i)
        exact += "[" + QByteArray::number(100000000000000LL + i) + "]\r\n";
    const QStringList names = fileWith(exact).sectionNames();
    ASSERT_EQ(names.size(), 1024);
    EXPECT_EQ(names.last(), QString::number(100000000000000LL + 1023));

    // The same for keys, where a key written again in another case is one name, not two.
    QByteArray exactKeys = "[Keys]\r\n";
    // Each 15-character key appears twice, as k and as K. The duplicates add no bytes, so 1,024
    // distinct names still fit, and the file's first spelling is the one listed.
    for (int i = 0; i < 1025; ++i)
        exactKeys += "k" + QByteArray::number(10000000000000LL + i) + "=v\r\nK" +
                     QByteArray::number(10000000000000LL + i) + "=w\r\n";
    const QStringList keyNames = fileWith(exactKeys).keyNames("Keys");
    ASSERT_EQ(keyNames.size(), 1024);
    EXPECT_EQ(keyNames.last(), "k" + QString::number(10000000000000LL + 1023));
}

TEST_F(IniFileTest, NameListLimitCountsCodePageBytesInUtf8Files) {
    // "é" takes two bytes in UTF-8 but one in the code page the limit is measured in.
    QByteArray content = "\xEF\xBB\xBF";
    for (int i = 0; i < 2000; ++i)
        content += "[\xC3\xA9" + QByteArray::number(10000000 + i) + "]\r\n";
    const QStringList names = fileWith(content).sectionNames();
    ASSERT_EQ(names.size(), 1638);
    EXPECT_EQ(names.last(), QString::fromUtf8("\xC3\xA9") + QString::number(10000000 + 1637));
}

TEST_F(IniFileTest, ReplacesAnExistingKeyInPlace) {
    const QByteArray original = "; top\r\n[Maps]\r\nStart Offset=$10\r\nX Size=4\r\n\r\n"
                                "[Other]\nkeep=me\n";
    IniFile ini = fileWith(original);
    // Matched regardless of case; only the value changes, and the file keeps its own spelling
    // "Start Offset".
    ASSERT_TRUE(ini.writeString("maps", "start offset", "$20"));
    // Everything else is kept byte for byte, including the comment line and the LF line ends of
    // [Other].
    EXPECT_EQ(bytes(), "; top\r\n[Maps]\r\nStart Offset=$20\r\nX Size=4\r\n\r\n"
                       "[Other]\nkeep=me\n");
    // A successful write leaves the error text empty.
    EXPECT_TRUE(ini.errorString().isEmpty());
}

TEST_F(IniFileTest, AddsAKeyAfterTheLastEntryOfItsSection) {
    IniFile ini = fileWith("; top\r\n[Maps]\r\nStart Offset=$10\r\nnote\r\nX Size=4\r\n\r\n"
                           "[Other]\nkeep=me\n");
    // The new key goes after X Size=4, past the "note" line that has no "=", and before the blank
    // line that ends the section.
    ASSERT_TRUE(ini.writeString("Maps", "Tileset", "6"));
    // The section is found regardless of case. Added lines always end in CRLF, even in a part of
    // the file that uses LF.
    ASSERT_TRUE(ini.writeString("OTHER", "new", "1"));
    EXPECT_EQ(bytes(), "; top\r\n[Maps]\r\nStart Offset=$10\r\nnote\r\nX Size=4\r\nTileset=6\r\n"
                       "\r\n[Other]\nkeep=me\nnew=1\r\n");
}

TEST_F(IniFileTest, AddsAKeyRightAfterTheHeaderOfASectionWithoutEntries) {
    IniFile ini = fileWith("[A]\r\nnote\r\n[B]\r\n");
    ASSERT_TRUE(ini.writeString("A", "k", "v"));
    // With no entry to follow, the key goes directly under the header, ahead of the "note" line.
    EXPECT_EQ(bytes(), "[A]\r\nk=v\r\nnote\r\n[B]\r\n");
}

TEST_F(IniFileTest, AddsANewSectionAtTheEndOfTheFile) {
    IniFile ini = fileWith("[A]\nx=1\n");
    ASSERT_TRUE(ini.writeString("New", "k", "v"));
    // The new header and entry are appended with CRLF, whatever line ends the file already uses.
    EXPECT_EQ(bytes(), "[A]\nx=1\n[New]\r\nk=v\r\n");
}

TEST_F(IniFileTest, EndsAnUnfinishedLastLineBeforeAdding) {
    // The last line has no line end, so CRLF is added before the new key rather than joining it
    // onto x=1.
    IniFile ini = fileWith("[A]\r\nx=1");
    ASSERT_TRUE(ini.writeString("A", "y", "2"));
    EXPECT_EQ(bytes(), "[A]\r\nx=1\r\ny=2\r\n");

    // The assignment replaces the object with one on a freshly written file.
    ini = fileWith("[A]\r\nx=1");
    ASSERT_TRUE(ini.writeString("B", "k", "v"));
    EXPECT_EQ(bytes(), "[A]\r\nx=1\r\n[B]\r\nk=v\r\n");
}

TEST_F(IniFileTest, FirstWriteCreatesTheFile) {
    IniFile ini(folder.path("new.ini"));
    // writeInteger stores decimal text, and writeBool stores 1 or 0.
    ASSERT_TRUE(ini.writeInteger("S", "n", -42));
    ASSERT_TRUE(ini.writeBool("S", "on", true));
    ASSERT_TRUE(ini.writeBool("S", "off", false));
    EXPECT_EQ(folder.read("new.ini"), "[S]\r\nn=-42\r\non=1\r\noff=0\r\n");
}

TEST_F(IniFileTest, StoresNamesWithoutTheirBlanks) {
    IniFile ini = fileWith("[A]\r\nk=1\r\n");
    // Section and key names are trimmed before matching and storing. The value is stored as given,
    // blanks included.
    ASSERT_TRUE(ini.writeString(" A\t", "\tk ", " v "));
    // A new section header and key are likewise written without blanks.
    ASSERT_TRUE(ini.writeString(" B ", " j ", "w"));
    EXPECT_EQ(bytes(), "[A]\r\nk= v \r\n[B]\r\nj=w\r\n");
    // Reading trims, so the stored " v " reads back as "v".
    EXPECT_EQ(ini.readString("A", "k"), "v");
}

TEST_F(IniFileTest, WritesAreSeenAtOnceByOtherObjects) {
    // Two objects on one path: every read by the reader must reflect the writer's latest write.
    IniFile writer(folder.path("shared.ini"));
    const IniFile reader(folder.path("shared.ini"));
    ASSERT_TRUE(writer.writeString("Map", "Comment", "first"));
    EXPECT_EQ(reader.readString("Map", "Comment"), "first");
    // This replaces the existing Comment entry, keeping its spelling. The next line adds "X size"
    // with the spelling given.
    ASSERT_TRUE(writer.writeString("map", "comment", "second"));
    ASSERT_TRUE(writer.writeInteger("Map", "X size", 12));
    EXPECT_EQ(reader.readString("Map", "Comment"), "second");
    EXPECT_EQ(reader.readInteger("Map", "X Size"), 12);
    // The reader's list shows the spellings stored in the file.
    EXPECT_EQ(reader.keyNames("Map"), QStringList({"Comment", "X size"}));
}

// Another program may change the file in place: same length, same modification time. A read
// still finds what the file holds now, in every section, also after earlier reads of the same
// sections.
TEST_F(IniFileTest, ReadsSeeAFileChangedInPlaceWithItsLengthAndTime) {
    // The file is 20 bytes, and the replacement written below is also 20 bytes, so size alone
    // cannot reveal the change.
    const IniFile ini = fileWith("[A]\r\nk=1\r\n[B]\r\nj=2\r\n");
    EXPECT_EQ(ini.readString("A", "k"), "1");
    EXPECT_EQ(ini.readString("b", "J"), "2");
    EXPECT_EQ(ini.sectionNames(), QStringList({"A", "B"}));
    const QString path = folder.path("test.ini");
    // The old modification time is saved so that it can be put back after the overwrite.
    const QDateTime modified = QFileInfo(path).lastModified();
    QFile file(path);
    // ReadWrite does not truncate, so the new bytes overwrite the old ones in place.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.write("[C]\r\nk=3\r\n[A]\r\nj=4\r\n") == 20);
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    ASSERT_EQ(QFileInfo(path).size(), 20);
    EXPECT_EQ(ini.readString("A", "k", "none"), "none");
    EXPECT_EQ(ini.readString("A", "j"), "4");
    // Section B is gone from the file, even though it was read before the change.
    EXPECT_EQ(ini.readString("B", "j", "none"), "none");
    EXPECT_EQ(ini.readString("C", "k"), "3");
    EXPECT_EQ(ini.sectionNames(), QStringList({"C", "A"}));
    // Once the file is removed, reads give defaults and the list is empty.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(ini.readString("C", "k", "none"), "none");
    EXPECT_TRUE(ini.sectionNames().isEmpty());
}

TEST_F(IniFileTest, WritesWindows1252Text) {
    // The file has no byte order mark, so its bytes are read as Windows-1252, and byte 0xE9
    // becomes the accented e.
    IniFile ini = fileWith("[A]\r\nk=caf\xE9\r\n");
    EXPECT_EQ(ini.readString("A", "k"), QString::fromUtf8("caf\xC3\xA9"));
    ASSERT_TRUE(ini.writeString(QString::fromUtf8("Pok\xC3\xA9"), "k",
                                QString::fromUtf8("\xE2\x82\xAC"
                                                  "5 \xCE\xA9")));
    // Writing encodes back to Windows-1252: the section name's accented e becomes 0xE9, and a
    // character with no byte in that code page is stored as "?".
    EXPECT_EQ(bytes(), "[A]\r\nk=caf\xE9\r\n[Pok\xE9]\r\nk=\x80"
                       "5 ?\r\n");
}

TEST_F(IniFileTest, KeepsAUtf8FileUtf8) {
    // The undecodable byte 0xFF must survive untouched on its own line.
    const QByteArray original = "\xEF\xBB\xBF[Pok\xC3\xA9]\r\nname=Caf\xC3\xA9\r\nodd=\xFF\r\n";
    IniFile ini = fileWith(original);
    EXPECT_EQ(ini.sectionNames(), QStringList({QString::fromUtf8("Pok\xC3\xA9")}));
    EXPECT_EQ(ini.readString(QString::fromUtf8("POK\xC3\x89"), "name"),
              QString::fromUtf8("Caf\xC3\xA9"));
    ASSERT_TRUE(ini.writeString(QString::fromUtf8("Pok\xC3\xA9"), "new",
                                QString::fromUtf8("\xC3\xA9\xE2\x82\xAC")));
    // The new key is appended in UTF-8 after odd=, and everything before it is left unchanged.
    EXPECT_EQ(bytes(), original + "new=\xC3\xA9\xE2\x82\xAC\r\n");
}

TEST_F(IniFileTest, EraseRemovesEverySectionOfTheNameWithAllItsLines) {
    // Holds two sections named A, the second with blanks inside its brackets, plus a "note" line
    // and a blank line inside the first.
    IniFile ini = fileWith("top=1\r\n[A]\r\nk=1\r\nnote\r\n\r\n[B]\nk=2\n[ a ]\r\nk=3\r\n[C]\r\n");
    // Erasing removes both sections of the name, with every line up to the next header. top=1 and
    // [B] stay as they were.
    ASSERT_TRUE(ini.eraseSection("A"));
    EXPECT_EQ(bytes(), "top=1\r\n[B]\nk=2\n[C]\r\n");
    // The case-blind match also erases a final section, leaving the file ending at B's last line.
    ASSERT_TRUE(ini.eraseSection("c"));
    EXPECT_EQ(bytes(), "top=1\r\n[B]\nk=2\n");
}

TEST_F(IniFileTest, EraseOfAMissingSectionChangesNothing) {
    const QByteArray original = "[A]\nk=1";
    IniFile ini = fileWith(original);
    // Erasing a section that is not there succeeds and leaves the bytes untouched, even the
    // unfinished last line.
    EXPECT_TRUE(ini.eraseSection("B"));
    EXPECT_EQ(bytes(), original);

    IniFile missing(folder.path("missing.ini"));
    // Erasing in a missing file succeeds and does not create the file.
    EXPECT_TRUE(missing.eraseSection("A"));
    EXPECT_FALSE(folder.exists("missing.ini"));
}

TEST_F(IniFileTest, RefusedWriteReportsThePathAndCreatesNothing) {
    // None of the parent directories exist.
    const QString path = folder.path("no/such/Main.Ini");
    IniFile ini(path);
    EXPECT_FALSE(ini.writeString("A", "k", "v"));
    // Only the first line of the error text is compared.
    EXPECT_EQ(ini.errorString().section(QLatin1Char('\n'), 0, 0), "Unable to write to " + path);
    // The failed write must not have created any of the missing directories.
    EXPECT_FALSE(QDir(folder.path("no")).exists());
    EXPECT_TRUE(ini.eraseSection("A")) << "nothing to erase in a file that does not exist";
}

TEST_F(IniFileTest, RefusedWriteOverADirectoryLeavesItAlone) {
    // A directory stands where the file should be.
    ASSERT_TRUE(QDir(folder.path("")).mkdir("Main.Ini"));
    const QString path = folder.path("Main.Ini");
    IniFile ini(path);
    EXPECT_FALSE(ini.writeString("A", "k", "v"));
    EXPECT_EQ(ini.errorString().section(QLatin1Char('\n'), 0, 0), "Unable to write to " + path);
    // Unlike erasing in a missing file, erasing here fails and reports the same error as the
    // write.
    EXPECT_FALSE(ini.eraseSection("A"));
    EXPECT_EQ(ini.errorString().section(QLatin1Char('\n'), 0, 0), "Unable to write to " + path);
    EXPECT_TRUE(QFileInfo(path).isDir());
    // Nothing else, such as a partly written file, may remain in the folder.
    EXPECT_EQ(QDir(folder.path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"Main.Ini"}));
}

TEST_F(IniFileTest, RefusedWriteToAReadOnlyFolderKeepsTheOldFile) {
    const QByteArray original = "[A]\r\nk=1\r\n";
    IniFile ini = fileWith(original);
    // The folder is made read-only, so no file can be created in it.
    QFile::setPermissions(folder.path(""), QFile::ReadOwner | QFile::ExeOwner);
    QFile probe(folder.path("probe"));
    // If a probe file can still be created, permissions do not apply to this user. They are
    // restored and the test is skipped.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        QFile::setPermissions(folder.path(""),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "permissions do not stop this user (root)";
    }
    EXPECT_FALSE(ini.writeString("A", "k", "2"));
    EXPECT_EQ(ini.errorString().section(QLatin1Char('\n'), 0, 0),
              "Unable to write to " + ini.path());
    QFile::setPermissions(folder.path(""), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The refused write must leave the existing file exactly as it was.
    EXPECT_EQ(bytes(), original);
}

TEST_F(IniFileTest, RefusesNamesAndValuesThatWouldNotReadBack) {
    const QByteArray original = "[A]\r\nk=1\r\n";
    IniFile ini = fileWith(original);
    const QString path = ini.path();
    struct Case {
        QString section;
        QString key;
        QString value;
        QString error;
    };
    // Line breaks appear escaped in the messages. The key " [k" is trimmed first, so its message
    // shows "[k". A lone CR in a value is refused just like CRLF.
    const Case cases[] = {
        {"a]b", "k", "v",
         "Cannot store the section name \"a]b\" in " + path + ": it contains \"]\"."},
        {"a\nb", "k", "v",
         "Cannot store the section name \"a\\nb\" in " + path + ": it contains a line break."},
        {"A", "a=b", "v", "Cannot store the key name \"a=b\" in " + path + ": it contains \"=\"."},
        {"A", "x\r\ny", "v",
         "Cannot store the key name \"x\\r\\ny\" in " + path + ": it contains a line break."},
        {"A", " [k", "v",
         "Cannot store the key name \"[k\" in " + path + ": it starts with \"[\"."},
        {"A", "k", "x\r\n[B]",
         "Cannot store the value of \"k\" in section \"A\" of " + path +
             ": it contains a line break."},
        {"A", "k", "x\ry",
         "Cannot store the value of \"k\" in section \"A\" of " + path +
             ": it contains a line break."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        EXPECT_FALSE(ini.writeString(c.section, c.key, c.value));
        EXPECT_EQ(ini.errorString(), c.error);
        // Each refusal must leave the file unchanged.
        EXPECT_EQ(bytes(), original);
    }

    IniFile missing(folder.path("missing.ini"));
    // A refused name must not create a missing file.
    EXPECT_FALSE(missing.writeString("a]b", "k", "v"));
    EXPECT_FALSE(folder.exists("missing.ini"));
}

TEST_F(IniFileTest, StoresNamesThatReadBackUnchanged) {
    // "[" inside a section name and "]" in a key are harmless and must not be refused.
    IniFile ini(folder.path("test.ini"));
    ASSERT_TRUE(ini.writeString("a[b", "k]", "=v="));
    // Empty names are accepted: they are stored as "[]" and as a line that starts with "=".
    ASSERT_TRUE(ini.writeString("", "", "empty names"));
    EXPECT_EQ(bytes(), "[a[b]\r\nk]==v=\r\n[]\r\n=empty names\r\n");
    const IniFile fresh(folder.path("test.ini"));
    EXPECT_EQ(fresh.sectionNames(), QStringList({"a[b", ""}));
    // The line k]==v= splits at its first "=", so the value reads back as =v=.
    EXPECT_EQ(fresh.readString("a[b", "k]"), "=v=");
    EXPECT_EQ(fresh.readString("", ""), "empty names");
}

} // namespace
