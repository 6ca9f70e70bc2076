/*
 * Tests the patch code's CRC-32, its format detection, its BPS and IPS makers and appliers, and
 * its BPS header reader. The helpers in the unnamed namespace build inputs by hand: pseudo-random
 * ROM images, scattered edits, BPS numbers and actions, whole BPS files laid out byte by byte, and
 * an IPS reader that lists record offsets. Round-trip tests make a patch from a source and target,
 * apply it to the same source and compare the result with the target. Refusal tests feed damaged
 * or mismatched patches and check that the returned QString is a sentence naming the fault. Each
 * applier returns a variant holding either the bytes it made or that refusal text.
 */
#include "core/patch/patch_formats.h"

#include <QList>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace tarnwick;

namespace {

// A made-up ROM image: bytes of a fixed pseudo-random sequence, with stretches of zeros and of
// 0xFF every 64 KiB as the free space of a ROM bank has.
QByteArray romImage(qsizetype size, std::uint32_t seed = 1) {
    // Leaving the bytes uninitialized is fine here because the loop below writes every one of
    // them.
    QByteArray bytes(size, Qt::Uninitialized);
    char* data = bytes.data();
    std::uint32_t state = seed;
    for (qsizetype i = 0; i < size; ++i) {
        // This is a linear congruential step, so the same seed and size always give the same
        // image, and the round-trip size limits stay reproducible. Only the state's top byte is
        // stored.
        state = state * 1664525u + 1013904223u;
        // This is the position within its 64 KiB bank. Offsets 0xF000–0xF7FF of each bank are
        // zeros and 0xF800–0xFFFF are 0xFF, so the bank at 0x10000 has zeros from 0x1F000 and 0xFF
        // from 0x1F800.
        const qsizetype inBank = i % 0x10000;
        data[i] =
            inBank >= 0xF000 ? (inBank >= 0xF800 ? '\xFF' : '\0') : static_cast<char>(state >> 24);
    }
    return bytes;
}

// `count` bytes changed at scattered places.
QByteArray scattered(QByteArray bytes, int count) {
    for (int i = 0; i < count; ++i) {
        // A multiplicative step spreads each edit over the image, modulo its size. Two values of i
        // can land on the same byte, so `count` counts edits, not necessarily that many differing
        // bytes.
        const qsizetype at = qsizetype((std::uint64_t(i) * 0x9E3779B1u + 12345) % bytes.size());
        // The XOR value runs from 0x21 to 0x7A and is never zero, so a byte hit once always
        // changes.
        bytes[at] = static_cast<char>(bytes[at] ^ (0x21 + i % 90));
    }
    return bytes;
}

// A BPS number, written as the format says: 7 bits at a time, lowest first.
QByteArray bpsNumber(std::uint64_t n) {
    QByteArray out;
    for (;;) {
        const auto low = static_cast<char>(n & 0x7F);
        n >>= 7;
        // The high bit marks only the last byte of a number; the earlier bytes keep it clear.
        if (n == 0)
            return out.append(static_cast<char>(0x80 | low));
        out.append(low);
        // Subtracting one after each non-final byte keeps every encoding unique. For 212: the low
        // part is 84 (0x54), n becomes 1 and then 0 after the decrement, and the next pass writes
        // 0x80 as the final byte.
        --n;
    }
}

std::uint32_t zlibCrc(const QByteArray& bytes) {
    // crc32 seeded with 0 is zlib's plain CRC-32, the value the BPS footer holds for the source,
    // the target and the patch.
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

QByteArray littleEndian32(std::uint32_t value) {
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>(value >> (8 * i)));
    return out;
}

// A BPS file of the given actions: header, actions and footer with the patch's own CRC right.
QByteArray bpsFile(qsizetype sourceSize, qsizetype targetSize, const QByteArray& actions,
                   std::uint32_t sourceCrc, std::uint32_t targetCrc) {
    // The header is "BPS1", the source size, the target size and a metadata length of 0. With
    // sizes under 128 each number takes one byte, so the first action lands at byte 7, the offset
    // the refusal cases expect.
    QByteArray patch = "BPS1" + bpsNumber(sourceSize) + bpsNumber(targetSize) + bpsNumber(0) +
                       actions + littleEndian32(sourceCrc) + littleEndian32(targetCrc);
    // The patch CRC covers every byte before it, which is why it is computed before being
    // appended.
    return patch + littleEndian32(zlibCrc(patch));
}

QByteArray bpsAction(int command, qsizetype length) {
    // The command sits in the low two bits and length − 1 above them. A SourceRead (0) of 3 is (2
    // << 2) | 0 = 8, written as 0x88.
    return bpsNumber((std::uint64_t(length - 1) << 2) | command);
}

QByteArray bpsStep(qsizetype step) {
    // The sign goes in bit 0 and the size above it: −1 becomes 3 and +8 becomes 16.
    return bpsNumber((std::uint64_t(step < 0 ? -step : step) << 1) | (step < 0 ? 1 : 0));
}

// The offsets of an IPS patch's records, read as the format lays them out.
QList<qsizetype> ipsRecordOffsets(const QByteArray& patch) {
    QList<qsizetype> offsets;
    // Bytes are read unsigned, so offsets and sizes above 0x7F don't turn negative.
    const auto at = [&](qsizetype i) { return qsizetype(static_cast<std::uint8_t>(patch[i])); };
    // Records begin after the 5-byte "PATCH". The loop stops at "EOF" or when fewer than 3 bytes
    // remain.
    for (qsizetype i = 5; i + 3 <= patch.size() && patch.mid(i, 3) != "EOF";) {
        offsets << (at(i) << 16 | at(i + 1) << 8 | at(i + 2));
        const qsizetype size = at(i + 3) << 8 | at(i + 4);
        // A size of 0 marks a run record: a 2-byte count and one value byte follow, 8 bytes in
        // all. Otherwise the record is the 5-byte header plus `size` bytes.
        i += size == 0 ? 8 : 5 + size;
    }
    return offsets;
}

QByteArray rawBytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int value : values)
        out.append(static_cast<char>(value));
    return out;
}

QString refusalOf(const std::variant<QByteArray, QString>& result) {
    // A result holding bytes gives empty text, so a patch that unexpectedly applies fails
    // expectSentence instead of throwing from std::get.
    return std::holds_alternative<QString>(result) ? std::get<QString>(result) : QString();
}

// A refusal reads as the end of "The patch … cannot be applied: ".
void expectSentence(const QString& text, const char* name) {
    // An ASSERT inside a void helper returns only from the helper. The caller's further checks
    // still run and report against the case name.
    ASSERT_FALSE(text.isEmpty()) << name;
    EXPECT_TRUE(text.front().isLower()) << name << ": " << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char('.'))) << name << ": " << text.toStdString();
}

} // namespace

TEST(PatchFormats, Crc32IsZlibsAndShownAsEightHexDigits) {
    // "123456789" is the common CRC-32 check string, and an empty input gives 0.
    EXPECT_EQ(crc32Of(QByteArrayView("123456789")), 0xCBF43926u);
    EXPECT_EQ(crc32Of(QByteArrayView()), 0u);
    EXPECT_EQ(crcText(0x1A2B3C4D), QStringLiteral("1A2B3C4D"));
    // Values are zero-padded to eight upper-case hex digits.
    EXPECT_EQ(crcText(0xAB), QStringLiteral("000000AB"));
}

TEST(PatchFormats, FormatIsKnownByTheFirstBytes) {
    // Only the magic prefix decides the format. Shorter prefixes, lower case and another format's
    // magic give no format.
    EXPECT_EQ(patchFormatOf("BPS1\x80"), PatchFormat::Bps);
    EXPECT_EQ(patchFormatOf("PATCHEOF"), PatchFormat::Ips);
    for (const char* other : {"", "BPS", "PATC", "patch", "UPS1"})
        EXPECT_EQ(patchFormatOf(other), std::nullopt) << other;
}

// Made and applied by the program, each format gives the target back to the byte, in a patch
// no larger than its changes need.
TEST(PatchFormats, RoundTripsOfRomImages) {
    // The 2 MiB image spans 32 banks of the romImage pattern. A grown target doubles it.
    const qsizetype rom = 2 * 1024 * 1024;
    const QByteArray source = romImage(rom);
    const auto grown = [&](char padding) {
        // The grown target has 20 edits in the old part plus `rom` bytes of padding. One byte in
        // the padding differs, so the new part is not padding alone.
        QByteArray bytes = scattered(source, 20) + QByteArray(rom, padding);
        bytes[rom + 5000] = 0x42; // something of its own in the new part
        return bytes;
    };
    QByteArray filled = source;
    // 0x3000 bytes from 0x8000 get one value, a stretch that suits an IPS run record.
    filled.replace(0x8000, 0x3000, QByteArray(0x3000, '\x07'));
    struct Case {
        const char* name;
        QByteArray source, target;
        qsizetype maxBps, maxIps;
    };
    // The limits follow from the layouts. "identical" BPS: 4 magic + 3 + 3 + 1 header bytes for 2
    // MiB sizes, one 4-byte SourceRead of the whole ROM and 12 footer bytes make 27. Its IPS is
    // "PATCH" plus "EOF", 8 bytes. "one byte changed" IPS: 5 + a 5-byte record header + 1 + 3 =
    // 14. "to nothing" IPS adds a 3-byte size after "EOF" to cut the result to zero, 11 bytes.
    const Case cases[] = {
        {"one byte changed", source, scattered(source, 1), 40, 14},
        {"300 scattered changes", source, scattered(source, 300), 1600, 300 * 6 + 8},
        {"grown with zeros", source, grown('\0'), 200, 150},
        {"grown with 0xFF", source, grown('\xFF'), 200, 400},
        {"shorter", source, scattered(source, 20).left(rom * 3 / 4), 120, 120},
        {"identical", source, source, 27, 8},
        {"a stretch filled with one value", source, filled, 40, 20},
        {"everything new", romImage(0x4000, 1), romImage(0x4000, 2), 0x4000 + 30, 0x4000 + 20},
        {"from nothing", QByteArray(), romImage(3000), 3030, 3020},
        {"to nothing", romImage(3000), QByteArray(), 20, 11},
    };
    for (const Case& c : cases) {
        // Each case checks four things in order: the size bound, the exact target from applyBps,
        // the header fields against zlib's CRCs, and then the same round trip for IPS.
        const QByteArray bps = makeBps(c.source, c.target);
        EXPECT_LE(bps.size(), c.maxBps) << c.name;
        const auto bpsResult = applyBps(c.source, bps);
        ASSERT_TRUE(std::holds_alternative<QByteArray>(bpsResult))
            << c.name << ": " << std::get<QString>(bpsResult).toStdString();
        EXPECT_TRUE(std::get<QByteArray>(bpsResult) == c.target) << c.name;
        const auto header = readBpsHeader(bps);
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(header->sourceSize, c.source.size()) << c.name;
        EXPECT_EQ(header->targetSize, c.target.size()) << c.name;
        EXPECT_EQ(header->sourceCrc, zlibCrc(c.source)) << c.name;
        EXPECT_EQ(header->targetCrc, zlibCrc(c.target)) << c.name;
        // patchCrc covers everything except the last 4 bytes, as in bpsFile.
        EXPECT_EQ(header->patchCrc, zlibCrc(bps.left(bps.size() - 4))) << c.name;
        EXPECT_TRUE(header->metadata.isEmpty()) << c.name;

        const auto ips = makeIps(c.source, c.target);
        ASSERT_TRUE(std::holds_alternative<QByteArray>(ips)) << c.name;
        EXPECT_LE(std::get<QByteArray>(ips).size(), c.maxIps) << c.name;
        const auto ipsResult = applyIps(c.source, std::get<QByteArray>(ips));
        ASSERT_TRUE(std::holds_alternative<QByteArray>(ipsResult)) << c.name;
        EXPECT_TRUE(std::get<QByteArray>(ipsResult) == c.target) << c.name;
    }
    // No change gives the smallest possible IPS, just "PATCH" followed by "EOF".
    EXPECT_EQ(std::get<QByteArray>(makeIps(source, source)), QByteArray("PATCHEOF"));
}

// Written here from the format's rules, byte by byte: every action, a number of two bytes, a
// copy that overlaps what it writes, a backward step and metadata.
TEST(PatchFormats, AppliesABpsMadeByHand) {
    const QByteArray source = "ABCDEFGHIJ";
    const QByteArray target = "ABCxyz" + QByteArray(200, 'z') + "HIJDEF";
    // The target is 6 + 200 + 6 bytes.
    ASSERT_EQ(target.size(), 212);
    QByteArray patch = "BPS1";
    patch += rawBytes({0x8A});       // source size 10
    patch += rawBytes({0x54, 0x80}); // target size 212: 84, then (1 - 1) × 128 + 128
    // 0x84 is a metadata length of 4, followed by its four bytes, which readBpsHeader returns as
    // metadata.
    patch += rawBytes({0x84}) + "<x/>";
    patch += rawBytes({0x88});             // SourceRead 3: "ABC"
    patch += rawBytes({0x89}) + "xyz";     // TargetRead 3
    // Decoding 0x1F, 0x85: 31, plus 128 for the continued byte, plus 5 × 128 gives 799 = (199 <<
    // 2) | 3, a TargetCopy of 200. Reading from target offset 5 while writing at 6 copies bytes
    // written one step earlier, so one "z" fills all 200.
    patch += rawBytes({0x1F, 0x85, 0x8A}); // TargetCopy 200 from 5 (+5): "z" × 200
    patch += rawBytes({0x8A, 0x8E});       // SourceCopy 3 from 7 (+7): "HIJ"
    // After the previous copy the source offset is 10. 0x8F is 15 = (7 << 1) | 1, a step of −7,
    // which goes back to offset 3.
    patch += rawBytes({0x8A, 0x8F});       // SourceCopy 3 from 3 (10 - 7): "DEF"
    patch += littleEndian32(zlibCrc(source)) + littleEndian32(zlibCrc(target));
    patch += littleEndian32(zlibCrc(patch));

    const auto result = applyBps(source, patch);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(result)) << refusalOf(result).toStdString();
    EXPECT_EQ(std::get<QByteArray>(result), target);
    const auto header = readBpsHeader(patch);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->sourceSize, 10);
    EXPECT_EQ(header->targetSize, 212);
    EXPECT_EQ(header->metadata, QByteArray("<x/>"));
    EXPECT_EQ(header->targetCrc, zlibCrc(target));
}

TEST(PatchFormats, ReadBpsHeaderNeedsTheWholeHeaderAndFooter) {
    const QByteArray valid = makeBps("ABCDEFGHIJ", "ABCxEFGHIJ");
    ASSERT_TRUE(readBpsHeader(valid));
    // 4 magic bytes, three one-byte numbers and 11 more bytes leave the footer incomplete.
    EXPECT_FALSE(readBpsHeader(valid.left(4 + 3 + 11)));        // footer cut
    EXPECT_FALSE(readBpsHeader("UPS1" + valid.mid(4)));         // another format
    // Zero bytes never carry the high bit, so no number ever ends.
    EXPECT_FALSE(readBpsHeader("BPS1" + QByteArray(20, '\0'))); // numbers never end
}

// Each damage or mismatch is refused with what it is, before anything is made of the ROM.
TEST(PatchFormats, BpsRefusals) {
    const QByteArray source = "ABCDEFGHIJ";
    const std::uint32_t sourceCrc = zlibCrc(source);
    const QByteArray valid = makeBps(source, "ABCxyzGHIJ");
    QByteArray otherSource = source;
    otherSource[3] = 'd';
    QByteArray flipped = valid;
    // Byte 10 lies past the 7-byte header, so only the patch CRC shows the change.
    flipped[10] = static_cast<char>(flipped[10] ^ 1);
    const auto file = [&](qsizetype targetSize, const QByteArray& actions, QByteArray target) {
        // Each hand-made file claims this 10-byte source and the CRC of the target its actions aim
        // at, so only the named fault is wrong.
        return bpsFile(10, targetSize, actions, sourceCrc, zlibCrc(target));
    };
    struct Case {
        const char* name;
        QByteArray source, patch;
        QStringList says;
    };
    // Refusals count offsets from the patch start. The first action is at 7, and after a one-byte
    // action the second is at 8. "number too large" uses ten 0x7F continuation bytes that push a
    // value past 64 bits before any 0x80 ends it. The huge target asks for 1 << 40 = 1099511627776
    // bytes.
    const Case cases[] = {
        {"another format", source, "PATCH" + valid.mid(4), {"does not start with \"BPS1\""}},
        {"too short", source, "BPS1\x8A\x8A", {"header"}},
        {"metadata past the end",
         source,
         "BPS1" + bpsNumber(10) + bpsNumber(10) + bpsNumber(40) + QByteArray(12, '\0'),
         {"header"}},
        {"number too large",
         source,
         "BPS1" + QByteArray(10, '\x7F') + QByteArray(20, '\x80'),
         {"header"}},
        {"damaged", source, flipped, {"damaged", "CRC-32"}},
        {"wrong source size", source + "K", valid, {"10 bytes", "11 bytes"}},
        {"wrong source",
         otherSource,
         valid,
         {QStringLiteral("CRC-32 is %1").arg(crcText(sourceCrc)),
          QStringLiteral("ROM's is %1").arg(crcText(zlibCrc(otherSource)))}},
        {"huge target",
         source,
         bpsFile(10, std::int64_t{1} << 40, bpsAction(1, 1) + "x", sourceCrc, 0),
         {"1099511627776 bytes", "67108864"}},
        {"action past the end",
         source,
         file(2, bpsAction(1, 3) + "xyz", "xy"),
         {"action at byte 7", "past the end of the ROM it makes"}},
        {"source read past the source",
         source,
         file(12, bpsAction(0, 12), "ABCDEFGHIJKL"),
         {"action at byte 7", "source ROM"}},
        {"source copy before the source",
         source,
         file(3, bpsAction(2, 3) + bpsStep(-1), "ABC"),
         {"action at byte 7", "source ROM"}},
        {"source copy past the source",
         source,
         file(3, bpsAction(2, 3) + bpsStep(8), "ABC"),
         {"action at byte 7", "source ROM"}},
        {"target copy of what is not made yet",
         source,
         file(4, bpsAction(0, 2) + bpsAction(3, 2) + bpsStep(2), "ABAB"),
         {"action at byte 8", "made so far"}},
        {"target read past the actions",
         source,
         file(3, bpsAction(1, 3) + "x", "xAB"),
         {"action at byte 7", "more bytes than the patch has"}},
        {"action cut short",
         source,
         file(3, QByteArray(1, '\x08'), "ABC"),
         {"action at byte 7", "cut short"}},
        {"too few bytes made", source, file(5, bpsAction(0, 3), "ABCDE"), {"3", "5 bytes"}},
        {"wrong target",
         source,
         bpsFile(10, 3, bpsAction(0, 3), sourceCrc, 0x12345678),
         {QStringLiteral("CRC-32 %1").arg(crcText(zlibCrc("ABC"))), "12345678"}},
    };
    for (const Case& c : cases) {
        // A patch that applies yields empty text here, which expectSentence then fails.
        const QString refusal = refusalOf(applyBps(c.source, c.patch));
        expectSentence(refusal, c.name);
        for (const QString& part : c.says)
            EXPECT_TRUE(refusal.contains(part))
                << c.name << ": " << refusal.toStdString() << " lacks " << part.toStdString();
    }
}

TEST(PatchFormats, IpsRefusals) {
    const QByteArray source(16, 'a');
    // The record writes "xyz" at offset 2. It is 5 header bytes plus 3, so after "PATCH" the next
    // thing starts at byte 13.
    const QByteArray record = rawBytes({0, 0, 2, 0, 3}) + "xyz";
    struct Case {
        const char* name;
        QByteArray patch;
        const char* says;
    };
    // "EO" leaves the patch at 15 bytes. A run record needs 8 bytes, but the one at 5 has only 7.
    // One or four bytes after "EOF" are refused, while exactly three are read as a size to cut to.
    const Case cases[] = {
        {"another format", "BPS1" + record + "EOF", "does not start with \"PATCH\""},
        {"no EOF", "PATCH" + record, "ends at byte 13"},
        {"EOF cut", "PATCH" + record + "EO", "ends at byte 15"},
        {"record header cut", "PATCH" + record + rawBytes({0, 0, 9, 0}),
         "record at byte 13 runs past"},
        {"record bytes cut", "PATCH" + record + rawBytes({0, 0, 9, 0, 4}) + "xyz",
         "record at byte 13 runs past"},
        {"run record cut", "PATCH" + rawBytes({0, 0, 9, 0, 0, 0, 4}), "record at byte 5 runs past"},
        {"one byte after EOF", "PATCH" + record + "EOF\x01", "\"EOF\" at byte 13"},
        {"four bytes after EOF", "PATCH" + record + "EOF\x01\x02\x03\x04", "\"EOF\" at byte 13"},
    };
    for (const Case& c : cases) {
        const QString refusal = refusalOf(applyIps(source, c.patch));
        expectSentence(refusal, c.name);
        EXPECT_TRUE(refusal.contains(QLatin1String(c.says)))
            << c.name << ": " << refusal.toStdString();
    }
}

// Records past the end grow the result with zeros; 3 bytes after "EOF" cut it, never grow it.
TEST(PatchFormats, IpsGrowsWithZerosAndOnlyCuts) {
    const QByteArray source = "abcdefgh";
    struct Case {
        const char* name;
        QByteArray records, afterEof, result;
    };
    // The record at 10 in an 8-byte source fills 8 and 9 with zeros. Three bytes after "EOF" are a
    // big-endian size, so 5 keeps "abcde". A run of four '-' at 3 then a cut to 5 gives "abc--". A
    // size of 256 exceeds the result and leaves it whole.
    const Case cases[] = {
        {"a record inside", rawBytes({0, 0, 1, 0, 2}) + "XY", "", "aXYdefgh"},
        {"a run", rawBytes({0, 0, 2, 0, 0, 0, 3, '-'}), "", "ab---fgh"},
        {"past the end", rawBytes({0, 0, 10, 0, 1}) + "Z", "", QByteArray("abcdefgh\0\0Z", 11)},
        {"cut", "", rawBytes({0, 0, 5}), "abcde"},
        {"cut after a record", rawBytes({0, 0, 3, 0, 0, 0, 4, '-'}), rawBytes({0, 0, 5}), "abc--"},
        {"a larger size", "", rawBytes({0, 1, 0}), "abcdefgh"},
    };
    for (const Case& c : cases) {
        const auto result = applyIps(source, "PATCH" + c.records + "EOF" + c.afterEof);
        ASSERT_TRUE(std::holds_alternative<QByteArray>(result)) << c.name;
        EXPECT_EQ(std::get<QByteArray>(result), c.result) << c.name;
    }
}

// No record may start where its offset reads as "EOF": the change there starts one byte
// earlier, however it is written.
TEST(PatchFormats, IpsRecordNeverStartsAtTheEofOffset) {
    // As three offset bytes, 0x454F46 reads as "EOF", the marker that ends the records.
    constexpr qsizetype kEof = 0x454F46;
    // The image reaches 0x20000 past that offset, so every change there lies inside the source.
    const QByteArray source = romImage(kEof + 0x20000);
    const auto changed = [&](qsizetype from, qsizetype count, bool oneValue) {
        QByteArray bytes = source;
        for (qsizetype i = from; i < from + count; ++i)
            bytes[i] = oneValue ? '\x5A' : static_cast<char>(bytes[i] ^ (0x80 | (i & 0x7F)));
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray target;
    };
    // The split cases start 0xFFFF bytes earlier, the most a 2-byte size holds. A record cut at
    // that length would end exactly at kEof, and the next one would start there.
    const Case cases[] = {
        {"one byte", changed(kEof, 1, false)},
        {"a run", changed(kEof, 100, true)},
        {"a record split there", changed(kEof - 0xFFFF, 0xFFFF + 10, false)},
        {"a run split there", changed(kEof - 0xFFFF, 0xFFFF + 50, true)},
        {"the byte before changed too", changed(kEof - 1, 2, false)},
    };
    for (const Case& c : cases) {
        const auto ips = makeIps(source, c.target);
        ASSERT_TRUE(std::holds_alternative<QByteArray>(ips)) << c.name;
        const QByteArray& patch = std::get<QByteArray>(ips);
        const QList<qsizetype> offsets = ipsRecordOffsets(patch);
        // Every case must place a record at kEof − 1 and none at kEof. The apply check confirms
        // the target still comes back exactly.
        EXPECT_TRUE(offsets.contains(kEof - 1)) << c.name;
        EXPECT_FALSE(offsets.contains(kEof)) << c.name;
        const auto result = applyIps(source, patch);
        ASSERT_TRUE(std::holds_alternative<QByteArray>(result)) << c.name;
        EXPECT_TRUE(std::get<QByteArray>(result) == c.target) << c.name;
    }
}

// IPS offsets end below 16 MiB: a change there, or a ROM grown past it, is refused with the
// offset.
TEST(PatchFormats, IpsCannotReachPast16MiB) {
    // Three offset bytes reach at most 0xFFFFFF.
    constexpr qsizetype k16MiB = 0x1000000;
    const QByteArray source(k16MiB + 16, '\x11');
    const auto changedAt = [&](qsizetype at) {
        QByteArray bytes = source;
        bytes[at] = '\x22';
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray source, target;
        const char* refused; // the offset named, or null for a patch that works
    };
    // "grown to 16 MiB" ends at 0xFFFFFF and works. "grown past 16 MiB" has a target of 16 MiB + 8
    // bytes with a zero tail, and the offset expected is its last byte, 0x1000007.
    const Case cases[] = {
        {"the last byte it reaches", source, changedAt(k16MiB - 1), nullptr},
        {"the first byte past", source, changedAt(k16MiB), "0x1000000"},
        {"further", source, changedAt(k16MiB + 5), "0x1000005"},
        {"grown to 16 MiB", source.left(k16MiB - 8), QByteArray(k16MiB, '\x11'), nullptr},
        {"grown past 16 MiB", source.left(k16MiB - 8),
         source.left(k16MiB - 8) + QByteArray(16, '\0'), "0x1000007"},
    };
    for (const Case& c : cases) {
        const auto ips = makeIps(c.source, c.target);
        if (c.refused) {
            const QString refusal = refusalOf(ips);
            EXPECT_TRUE(refusal.contains(QLatin1String(c.refused))) << c.name;
            // Each refusal also has to mention BPS.
            EXPECT_TRUE(refusal.contains(QLatin1String("BPS"))) << c.name;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<QByteArray>(ips)) << c.name;
        const auto result = applyIps(c.source, std::get<QByteArray>(ips));
        ASSERT_TRUE(std::holds_alternative<QByteArray>(result)) << c.name;
        EXPECT_TRUE(std::get<QByteArray>(result) == c.target) << c.name;
    }
}
