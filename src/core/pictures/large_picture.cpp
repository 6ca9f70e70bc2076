#include "core/pictures/large_picture.h"

#include <atomic>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tarnwick {

// Pixel memory mapped in whole huge pages, unmapped when the last picture lying in it (and the
// buffer that keeps it for the next) is gone.
struct LargePictureBuffer::Memory {
    void* start = nullptr;
    size_t length = 0;
    uchar* pixels = nullptr;
    size_t capacity = 0;

    Memory() = default;
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;
    ~Memory() {
#ifdef __linux__
        if (start)
            munmap(start, length);
#endif
    }
};

namespace {

using Memory = LargePictureBuffer::Memory;

#ifdef __linux__
constexpr size_t kHugePage = size_t{2} << 20;
#endif

// The memory for `bytes` of pixels in huge pages, or null where it is too small to gain from
// them or cannot be had.
std::shared_ptr<Memory> mapMemory(size_t bytes) {
#ifdef __linux__
    if (bytes < kHugePage)
        return nullptr;
    // Whole huge pages, and room to start them on a huge page boundary.
    const size_t hugePages = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    const size_t length = hugePages + kHugePage;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return nullptr;
    auto memory = std::make_shared<Memory>();
    memory->start = start;
    memory->length = length;
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    memory->pixels = reinterpret_cast<uchar*>((address + kHugePage - 1) & ~(kHugePage - 1));
    memory->capacity = hugePages;
    madvise(memory->pixels, hugePages, MADV_HUGEPAGE);
    return memory;
#else
    (void)bytes;
    return nullptr;
#endif
}

void release(void* info) {
    delete static_cast<std::shared_ptr<Memory>*>(info);
}

// A picture lying in `memory`, which it keeps while it or a copy of it lives.
QImage pictureIn(const std::shared_ptr<Memory>& memory, QSize size) {
    auto* keeper = new std::shared_ptr<Memory>(memory);
    QImage picture(memory->pixels, size.width(), size.height(), qsizetype{size.width()} * 4,
                   QImage::Format_RGB32, release, keeper);
    if (picture.isNull())
        delete keeper;
    return picture;
}

size_t bytesOf(QSize size) {
    return size.isEmpty() ? 0 : size_t(size.width()) * 4 * size_t(size.height());
}

} // namespace

QImage newLargePicture(QSize size) {
    if (const std::shared_ptr<Memory> memory = mapMemory(bytesOf(size))) {
        QImage picture = pictureIn(memory, size);
        if (!picture.isNull())
            return picture;
    }
    return QImage(size, QImage::Format_RGB32);
}

LargePictureBuffer::LargePictureBuffer() = default;
LargePictureBuffer::~LargePictureBuffer() = default;

QImage LargePictureBuffer::picture(QSize size) {
    const size_t bytes = bytesOf(size);
    // Only this buffer holds the memory: every picture made in it, and every copy, is gone. The
    // fence makes the last picture's use (perhaps on another thread) come before the reuse.
    if (memory_ && memory_.use_count() == 1 && memory_->capacity >= bytes && bytes > 0) {
        std::atomic_thread_fence(std::memory_order_acquire);
        QImage picture = pictureIn(memory_, size);
        if (!picture.isNull())
            return picture;
    }
    memory_ = mapMemory(bytes);
    if (memory_) {
        QImage picture = pictureIn(memory_, size);
        if (!picture.isNull())
            return picture;
        memory_.reset();
    }
    return QImage(size, QImage::Format_RGB32);
}

} // namespace tarnwick
