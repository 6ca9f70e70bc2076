#pragma once

#include <QByteArray>
#include <QImage>
#include <utility>

namespace tarnwick {

// A Windows bitmap file of the picture: 24 bits per pixel, bottom-up rows padded to four bytes,
// a 14-byte file header and a 40-byte information header, resolution 0, no colour table.
QByteArray encodeBitmap24(const QImage& picture);

// The same file drawn straight into its bytes, with no picture in between: it starts white, and
// pixel(x, y) is where the blue, green and red bytes of that pixel lie.
class Bitmap24 {
public:
    Bitmap24(int width, int height);
    char* pixel(int x, int y) { return topRow_ - rowBytes_ * y + 3 * qsizetype{x}; }
    // The file; nothing can be drawn afterwards.
    QByteArray takeFile() {
        topRow_ = nullptr;
        return std::move(file_);
    }

private:
    QByteArray file_;
    qsizetype rowBytes_; // padded to four bytes
    char* topRow_;       // the rows are stored bottom-up
};

// A PNG file of the picture in 24-bit colour; `quality` as Qt's writer takes it (-1 its
// default; higher is quicker and larger).
QByteArray encodePng(const QImage& picture, int quality = -1);
// A PNG file of the same pixels, quick to write: with a colour table when the picture has at
// most 256 colours, lightly compressed.
QByteArray encodeSmallPng(const QImage& picture);

} // namespace tarnwick
