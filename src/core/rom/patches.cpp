#include "core/rom/patches.h"

namespace tarnwick {
namespace {

QString hexBytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString callText(const PatchPlace& place) {
    return hexBytes(QByteArray(reinterpret_cast<const char*>(place.call.data()), kPatchLength));
}

// Why `place` cannot be patched: the image ends before it, or it holds neither the game's call
// nor three zero bytes.
std::optional<QString> placeProblem(const RomImage& rom, const GameLayout& layout,
                                    const PatchPlace& place, const QString& what) {
    const QString offset = QStringLiteral("offset %1 (%2 hexadecimal)")
                               .arg(place.offset)
                               .arg(QString::number(place.offset, 16).toUpper());
    if (!rom.holds(place.offset, kPatchLength))
        return QStringLiteral("The ROM image is too short for %1: it needs the bytes from %2 to "
                              "%3, but it is only %4 bytes long.")
            .arg(what, offset)
            .arg(place.offset + kPatchLength - 1)
            .arg(rom.size());
    const QByteArray found = rom.bytes().mid(place.offset, kPatchLength);
    const QByteArray call(reinterpret_cast<const char*>(place.call.data()), kPatchLength);
    if (found == call || found == QByteArray(kPatchLength, '\0'))
        return std::nullopt;
    return QStringLiteral(
               "The ROM does not fit %1: at %2 it holds %3, where the code of Pokémon %4 "
               "holds the call %5 or three zero bytes. It is another game, or its code "
               "has moved.")
        .arg(what, offset, hexBytes(found), QString::fromUtf8(layout.name), callText(place));
}

QString startMenuEntryName(int entry) {
    return QStringLiteral("the start menu entry %1")
        .arg(QString::fromUtf8(kStartMenuCaptions[static_cast<size_t>(entry)]));
}

void writePlace(RomImage& rom, const PatchPlace& place, bool call) {
    const std::array<std::uint8_t, kPatchLength> zeros{};
    rom.setPosition(place.offset);
    rom.write(call ? place.call.data() : zeros.data(), kPatchLength);
}

QString refused(const QString& problem) {
    return problem + QStringLiteral(" Nothing was changed.");
}

} // namespace

std::optional<QString> freeMartsProblem(const RomImage& rom) {
    const GameLayout& layout = patchLayoutOf(rom.bytes());
    return placeProblem(rom, layout, layout.freeMarts, QStringLiteral("the free marts patch"));
}

std::optional<QString> startMenuProblem(const RomImage& rom) {
    const GameLayout& layout = patchLayoutOf(rom.bytes());
    for (size_t i = 0; i < layout.startMenu.size(); ++i)
        if (auto problem = placeProblem(rom, layout, layout.startMenu[i],
                                        startMenuEntryName(static_cast<int>(i))))
            return problem;
    return std::nullopt;
}

std::array<bool, 8> readStartMenuOptions(const RomImage& rom) {
    std::array<bool, 8> shown{};
    if (startMenuProblem(rom))
        return shown;
    const GameLayout& layout = patchLayoutOf(rom.bytes());
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = rom.byteAt(layout.startMenu[i].offset) != 0;
    return shown;
}

std::optional<QString> applyFreeMarts(RomImage& rom) {
    if (auto problem = freeMartsProblem(rom))
        return refused(*problem);
    writePlace(rom, patchLayoutOf(rom.bytes()).freeMarts, false);
    return std::nullopt;
}

std::optional<QString> writeStartMenuOption(RomImage& rom, int entry, bool shown) {
    Q_ASSERT(entry >= 0 && entry < static_cast<int>(kStartMenuCaptions.size()));
    if (auto problem = startMenuProblem(rom))
        return refused(*problem);
    writePlace(rom, patchLayoutOf(rom.bytes()).startMenu[static_cast<size_t>(entry)], shown);
    return std::nullopt;
}

} // namespace tarnwick
