/*
 * Makes and applies patches in the BPS and IPS formats. applyPatch picks the format by the patch's
 * opening magic and makePatch by the chosen PatchFormat. Each applier checks the patch's size and
 * shape before building the ROM, and returns the new bytes or a sentence saying what is wrong. BPS
 * reads variable-length numbers, runs the actions between header and a footer of three CRC-32
 * values, then checks the result's CRC. IPS records hold an offset, a length and bytes, closed by
 * "EOF" with an optional size to cut to.
 */
#include "core/patch/patch_formats.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace tarnwick {

namespace {

constexpr QByteArrayView kBpsMagic("BPS1");
constexpr QByteArrayView kIpsMagic("PATCH");
constexpr QByteArrayView kIpsEnd("EOF");
// The BPS footer: CRC-32 of the source, of the target and of the patch before it, four
// little-endian bytes each.
constexpr qsizetype kBpsFooterBytes = 12;

// IPS: a record's 3-byte offset reaches below 16 MiB, and one record may not start where its
// offset reads as "EOF". A record holds up to 0xFFFF bytes, so nothing reaches past the sum.
constexpr qsizetype kIpsOffsetLimit = 0x1000000;
constexpr qsizetype kIpsEndOffset = 0x454F46;
constexpr qsizetype kIpsRecordBytes = 0xFFFF;
// The furthest end a record can reach; applyIps caps its reserve at this.
constexpr qsizetype kIpsMostReached = kIpsOffsetLimit - 1 + kIpsRecordBytes;

// Larger than any number a patch of at most kMaxPatchFileBytes can hold for a ROM of at most
// kMaxPatchRomBytes, and small enough that reading one cannot overflow.
constexpr std::uint64_t kBpsNumberLimit = std::uint64_t{1} << 56;

QString tooLargeFile(qsizetype size) {
    return QStringLiteral("it has %1 bytes, more than the %2 bytes a patch file can have.")
        .arg(size)
        .arg(kMaxPatchFileBytes);
}

QString damaged(const QString& what) {
    return QStringLiteral("it is damaged: ") + what;
}

// Writes the low `bytes` bytes of `value`, most significant first: 0x012345 with 3 gives 01 23 45.
void appendBigEndian(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Does no bounds check: every caller first makes sure that `count` bytes lie at `at`.
std::uint32_t bigEndianAt(QByteArrayView bytes, qsizetype at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

void appendLittleEndian32(QByteArray& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// readLayout reads only at footer, footer + 4 and footer + 8, after its numbers have been read
// before the footer, so these bytes lie in the patch.
std::uint32_t littleEndian32At(QByteArrayView bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// The first offset in [from, to) where `a` and `b` differ, or `to`. Eight bytes at a time,
// because most of a ROM is unchanged.
qsizetype firstDifference(const char* a, const char* b, qsizetype from, qsizetype to) {
    // A differing 8-byte block stops this loop without advancing; the byte loop below then finds
    // the differing byte, and also covers the last fewer than 8 bytes.
    while (to - from >= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + from, 8);
        std::memcpy(&y, b + from, 8);
        if (x != y)
            break;
        from += 8;
    }
    while (from < to && a[from] == b[from])
        ++from;
    return from;
}

// How many bytes from `at` (below `end`) hold the value of the byte at `at`.
qsizetype runLength(const char* bytes, qsizetype at, qsizetype end) {
    // Always at least 1, since the byte at `at` counts itself.
    qsizetype past = at + 1;
    while (past < end && bytes[past] == bytes[at])
        ++past;
    return past - at;
}

// ---- BPS ----

void appendBpsNumber(QByteArray& out, std::uint64_t n) {
    // Seven bits a byte, low group first, with the top bit marking the last byte. Subtracting one
    // after each earlier byte gives every value one encoding. Example: 5 is the single byte 0x85,
    // and 128 is 0x00 then 0x80.
    for (;;) {
        const auto low = static_cast<char>(n & 0x7F);
        n >>= 7;
        if (n == 0) {
            out.append(static_cast<char>(0x80 | low));
            return;
        }
        out.append(low);
        --n;
    }
}

// The two low bits of an action number; the rest hold the length minus one.
enum BpsCommand { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

// Reads a BPS file front to back.
struct BpsReader {
    QByteArrayView bytes;
    qsizetype position = 0;

    // Nullopt when the number runs past `end` or past kBpsNumberLimit.
    std::optional<std::uint64_t> number(qsizetype end) {
        // Undoes appendBpsNumber: after each earlier byte the next shift is added back. Value and
        // shift are checked after every addition, so neither can overflow 64 bits.
        std::uint64_t value = 0, shift = 1;
        for (;;) {
            if (position >= end)
                return std::nullopt;
            const auto byte = static_cast<std::uint8_t>(bytes[position++]);
            value += (byte & 0x7F) * shift;
            if (value > kBpsNumberLimit)
                return std::nullopt;
            if (byte & 0x80)
                return value;
            shift <<= 7;
            value += shift;
            if (shift > kBpsNumberLimit || value > kBpsNumberLimit)
                return std::nullopt;
        }
    }
};

// The header and where the actions start; nullopt for a file too short for it, without "BPS1"
// or with a malformed number.
struct BpsLayout {
    BpsHeader header;
    qsizetype actionsStart = 0;
};

// The three numbers must end before the footer, and the metadata must fit between them and the
// footer. A patch shorter than magic plus footer fails at the first number. The CRCs are read here
// but not checked.
std::optional<BpsLayout> readLayout(QByteArrayView patch) {
    if (!patch.startsWith(kBpsMagic))
        return std::nullopt;
    BpsReader reader{patch, kBpsMagic.size()};
    const qsizetype footer = patch.size() - kBpsFooterBytes;
    const auto sourceSize = reader.number(footer);
    const auto targetSize = reader.number(footer);
    const auto metadataSize = reader.number(footer);
    if (!sourceSize || !targetSize || !metadataSize ||
        *metadataSize > std::uint64_t(footer - reader.position))
        return std::nullopt;
    BpsLayout layout;
    layout.header.sourceSize = static_cast<std::int64_t>(*sourceSize);
    layout.header.targetSize = static_cast<std::int64_t>(*targetSize);
    layout.header.metadata =
        patch.sliced(reader.position, static_cast<qsizetype>(*metadataSize)).toByteArray();
    layout.header.sourceCrc = littleEndian32At(patch, footer);
    layout.header.targetCrc = littleEndian32At(patch, footer + 4);
    layout.header.patchCrc = littleEndian32At(patch, footer + 8);
    layout.actionsStart = reader.position + static_cast<qsizetype>(*metadataSize);
    return layout;
}

// Runs the actions of a patch whose header and CRCs are checked: the target, or why not.
std::variant<QByteArray, QString> runBpsActions(QByteArrayView source, QByteArrayView patch,
                                                const BpsLayout& layout) {
    // The target starts uninitialised. Every action's length test and the final test that `output`
    // reached targetSize mean each byte is written before it is returned.
    const qsizetype targetSize = layout.header.targetSize;
    const qsizetype end = patch.size() - kBpsFooterBytes;
    QByteArray target(targetSize, Qt::Uninitialized);
    char* out = target.data();
    qsizetype output = 0, sourceCursor = 0, targetCursor = 0;
    BpsReader reader{patch, layout.actionsStart};
    while (reader.position < end) {
        const qsizetype at = reader.position;
        const auto fault = [at](const char* what) {
            return damaged(QStringLiteral("an action at byte %1 %2.").arg(at).arg(what));
        };
        const auto action = reader.number(end);
        if (!action)
            return fault("is cut short");
        // Example: action 13 is command 1 (TargetRead) with length (13 >> 2) + 1 = 4.
        const auto command = static_cast<int>(*action & 3);
        const auto length = static_cast<qsizetype>((*action >> 2) + 1);
        if (length > targetSize - output)
            return fault("runs past the end of the ROM it makes");
        switch (command) {
        // SourceRead takes the source's bytes at the position the target has reached.
        case SourceRead:
            if (output + length > source.size())
                return fault("reads past the end of the source ROM");
            std::memcpy(out + output, source.data() + output, length);
            break;
        case TargetRead:
            if (length > end - reader.position)
                return fault("holds more bytes than the patch has");
            std::memcpy(out + output, patch.data() + reader.position, length);
            reader.position += length;
            break;
        default: {
            const auto step = reader.number(end);
            if (!step)
                return fault("is cut short");
            // The step's low bit is its sign and the rest its size: 7 moves the cursor back by 3.
            // Each cursor then advances by the copied length, so back-to-back copies need a zero
            // step.
            const auto size = static_cast<qsizetype>(*step >> 1);
            qsizetype& cursor = command == SourceCopy ? sourceCursor : targetCursor;
            cursor += (*step & 1) ? -size : size;
            if (command == SourceCopy) {
                if (cursor < 0 || cursor > source.size() - length)
                    return fault("copies from outside the source ROM");
                std::memcpy(out + output, source.data() + cursor, length);
            } else {
                // The copy must start before `output`; with the cursor one byte behind, a copy of
                // n bytes repeats that byte n times.
                if (cursor < 0 || cursor >= output)
                    return fault("copies from outside the part of the ROM made so far");
                // One by one: a copy that overlaps what it writes repeats a run.
                for (qsizetype i = 0; i < length; ++i)
                    out[output + i] = out[cursor + i];
            }
            cursor += length;
        }
        }
        output += length;
    }
    if (output != targetSize)
        return damaged(QStringLiteral("its actions make %1 bytes of the %2 bytes it states.")
                           .arg(output)
                           .arg(targetSize));
    const std::uint32_t made = crc32Of(target);
    if (made != layout.header.targetCrc)
        return damaged(QStringLiteral("the ROM it makes has the CRC-32 %1, and the patch says %2.")
                           .arg(crcText(made), crcText(layout.header.targetCrc)));
    return target;
}

// ---- IPS ----

// Writes the records of an IPS patch, never one that starts at kIpsEndOffset.
struct IpsWriter {
    // Keeps a pointer to the target's bytes, which must outlive the writer; every record copies
    // its bytes from there.
    explicit IpsWriter(const char* target) : target(target) {}

    QByteArray patch = kIpsMagic.toByteArray();
    const char* target;

    // Splits into records of at most kIpsRecordBytes bytes. A record that would start at
    // kIpsEndOffset starts one byte earlier instead and writes that byte again.
    void literal(qsizetype offset, qsizetype length) {
        while (length > 0) {
            if (offset == kIpsEndOffset) {
                --offset; // the target's byte before, written again as it is
                ++length;
            }
            const qsizetype size = std::min(length, kIpsRecordBytes);
            appendBigEndian(patch, static_cast<std::uint32_t>(offset), 3);
            appendBigEndian(patch, static_cast<std::uint32_t>(size), 2);
            patch.append(target + offset, size);
            offset += size;
            length -= size;
        }
    }

    // A run record is a 3-byte offset, a zero length that marks it as a run, the 2-byte count and
    // the value. The byte at kIpsEndOffset goes out as a one-byte literal and the run resumes
    // after it.
    void run(qsizetype offset, qsizetype count) {
        const char value = target[offset];
        while (count > 0) {
            if (offset == kIpsEndOffset) {
                literal(offset, 1);
                ++offset;
                --count;
                continue;
            }
            const qsizetype size = std::min(count, kIpsRecordBytes);
            appendBigEndian(patch, static_cast<std::uint32_t>(offset), 3);
            appendBigEndian(patch, 0, 2);
            appendBigEndian(patch, static_cast<std::uint32_t>(size), 2);
            patch.append(value);
            offset += size;
            count -= size;
        }
    }

    // The changed bytes [start, end): literal records, with runs of one value as run records
    // where that is smaller.
    void stretch(qsizetype start, qsizetype end) {
        // A record header costs 5 bytes, a run record 8 in all.
        constexpr qsizetype kHeader = 5, kRunRecord = 8;
        qsizetype pending = start; // start of the literal bytes not yet written
        // Costs compared: a run with literal bytes pending before it and changed bytes after it
        // splits the literal, so it costs 8 + 5 = 13 and wins from 14 bytes. A run at one edge
        // costs 8 against its bare bytes and wins from 9. A run that is the whole stretch beats a
        // 5-byte header plus its bytes from 4 bytes.
        for (qsizetype at = start; at < end;) {
            const qsizetype length = runLength(target, at, end);
            const bool before = at > pending, after = at + length < end;
            const qsizetype asRun = kRunRecord + (before && after ? kHeader : 0);
            const qsizetype asLiteral = length + (!before && !after ? kHeader : 0);
            if (asRun < asLiteral) {
                literal(pending, at - pending);
                run(at, length);
                pending = at + length;
            }
            at += length;
        }
        literal(pending, end - pending);
    }
};

} // namespace

// Only the magic decides; nothing after it is checked here.
std::optional<PatchFormat> patchFormatOf(QByteArrayView patch) {
    if (patch.startsWith(kBpsMagic))
        return PatchFormat::Bps;
    if (patch.startsWith(kIpsMagic))
        return PatchFormat::Ips;
    return std::nullopt;
}

// Any name not ending in ".ips", in any letter case, is taken as BPS.
PatchFormat patchFormatOfName(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".ips"), Qt::CaseInsensitive) ? PatchFormat::Ips
                                                                         : PatchFormat::Bps;
}

std::variant<QByteArray, QString> makePatch(PatchFormat format, QByteArrayView source,
                                            QByteArrayView target) {
    if (format == PatchFormat::Ips)
        return makeIps(source, target);
    return makeBps(source, target);
}

std::variant<QByteArray, QString> applyPatch(QByteArrayView source, QByteArrayView patch) {
    const std::optional<PatchFormat> format = patchFormatOf(patch);
    if (!format)
        return QStringLiteral("it is neither a BPS nor an IPS patch: it starts with neither "
                              "\"BPS1\" nor \"PATCH\".");
    return *format == PatchFormat::Bps ? applyBps(source, patch) : applyIps(source, patch);
}

std::uint32_t crc32Of(QByteArrayView bytes) {
    // zlib takes an unsigned int length.
    constexpr qsizetype kChunk = qsizetype{1} << 30;
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    for (qsizetype left = bytes.size(); left > 0;) {
        const qsizetype chunk = std::min(left, kChunk);
        crc = crc32(crc, data, static_cast<uInt>(chunk));
        data += chunk;
        left -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

// Eight upper-case hex digits with leading zeros: 0x1A gives "0000001A".
QString crcText(std::uint32_t crc) {
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

// Walks the target once. A stretch matching the source for at least kShortestSourceRead bytes
// becomes a SourceRead. A run of one value of at least kShortestRepeat becomes its first byte as
// literal plus a TargetCopy of the rest. Any other byte joins the pending literal, written as a
// TargetRead before the next of those actions or at the end.
QByteArray makeBps(QByteArrayView source, QByteArrayView target) {
    // Fewer bytes matching the source cost no more as part of the bytes around them.
    constexpr qsizetype kShortestSourceRead = 3;
    // A run of one value this long is one byte and a copy of it that repeats it.
    constexpr qsizetype kShortestRepeat = 8;
    const char* s = source.data();
    const char* t = target.data();
    const qsizetype size = target.size();
    const qsizetype common = std::min(source.size(), size);

    QByteArray patch = kBpsMagic.toByteArray();
    appendBpsNumber(patch, source.size());
    appendBpsNumber(patch, size);
    appendBpsNumber(patch, 0); // no metadata
    const auto action = [&patch](BpsCommand command, qsizetype length) {
        appendBpsNumber(patch, (std::uint64_t(length - 1) << 2) | command);
    };
    qsizetype targetCursor = 0;
    qsizetype pending = 0; // start of the target's bytes not yet written
    const auto writeLiteral = [&](qsizetype end) {
        if (end > pending) {
            action(TargetRead, end - pending);
            patch.append(t + pending, end - pending);
        }
        pending = end;
    };
    for (qsizetype at = 0; at < size;) {
        // Source matches are sought only where both have bytes; past the source's end `same` is 0.
        const qsizetype same = at < common ? firstDifference(s, t, at, common) - at : 0;
        if (same >= kShortestSourceRead) {
            writeLiteral(at);
            action(SourceRead, same);
            at += same;
            pending = at;
            continue;
        }
        const qsizetype repeat = runLength(t, at, size);
        if (repeat >= kShortestRepeat) {
            // Example: ten zeros at 100 with targetCursor 0 give byte 100 as literal, then
            // TargetCopy of length 9 with step 100, encoded as 200. The applier reads byte 100 as
            // it writes 101, so every copied byte is zero, and its cursor ends at 109 like
            // targetCursor.
            writeLiteral(at + 1);
            action(TargetCopy, repeat - 1);
            const qsizetype step = at - targetCursor;
            appendBpsNumber(patch, (std::uint64_t(step < 0 ? -step : step) << 1) | (step < 0));
            targetCursor = at + repeat - 1;
            at += repeat;
            pending = at;
            continue;
        }
        ++at;
    }
    writeLiteral(size);

    // The patch CRC is taken after the first two CRCs are appended: everything but its own four
    // bytes, the span applyBps checks.
    appendLittleEndian32(patch, crc32Of(source));
    appendLittleEndian32(patch, crc32Of(target));
    appendLittleEndian32(patch, crc32Of(patch));
    return patch;
}

// Checks, in order: patch size, magic, header, patch CRC, source size and CRC, then the stated
// target size. A wrong source ROM therefore yields a source message, and no action runs until all
// pass.
std::variant<QByteArray, QString> applyBps(QByteArrayView source, QByteArrayView patch) {
    if (patch.size() > kMaxPatchFileBytes)
        return tooLargeFile(patch.size());
    if (!patch.startsWith(kBpsMagic))
        return QStringLiteral("it does not start with \"BPS1\".");
    const auto layout = readLayout(patch);
    if (!layout)
        return damaged(QStringLiteral("its header is cut short or holds a number too large."));
    const BpsHeader& header = layout->header;
    const std::uint32_t patchCrc = crc32Of(patch.first(patch.size() - 4));
    if (patchCrc != header.patchCrc)
        return damaged(QStringLiteral("its bytes have the CRC-32 %1, and the patch says %2.")
                           .arg(crcText(patchCrc), crcText(header.patchCrc)));
    if (header.sourceSize != source.size())
        return QStringLiteral("it was made for a ROM of %1 bytes, and the chosen ROM has %2 bytes.")
            .arg(header.sourceSize)
            .arg(source.size());
    const std::uint32_t sourceCrc = crc32Of(source);
    if (sourceCrc != header.sourceCrc)
        return QStringLiteral("it was made for a ROM whose CRC-32 is %1, and the chosen ROM's is "
                              "%2.")
            .arg(crcText(header.sourceCrc), crcText(sourceCrc));
    if (header.targetSize > kMaxPatchRomBytes)
        return QStringLiteral("it states a ROM of %1 bytes, more than the %2 bytes a ROM can have.")
            .arg(header.targetSize)
            .arg(kMaxPatchRomBytes);
    return runBpsActions(source, patch, *layout);
}

// Reads the header without checking any CRC.
std::optional<BpsHeader> readBpsHeader(QByteArrayView patch) {
    const auto layout = readLayout(patch);
    if (!layout)
        return std::nullopt;
    return layout->header;
}

// Refuses what IPS cannot express: a change at or past 16 MiB, or a cut to 16 MiB or more, which
// the 3-byte size after "EOF" cannot hold.
std::variant<QByteArray, QString> makeIps(QByteArrayView source, QByteArrayView target) {
    const char* s = source.data();
    const char* t = target.data();
    const qsizetype size = target.size();
    const qsizetype common = std::min(source.size(), size);
    // Past the source's end an applier grows the file with zeros, so only other values need
    // writing there, and the target's last byte, for the file to reach its full length.
    const auto changed = [&](qsizetype at) {
        return at < common ? s[at] != t[at] : (t[at] != 0 || at == size - 1);
    };
    const auto nextChange = [&](qsizetype from) {
        if (from < common) {
            from = firstDifference(s, t, from, common);
            if (from < common)
                return from;
        }
        while (from < size && !changed(from))
            ++from;
        return from;
    };

    const qsizetype beyond = nextChange(kIpsOffsetLimit);
    if (beyond < size)
        return QStringLiteral("IPS cannot hold a change at or past 16 MiB (offset 0x%1); save the "
                              "patch as BPS.")
            .arg(QString::number(beyond, 16).toUpper());
    if (size < source.size() && size >= kIpsOffsetLimit)
        return QStringLiteral("IPS cannot cut a ROM to %1 bytes, 16 MiB or more; save the patch "
                              "as BPS.")
            .arg(size);

    // Changes this close together share a record: the bytes between cost less than a header.
    constexpr qsizetype kLongestGap = 4;
    IpsWriter writer(t);
    // Changes close together share a stretch. Example: changes at 10 and 13 have two unchanged
    // bytes between, within kLongestGap, so one stretch covers 10 up to 14 and writes those two
    // bytes from the target.
    for (qsizetype start = nextChange(0); start < size;) {
        qsizetype end = start;
        for (;;) {
            while (end < size && changed(end))
                ++end;
            const qsizetype next = nextChange(end);
            if (next >= size || next - end > kLongestGap)
                break;
            end = next;
        }
        writer.stretch(start, end);
        start = nextChange(end);
    }
    writer.patch.append(kIpsEnd.data(), kIpsEnd.size());
    // A shorter target gets the 3-byte size after "EOF" that applyIps truncates to.
    if (size < source.size())
        appendBigEndian(writer.patch, static_cast<std::uint32_t>(size), 3);
    return writer.patch;
}

// Copies the source, then applies records in order until "EOF"; where records overlap, the later
// one wins. A record past the end grows the result with zero bytes.
std::variant<QByteArray, QString> applyIps(QByteArrayView source, QByteArrayView patch) {
    if (patch.size() > kMaxPatchFileBytes)
        return tooLargeFile(patch.size());
    if (!patch.startsWith(kIpsMagic))
        return QStringLiteral("it does not start with \"PATCH\".");
    QByteArray result = source.toByteArray();
    for (qsizetype at = kIpsMagic.size();;) {
        if (patch.size() - at < 3)
            return damaged(QStringLiteral("it ends at byte %1 without the \"EOF\" that closes it.")
                               .arg(patch.size()));
        if (patch.sliced(at, 3) == kIpsEnd) {
            const qsizetype after = patch.size() - at - 3;
            // Exactly three bytes after "EOF" are a size to cut to; none means no cut.
            if (after == 3) {
                result.truncate(bigEndianAt(patch, at + 3, 3)); // a larger size changes nothing
            } else if (after != 0) {
                return damaged(QStringLiteral("what follows its \"EOF\" at byte %1 is not the 3 "
                                              "bytes of a size.")
                                   .arg(at));
            }
            return result;
        }
        const auto cutShort = [at] {
            return damaged(
                QStringLiteral("the record at byte %1 runs past the end of the file.").arg(at));
        };
        if (patch.size() - at < 5)
            return cutShort();
        const qsizetype offset = bigEndianAt(patch, at, 3);
        qsizetype length = bigEndianAt(patch, at + 3, 2);
        const bool isRun = length == 0;
        // A zero length marks a run record: a 3-byte offset, 2 zero bytes, a 2-byte count and 1
        // value byte, 8 bytes in all.
        const qsizetype recordBytes = isRun ? 8 : 5 + length;
        if (patch.size() - at < recordBytes)
            return cutShort();
        if (isRun)
            length = bigEndianAt(patch, at + 5, 2);
        const qsizetype end = offset + length;
        if (end > result.size()) {
            // Room for what later records add, without copying the whole result for each.
            if (end > result.capacity())
                result.reserve(std::max(end, std::min(2 * result.size(), kIpsMostReached)));
            result.resize(end, '\0');
        }
        if (isRun)
            std::memset(result.data() + offset, patch[at + 7], length);
        else
            std::memcpy(result.data() + offset, patch.data() + at + 5, length);
        at += recordBytes;
    }
}

} // namespace tarnwick
