#include "core/rom/patches.h"

namespace tarnwick {
namespace {

std::optional<QString> checkRoom(const RomImage& rom, std::int32_t offset, const QString& what) {
    if (rom.holds(offset, kPatchLength))
        return std::nullopt;
    return QStringLiteral("The ROM image is too short for %1: it needs the bytes from offset %2 "
                          "(%3 hexadecimal) to %4, but it is only %5 bytes long. Nothing was "
                          "changed.")
        .arg(what)
        .arg(offset)
        .arg(QString::number(offset, 16).toUpper())
        .arg(offset + kPatchLength - 1)
        .arg(rom.size());
}

} // namespace

std::array<bool, 8> readStartMenuOptions(const RomImage& rom) {
    std::array<bool, 8> shown{};
    for (size_t i = 0; i < kStartMenuEntries.size(); ++i)
        shown[i] = rom.byteAt(kStartMenuEntries[i].offset) == kCallOpcode;
    return shown;
}

std::optional<QString> applyFreeMarts(RomImage& rom) {
    if (auto problem = checkRoom(rom, kFreeMartsOffset, QStringLiteral("the free marts patch")))
        return problem;
    const std::array<std::uint8_t, kPatchLength> noOperations{};
    rom.setPosition(kFreeMartsOffset);
    rom.write(noOperations.data(), kPatchLength);
    return std::nullopt;
}

std::optional<QString> writeStartMenuOption(RomImage& rom, int entry, bool shown) {
    Q_ASSERT(entry >= 0 && entry < static_cast<int>(kStartMenuEntries.size()));
    const StartMenuEntry& item = kStartMenuEntries[static_cast<size_t>(entry)];
    if (auto problem = checkRoom(
            rom, item.offset,
            QStringLiteral("the start menu entry %1").arg(QString::fromUtf8(item.caption))))
        return problem;
    const std::array<std::uint8_t, kPatchLength> hidden{};
    rom.setPosition(item.offset);
    rom.write(shown ? kStartMenuCall.data() : hidden.data(), kPatchLength);
    return std::nullopt;
}

} // namespace tarnwick
