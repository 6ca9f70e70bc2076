#pragma once

#include <QByteArray>
#include <QImage>

namespace tarnwick {

// A Windows bitmap file of the picture: 24 bits per pixel, bottom-up rows padded to four bytes,
// a 14-byte file header and a 40-byte information header, resolution 0, no colour table.
QByteArray encodeBitmap24(const QImage& picture);

// The same file drawn straight into its bytes, with no picture in between: it starts white, and
// pixel(x, y) is where the blue, green and red bytes of that pixel lie.
class Bitmap24 {
public:
    Bitmap24(int width, int height);
    char* pixel(int x, int y) {
        return file_.data() + pixelOffset_ + rowBytes_ * (height_ - 1 - y) + 3 * qsizetype{x};
    }
    const QByteArray& file() const { return file_; }

private:
    int height_;
    qsizetype rowBytes_; // padded to four bytes
    qsizetype pixelOffset_;
    QByteArray file_;
};
// A PNG file of the picture in 24-bit colour; `quality` as Qt's writer takes it (-1 its
// default; higher is quicker and larger).
QByteArray encodePng(const QImage& picture, int quality = -1);
// A PNG file of the same pixels, quick to write: with a colour table when the picture has at
// most 256 colours, lightly compressed.
QByteArray encodeSmallPng(const QImage& picture);

} // namespace tarnwick
