#pragma once

#include <QImage>
#include <QSize>

namespace tarnwick {

// A new 32-bit RGB picture of `size`, its pixels undefined. A picture of several megabytes (a
// map is 64 pixels a cell) lies in transparent huge pages where the system offers them: the
// first write into each 4 KiB page otherwise costs a page fault, and on a virtual machine those
// faults take longer than drawing the whole map. Copies and the picture itself behave as any
// QImage does.
QImage newLargePicture(QSize size);

} // namespace tarnwick
