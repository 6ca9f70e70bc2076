/*
 * Checks and writes the two patches at the places named by the layout of the ROM's title. A place
 * fits when it holds either the game's call bytes or three zero bytes; otherwise a message
 * explains why and nothing is written. Writing zeros applies a patch, and writing the call back,
 * done only for start menu entries, restores one entry. Every public writer runs its check before
 * calling writePlace.
 */
#include "core/rom/patches.h"

#include <algorithm>

namespace tarnwick {
namespace {

QString hexBytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString callText(const PatchPlace& place) {
    return hexBytes(QByteArray(reinterpret_cast<const char*>(place.call.data()), kPatchLength));
}

// What is patched at a place: the free marts patch, or an entry of the start menu.
QString placeName(std::optional<int> startMenuEntry) {
    if (!startMenuEntry)
        return QStringLiteral("the free marts patch");
    return QStringLiteral("the start menu entry %1")
        .arg(QString::fromUtf8(kStartMenuCaptions[static_cast<size_t>(*startMenuEntry)]));
}

// Why `place` cannot be patched: the image ends before it, or it holds neither the game's call
// nor three zero bytes. The message is made only when there is a problem: the start menu's
// places are checked at every load and every change.
std::optional<QString> placeProblem(const RomImage& rom, const GameLayout& layout,
                                    const PatchPlace& place, std::optional<int> startMenuEntry) {
    // Example: offset 0x16251 reads "offset 90705 (16251 hexadecimal)".
    const auto offset = [&place] {
        return QStringLiteral("offset %1 (%2 hexadecimal)")
            .arg(place.offset)
            .arg(QString::number(place.offset, 16).toUpper());
    };
    // This is checked before slicing so that the view below stays inside the image.
    if (!rom.holds(place.offset, kPatchLength))
        return QStringLiteral("The ROM image is too short for %1: it needs the bytes from %2 to "
                              "%3, but it is only %4 bytes long.")
            .arg(placeName(startMenuEntry), offset())
            .arg(place.offset + kPatchLength - 1)
            .arg(rom.size());
    const QByteArrayView found = QByteArrayView(rom.bytes()).sliced(place.offset, kPatchLength);
    // Both states count as fitting, so an already patched ROM passes the check, and applying the
    // patch again writes the same bytes.
    if (std::equal(found.begin(), found.end(), place.call.begin(),
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }) ||
        std::all_of(found.begin(), found.end(), [](char c) { return c == '\0'; }))
        return std::nullopt;
    return QStringLiteral(
               "The ROM does not fit %1: at %2 it holds %3, where the code of Pokémon %4 "
               "holds the call %5 or three zero bytes. It is another game, or its code "
               "has moved.")
        .arg(placeName(startMenuEntry), offset(), hexBytes(found.toByteArray()),
             QString::fromUtf8(layout.name), callText(place));
}

void writePlace(RomImage& rom, const PatchPlace& place, bool call) {
    const std::array<std::uint8_t, kPatchLength> zeros{};
    rom.setPosition(place.offset);
    // true restores the game's call and false writes zeros. The result of write is not reported,
    // so the place must be checked first.
    rom.write(call ? place.call.data() : zeros.data(), kPatchLength);
}

QString refused(const QString& problem) {
    return problem + QStringLiteral(" Nothing was changed.");
}

} // namespace

std::optional<QString> freeMartsProblem(const RomImage& rom) {
    const GameLayout& layout = patchLayoutOf(rom.bytes());
    return placeProblem(rom, layout, layout.freeMarts, std::nullopt);
}

std::optional<QString> startMenuProblem(const RomImage& rom) {
    const GameLayout& layout = patchLayoutOf(rom.bytes());
    // Stops at the first of the eight places that does not fit, so that one place refuses every
    // entry and the message names only it.
    for (size_t i = 0; i < layout.startMenu.size(); ++i)
        if (auto problem = placeProblem(rom, layout, layout.startMenu[i], static_cast<int>(i)))
            return problem;
    return std::nullopt;
}

std::array<bool, 8> readStartMenuOptions(const RomImage& rom) {
    std::array<bool, 8> shown{};
    // If any menu place does not fit, all eight entries are reported as hidden.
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
    // Zeros replace the marts call at the place the check just accepted.
    writePlace(rom, patchLayoutOf(rom.bytes()).freeMarts, false);
    return std::nullopt;
}

std::optional<QString> writeStartMenuOption(RomImage& rom, int entry, bool shown) {
    Q_ASSERT(entry >= 0 && entry < static_cast<int>(kStartMenuCaptions.size()));
    if (auto problem = startMenuProblem(rom))
        return refused(*problem);
    // The write is refused unless all eight places fit, the same test readStartMenuOptions
    // applies, so the menu can still be read back after a change.
    writePlace(rom, patchLayoutOf(rom.bytes()).startMenu[static_cast<size_t>(entry)], shown);
    return std::nullopt;
}

} // namespace tarnwick
