#include "core/pictures/large_picture.h"

#include <gtest/gtest.h>

using namespace tarnwick;

// Small and large pictures, whole huge pages and a tail of small ones: each is a writable
// 32-bit picture whose copies and shares outlive it.
TEST(LargePictureTest, IsAWritablePictureWhoseCopiesOutliveIt) {
    const QSize sizes[] = {{0, 0}, {0, 64}, {64, 64}, {1280, 1152}, {1000, 700}, {64, 8192}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        QImage shared;
        QImage copied;
        {
            QImage picture = newLargePicture(size);
            if (size.isEmpty()) {
                EXPECT_TRUE(picture.isNull());
                continue;
            }
            ASSERT_EQ(picture.size(), size);
            EXPECT_EQ(picture.format(), QImage::Format_RGB32);
            picture.fill(qRgb(10, 20, 30));
            const QPoint last(size.width() - 1, size.height() - 1);
            picture.setPixel(last, qRgb(1, 2, 3));
            EXPECT_EQ(picture.pixel(0, 0), qRgb(10, 20, 30));
            EXPECT_EQ(picture.pixel(last), qRgb(1, 2, 3));
            shared = picture;
            copied = picture.copy();
            // A write into the picture leaves its share as it was.
            picture.setPixel(0, 0, qRgb(4, 5, 6));
            EXPECT_EQ(shared.pixel(0, 0), qRgb(10, 20, 30));
        }
        EXPECT_EQ(shared.pixel(size.width() - 1, size.height() - 1), qRgb(1, 2, 3));
        EXPECT_EQ(copied.pixel(size.width() - 1, size.height() - 1), qRgb(1, 2, 3));
        shared.setPixel(0, 0, qRgb(7, 8, 9));
        EXPECT_EQ(shared.pixel(0, 0), qRgb(7, 8, 9));
    }
}

// A map picture made again at another size lies in the same memory once the last one is gone,
// but never while a copy of it lives: the copy keeps its pixels.
TEST(LargePictureTest, BufferReusesItsMemoryOnlyWhenNoPictureIsLeft) {
    LargePictureBuffer buffer;
    const uchar* first = nullptr;
    {
        QImage picture = buffer.picture(QSize(1600, 1728));
        ASSERT_EQ(picture.size(), QSize(1600, 1728));
        picture.fill(qRgb(1, 1, 1));
        first = picture.constBits();
    }
    QImage smaller = buffer.picture(QSize(1280, 1728));
    ASSERT_EQ(smaller.size(), QSize(1280, 1728));
    EXPECT_EQ(smaller.constBits(), first);
    smaller.fill(qRgb(2, 2, 2));

    // A copy still holds the memory: the next picture lies elsewhere and the copy is untouched.
    const QImage kept = smaller;
    smaller = QImage();
    QImage next = buffer.picture(QSize(1280, 1728));
    EXPECT_NE(next.constBits(), first);
    next.fill(qRgb(3, 3, 3));
    EXPECT_EQ(kept.pixel(1279, 1727), qRgb(2, 2, 2));

    // Larger than the memory: new memory, whole and writable.
    next = QImage();
    QImage larger = buffer.picture(QSize(3200, 1728));
    ASSERT_EQ(larger.size(), QSize(3200, 1728));
    larger.setPixel(3199, 1727, qRgb(4, 4, 4));
    EXPECT_EQ(larger.pixel(3199, 1727), qRgb(4, 4, 4));
    EXPECT_TRUE(buffer.picture(QSize()).isNull());
}
