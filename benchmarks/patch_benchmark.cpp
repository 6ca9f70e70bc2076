// Timings of saving and applying a BPS patch of a whole ROM, the work of one user action each.
#include "core/patch/patch_formats.h"

#include <benchmark/benchmark.h>

using namespace tarnwick;

namespace {

constexpr qsizetype kRomBytes = 2 * 1024 * 1024;

// A made-up 2 MiB ROM image of pseudo-random bytes.
QByteArray romImage() {
    QByteArray bytes(kRomBytes, Qt::Uninitialized);
    std::uint32_t state = 1;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The image with `count` bytes changed at scattered places, as edits of maps and events leave it.
QByteArray edited(QByteArray bytes, int count) {
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<qsizetype>((std::uint64_t(i) * 0x9E3779B1u + 777) % kRomBytes);
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    }
    return bytes;
}

void BM_MakeBps(benchmark::State& state) {
    const QByteArray source = romImage();
    const QByteArray target = edited(source, 300);
    for (auto _ : state)
        benchmark::DoNotOptimize(makeBps(source, target));
}
BENCHMARK(BM_MakeBps)->Unit(benchmark::kMillisecond);

void BM_ApplyBps(benchmark::State& state) {
    const QByteArray source = romImage();
    const QByteArray target = edited(source, 300);
    const QByteArray patch = makeBps(source, target);
    for (auto _ : state) {
        const auto result = applyBps(source, patch);
        if (!std::holds_alternative<QByteArray>(result) || std::get<QByteArray>(result) != target)
            state.SkipWithError("the patch does not give the target back");
    }
}
BENCHMARK(BM_ApplyBps)->Unit(benchmark::kMillisecond);

// One map cell changed: the patch a user shares after the smallest edit.
void BM_BpsOfOneCellChange(benchmark::State& state) {
    const QByteArray source = romImage();
    const QByteArray target = edited(source, 1);
    qsizetype size = 0;
    for (auto _ : state)
        size = makeBps(source, target).size();
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_BpsOfOneCellChange)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
