#pragma once

#include <QImage>
#include <QSize>
#include <memory>

namespace tarnwick {

// A new 32-bit RGB picture of `size`, its pixels undefined. A picture of several megabytes (a
// map is 64 pixels a cell) lies in transparent huge pages where the system offers them: the
// first write into each 4 KiB page otherwise costs a page fault, and on a virtual machine those
// faults take longer than drawing the whole map. Copies and the picture itself behave as any
// QImage does.
QImage newLargePicture(QSize size);

// The memory of a large picture that is made again and again at changing sizes (the map
// picture at every map change). A new picture lies in the memory of the last one when that is
// large enough and no picture made from it is left, so its pages are neither mapped nor cleared
// again; otherwise it is made as newLargePicture makes it.
class LargePictureBuffer {
public:
    LargePictureBuffer();
    ~LargePictureBuffer();
    LargePictureBuffer(const LargePictureBuffer&) = delete;
    LargePictureBuffer& operator=(const LargePictureBuffer&) = delete;

    // A picture of `size`, its pixels undefined. Release the previous one (and its copies)
    // first to have it made in the same memory.
    QImage picture(QSize size);

    struct Memory;

private:
    std::shared_ptr<Memory> memory_;
};

} // namespace tarnwick
