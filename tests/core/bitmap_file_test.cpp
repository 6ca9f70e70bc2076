/*
 * Tests the 24-bit BMP writer. It checks the 54-byte header of a small picture and the bottom-up
 * blue-green-red pixel order with rows padded to four bytes. It checks file sizes for several
 * widths and a round trip through Qt's BMP reader from several source formats. It also checks that
 * a Bitmap24 drawn byte by byte gives the file of the same picture, and that an empty picture
 * gives a header only.
 */
#include "core/pictures/bitmap_file.h"

#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

// Reads a little-endian field at a byte offset of the file, as the BMP header stores its fields.
quint32 read32(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 read16(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// Every pixel distinct, so a swapped row, column or channel shows.
QImage patterned(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y,
                                QColor((x * 7 + y) % 256, (y * 13 + 1) % 256, (x + 50) % 256));
    return image;
}

} // namespace

TEST(BitmapFile, HeaderOfAnOddWidthPicture) {
    const QByteArray file = encodeBitmap24(patterned(3, 2));
    const int row = 12; // 9 bytes of pixels padded to 12
    // 54 header bytes plus two rows of 12 gives 78.
    ASSERT_EQ(file.size(), 54 + row * 2);
    const QByteArray expectedHeader = QByteArray::fromHex("424d"     // BM
                                                          "4e000000" // file size 78
                                                          "00000000" // reserved
                                                          "36000000" // pixel data offset 54
                                                          "28000000" // information header size 40
                                                          "03000000" // width
                                                          "02000000" // height, positive: bottom-up
                                                          "0100"     // planes
                                                          "1800"     // bits per pixel
                                                          "00000000" // no compression
                                                          "18000000" // pixel data size 24
                                                          "00000000" // horizontal resolution
                                                          "00000000" // vertical resolution
                                                          "00000000" // colours used
                                                          "00000000" // important colours
    );
    EXPECT_EQ(file.left(54).toHex(), expectedHeader.toHex());
}

TEST(BitmapFile, PixelsBottomRowFirstInBlueGreenRedWithZeroPadding) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixelColor(0, 0, QColor(1, 2, 3));
    image.setPixelColor(1, 0, QColor(4, 5, 6));
    image.setPixelColor(2, 0, QColor(7, 8, 9));
    image.setPixelColor(0, 1, QColor(10, 11, 12));
    image.setPixelColor(1, 1, QColor(13, 14, 15));
    image.setPixelColor(2, 1, QColor(16, 17, 18));
    const QByteArray file = encodeBitmap24(image);
    // The lower picture row comes first. Each pixel's bytes are reversed, so (10, 11, 12) is
    // written 0c 0b 0a. Three zero bytes pad each 9-byte row to 12.
    EXPECT_EQ(file.mid(54).toHex(), QByteArray("0c0b0a"
                                               "0f0e0d"
                                               "121110"
                                               "000000"
                                               "030201"
                                               "060504"
                                               "090807"
                                               "000000"));
}

TEST(BitmapFile, SizesFollowWidthHeightAndPadding) {
    struct Case {
        int width, height;
        qsizetype fileSize;
    };
    // Each size is 54 plus the height times the row, where the row is 3 × width rounded up to a
    // multiple of 4. A width of 64 gives 192 bytes, so 192 × 8192 + 54 = 1572918. A width of 1280
    // gives 3840 with no padding, and a width of 5 gives 15, padded to 16.
    const Case cases[] = {
        {64, 8192, 1572918},   // the tileset picture
        {1280, 1152, 4423734}, // a map 20 × 18 blocks
        {1, 1, 58},
        {2, 3, 54 + 8 * 3},
        {4, 2, 54 + 12 * 2},
        {5, 1, 54 + 16},
    };
    for (const Case& c : cases) {
        const QByteArray file = encodeBitmap24(patterned(c.width, c.height));
        ASSERT_EQ(file.size(), c.fileSize) << c.width << " x " << c.height;
        EXPECT_EQ(read32(file, 2), static_cast<quint32>(c.fileSize));
        EXPECT_EQ(read32(file, 18), static_cast<quint32>(c.width));
        EXPECT_EQ(read32(file, 22), static_cast<quint32>(c.height));
        // Offset 34 holds the pixel data size, which is the file less its header.
        EXPECT_EQ(read32(file, 34), static_cast<quint32>(c.fileSize - 54));
        EXPECT_EQ(read16(file, 28), 24);
    }
}

TEST(BitmapFile, ReadsBackAsTheSamePixels) {
    struct Case {
        int width, height;
        QImage::Format format;
    };
    // The formats include packed 24-bit and premultiplied alpha input, which must come out as the
    // same opaque pixels. patterned draws fully opaque colours, so premultiplying leaves them
    // unchanged.
    const Case cases[] = {
        {3, 2, QImage::Format_RGB32},
        {7, 5, QImage::Format_RGB888},
        {64, 64, QImage::Format_ARGB32_Premultiplied},
        {64, 8192, QImage::Format_RGB32},
    };
    for (const Case& c : cases) {
        const QImage input = patterned(c.width, c.height, c.format);
        // Decoding with Qt's BMP reader and comparing in one format keeps the check independent of
        // the source format.
        const QImage read = QImage::fromData(encodeBitmap24(input), "BMP");
        ASSERT_FALSE(read.isNull()) << c.width << " x " << c.height;
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32),
                  input.convertToFormat(QImage::Format_RGB32))
            << c.width << " x " << c.height << " format " << c.format;
    }
}

// A file drawn straight into its bytes is the file of the same picture: white, with the pixels
// drawn where they were drawn (the widths of each row padding).
TEST(BitmapFile, DrawnFileIsTheFileOfThePicture) {
    for (const int width : {1, 2, 3, 4, 5}) {
        for (const int height : {1, 3}) {
            QImage picture(width, height, QImage::Format_RGB32);
            picture.fill(Qt::white);
            Bitmap24 drawn(width, height);
            // The corners and the middle reach the first and last pixel of a row next to its
            // padding. At width 1 and height 1, all three are the same pixel.
            const QPoint points[] = {{0, 0}, {width - 1, height - 1}, {width / 2, height / 2}};
            for (const QPoint& point : points) {
                const QRgb colour = qRgb(10 + point.x(), 20 + point.y(), 30);
                picture.setPixel(point, colour);
                // The bytes at Bitmap24::pixel are written blue, green, red, as in the file.
                char* at = drawn.pixel(point.x(), point.y());
                at[0] = static_cast<char>(qBlue(colour));
                at[1] = static_cast<char>(qGreen(colour));
                at[2] = static_cast<char>(qRed(colour));
            }
            // Passing requires Bitmap24 to start white with zero padding, matching the encoded
            // white picture.
            EXPECT_EQ(drawn.takeFile(), encodeBitmap24(picture)) << width << " x " << height;
        }
    }
}

TEST(BitmapFile, EmptyPictureIsAHeaderOnly) {
    // A null QImage is 0 × 0, so no rows follow the header.
    const QByteArray file = encodeBitmap24(QImage());
    ASSERT_EQ(file.size(), 54);
    EXPECT_EQ(read32(file, 2), 54u);
    EXPECT_EQ(read32(file, 18), 0u);
    EXPECT_EQ(read32(file, 22), 0u);
}
