// A BPS patch applied to a fixed ROM image: it is refused with a sentence, or it makes a ROM
// within the limits that a patch the program makes of it gives back.
//
// Input: the patch's bytes. They are applied to a 64 KiB image, then to the part of that image
// the patch names with the CRCs of its footer put right, so that its actions run too.
#include "core/patch/patch_formats.h"
#include "fuzz_input.h"
#include "rom_fixture.h"

using namespace tarnwick;
using namespace tarnwick::fuzzing;

namespace {

// A mended patch that states a larger ROM is left out: each run would take long and exercise
// nothing a smaller one does not.
constexpr std::int64_t kLargestMendedTarget = 256 * 1024;

const QByteArray& sourceImage() {
    static const QByteArray image = tarnwick::testing::patternedRom(64 * 1024);
    return image;
}

void putLittleEndian32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

void checkApplied(QByteArrayView source, QByteArrayView patch) {
    const auto applied = applyBps(source, patch);
    if (const QString* refusal = std::get_if<QString>(&applied)) {
        FUZZ_CHECK(!refusal->isEmpty() && refusal->front().isLower() &&
                       refusal->endsWith(QLatin1Char('.')),
                   *refusal);
        return;
    }
    const QByteArray& target = std::get<QByteArray>(applied);
    const auto header = readBpsHeader(patch);
    FUZZ_CHECK(header && header->targetSize == target.size() &&
                   target.size() <= kMaxPatchRomBytes && header->targetCrc == crc32Of(target),
               QString());
    const auto again = applyBps(source, makeBps(source, target));
    FUZZ_CHECK(std::holds_alternative<QByteArray>(again) && std::get<QByteArray>(again) == target,
               QString());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sourceImage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const QByteArrayView patch(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkApplied(sourceImage(), patch);

    const auto header = readBpsHeader(patch);
    if (!header || header->sourceSize > sourceImage().size() ||
        header->targetSize > kLargestMendedTarget)
        return 0;
    const QByteArrayView named = QByteArrayView(sourceImage()).first(header->sourceSize);
    QByteArray mended = patch.toByteArray();
    putLittleEndian32(mended, mended.size() - 12, crc32Of(named));
    putLittleEndian32(mended, mended.size() - 4, crc32Of(QByteArrayView(mended).chopped(4)));
    if (mended != patch || named.size() != sourceImage().size())
        checkApplied(named, mended);
    return 0;
}
