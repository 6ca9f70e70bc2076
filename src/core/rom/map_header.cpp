/*
 * Finds one map's entry, attributes and event tables by following pointers. The group table gives
 * a group's first entry, the entry gives the attributes, and the attributes give the scripts bank
 * and the events pointer. Any read outside the image or any pointer outside 0x4000–0x7FFF of a
 * nonzero bank ends the search with nullopt.
 */
#include "core/rom/map_header.h"

namespace tarnwick {

namespace {

constexpr std::int64_t kBankSize = 0x4000;

std::optional<int> byteOf(const QByteArray& rom, std::int64_t offset) {
    if (offset < 0 || offset >= rom.size())
        return std::nullopt;
    return static_cast<std::uint8_t>(rom[static_cast<qsizetype>(offset)]);
}

std::optional<int> wordOf(const QByteArray& rom, std::int64_t offset) {
    const auto low = byteOf(rom, offset);
    const auto high = byteOf(rom, offset + 1);
    if (!low || !high)
        return std::nullopt;
    // Little-endian: the byte at offset is the low half.
    return *low | *high << 8;
}

// The file offset of a pointer into the switched bank (0x4000 to 0x7FFF), or nullopt.
std::optional<std::int64_t> inBank(int bank, int address) {
    if (bank <= 0 || address < 0x4000 || address > 0x7FFF)
        return std::nullopt;
    return bank * kBankSize + (address - 0x4000);
}

bool inOneBank(const QByteArray& rom, std::int64_t offset, std::int64_t length) {
    // True only when the whole span lies in the image and inside one 0x4000-byte bank. Offset
    // 0x7FFC with length 9 ends at 0x8004 and is refused.
    return offset >= 0 && offset + length <= rom.size() &&
           offset / kBankSize == (offset + length - 1) / kBankSize;
}

} // namespace

std::optional<int> MapHeaderPlace::pointerTo(std::int64_t offset) const {
    // Inverse of inBank for the scripts bank: with scriptsBank 2, offset 0x8010 gives 0x4010.
    if (offset < scriptsBank * kBankSize || offset >= (scriptsBank + 1) * kBankSize)
        return std::nullopt;
    return static_cast<int>(offset - scriptsBank * kBankSize + 0x4000);
}

std::optional<MapHeaderPlace> findMapHeader(const QByteArray& rom, const GameLayout& layout,
                                            int group, int number) {
    if (group < 1 || group > layout.groupCount || number < 1 || number > 255)
        return std::nullopt;
    const int mapBank = layout.groupTable.bank;
    const auto groupPointer = wordOf(rom, layout.groupTable.offset() + 2 * (group - 1));
    const auto groupStart = groupPointer ? inBank(mapBank, *groupPointer) : std::nullopt;
    if (!groupStart)
        return std::nullopt;
    MapHeaderPlace place;
    place.entry = *groupStart + std::int64_t{MapHeaderPlace::kEntrySize} * (number - 1);
    if (!inOneBank(rom, place.entry, MapHeaderPlace::kEntrySize))
        return std::nullopt;
    // Entry byte 0 is the attributes bank and bytes 3–4 their address. These dereferences hold
    // because inOneBank has put all 9 entry bytes inside the image.
    const auto attributes = inBank(*byteOf(rom, place.entry), *wordOf(rom, place.entry + 3));
    if (!attributes || !inOneBank(rom, *attributes, MapHeaderPlace::kAttributesSize))
        return std::nullopt;
    place.attributes = *attributes;
    place.scriptsBank = *byteOf(rom, place.attributes + MapHeaderPlace::kScriptsBankByte);
    // The scripts bank byte and the events pointer lie within the 12 checked attribute bytes. Only
    // the start of the event tables is checked against the image size.
    const auto events = inBank(place.scriptsBank, *wordOf(rom, place.eventsPointer()));
    if (!events || *events >= rom.size())
        return std::nullopt;
    place.events = *events;
    return place;
}

} // namespace tarnwick
