#pragma once

#include <QByteArray>
#include <QImage>

namespace tarnwick {

// A Windows bitmap file of the picture: 24 bits per pixel, bottom-up rows padded to four bytes,
// a 14-byte file header and a 40-byte information header, resolution 0, no colour table.
QByteArray encodeBitmap24(const QImage& picture);
// A PNG file of the picture in 24-bit colour; `quality` as Qt's writer takes it (-1 its
// default; higher is quicker and larger).
QByteArray encodePng(const QImage& picture, int quality = -1);
// A PNG file of the same pixels, quick to write: with a colour table when the picture has at
// most 256 colours, lightly compressed.
QByteArray encodeSmallPng(const QImage& picture);

} // namespace tarnwick
