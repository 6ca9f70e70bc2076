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
