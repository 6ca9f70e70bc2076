// An IPS patch applied to a fixed ROM image and to an empty one: it is refused with a sentence,
// or it makes a ROM no larger than its records reach that a patch the program makes of it gives
// back.
//
// Input: the patch's bytes.
#include "core/patch/patch_formats.h"
#include "fuzz_input.h"
#include "rom_fixture.h"

#include <algorithm>

using namespace tarnwick;
using namespace tarnwick::fuzzing;

namespace {

// Records reach below 16 MiB + 64 KiB.
constexpr qsizetype kFarthestReach = 0xFFFFFF + 0xFFFF;
// A patch whose records reach further is left out: zeroing megabytes on every run would make
// the fuzzer slow and exercise nothing a shorter reach does not (the tests grow a ROM to
// 16 MiB).
constexpr qsizetype kLongestReach = 256 * 1024;

const QByteArray& sourceImage() {
    static const QByteArray image = tarnwick::testing::patternedRom(64 * 1024);
    return image;
}

// How far the records of a patch reach, read as the format lays them out.
qsizetype reachOf(QByteArrayView patch) {
    const auto at = [&](qsizetype i) { return qsizetype{static_cast<std::uint8_t>(patch[i])}; };
    qsizetype reach = 0;
    for (qsizetype i = 5; i + 5 <= patch.size() && patch.sliced(i, 3) != "EOF";) {
        const qsizetype size = at(i + 3) << 8 | at(i + 4);
        if (size == 0 && i + 8 > patch.size())
            break;
        const qsizetype count = size == 0 ? at(i + 5) << 8 | at(i + 6) : size;
        reach = std::max(reach, (at(i) << 16 | at(i + 1) << 8 | at(i + 2)) + count);
        i += size == 0 ? 8 : 5 + size;
    }
    return reach;
}

void checkApplied(QByteArrayView source, QByteArrayView patch) {
    const auto applied = applyIps(source, patch);
    if (const QString* refusal = std::get_if<QString>(&applied)) {
        FUZZ_CHECK(!refusal->isEmpty() && refusal->front().isLower() &&
                       refusal->endsWith(QLatin1Char('.')),
                   *refusal);
        return;
    }
    const QByteArray& result = std::get<QByteArray>(applied);
    FUZZ_CHECK(result.size() <= std::max(source.size(), kFarthestReach) &&
                   result.size() <= kMaxPatchRomBytes,
               QString::number(result.size()));
    const auto made = makeIps(source, result);
    FUZZ_CHECK(std::holds_alternative<QByteArray>(made), std::get<QString>(made));
    const auto again = applyIps(source, std::get<QByteArray>(made));
    FUZZ_CHECK(std::holds_alternative<QByteArray>(again) && std::get<QByteArray>(again) == result,
               QString());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sourceImage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const QByteArrayView patch(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (reachOf(patch) > kLongestReach)
        return 0;
    checkApplied(sourceImage(), patch);
    checkApplied(QByteArrayView(), patch);
    return 0;
}
