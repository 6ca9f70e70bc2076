#include "core/pictures/large_picture.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tarnwick {
namespace {

#ifdef __linux__
constexpr size_t kHugePage = size_t{2} << 20;

struct Mapping {
    void* start;
    size_t length;
};

void unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}
#endif

} // namespace

QImage newLargePicture(QSize size) {
#ifdef __linux__
    const qsizetype bytesPerLine = qsizetype{size.width()} * 4;
    const size_t bytes = size.isEmpty() ? 0 : size_t(bytesPerLine) * size_t(size.height());
    if (bytes >= kHugePage) {
        // Whole huge pages, and room to start them on a huge page boundary.
        const size_t hugePages = (bytes + kHugePage - 1) & ~(kHugePage - 1);
        const size_t length = hugePages + kHugePage;
        void* start =
            mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start != MAP_FAILED) {
            const auto address = reinterpret_cast<std::uintptr_t>(start);
            auto* pixels = reinterpret_cast<uchar*>((address + kHugePage - 1) & ~(kHugePage - 1));
            madvise(pixels, hugePages, MADV_HUGEPAGE);
            auto* mapping = new Mapping{start, length};
            QImage picture(pixels, size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
                           unmap, mapping);
            if (!picture.isNull())
                return picture;
            unmap(mapping);
        }
    }
#endif
    return QImage(size, QImage::Format_RGB32);
}

} // namespace tarnwick
