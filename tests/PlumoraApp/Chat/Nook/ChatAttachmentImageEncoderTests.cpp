#include "PlumoraApp/Chat/ChatAttachmentImageEncoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

QImage decodedJpeg(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return reader.read();
}

struct EncodedSizeCase
{
    const char* name;
    QSize source;
    QSize encoded;
};

class EncodedSizes : public ::testing::TestWithParam<EncodedSizeCase>
{
};

TEST_P(EncodedSizes, ScalesOnlyPicturesLongerThanTheLimit)
{
    const EncodedSizeCase& row = GetParam();
    QImage image(row.source, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));

    const std::optional<ChatAttachmentImageEncoder::EncodedImage> encoded =
        ChatAttachmentImageEncoder::encode(image);

    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(encoded->mediaType, QStringLiteral("image/jpeg"));
    const QImage decoded = decodedJpeg(encoded->data);
    ASSERT_FALSE(decoded.isNull()) << "the bytes are not a JPEG";
    EXPECT_EQ(decoded.size(), row.encoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodedSizes,
    ::testing::Values(EncodedSizeCase{"wideIsScaledToTheLimit", {3000, 1000}, {1568, 523}},
                      EncodedSizeCase{"atTheLimitKeepsItsSize", {1568, 1568}, {1568, 1568}},
                      EncodedSizeCase{"smallIsNeverScaledUp", {40, 30}, {40, 30}},
                      EncodedSizeCase{"onePixelOverTheLimit", {1569, 1}, {1568, 1}},
                      EncodedSizeCase{"sideRoundingToZeroKeepsOnePixel", {10000, 2}, {1568, 1}},
                      EncodedSizeCase{"tallIsScaledByItsHeight", {1000, 3000}, {523, 1568}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChatAttachmentImageEncoder, TransparentPictureComesBackAsJpeg)
{
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 48; ++y)
            image.setPixelColor(x, y, QColor(0, 0, 255, 255));

    const auto encoded = ChatAttachmentImageEncoder::encode(image);

    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(encoded->mediaType, QStringLiteral("image/jpeg"));
    const QImage decoded = decodedJpeg(encoded->data);
    ASSERT_EQ(decoded.size(), QSize(64, 48));
    EXPECT_FALSE(decoded.hasAlphaChannel());
    // The opaque half keeps its colour through the compression.
    EXPECT_GT(decoded.pixelColor(8, 24).blue(), 200);
}

TEST(ChatAttachmentImageEncoder, PictureWithoutPixelsGivesNone)
{
    EXPECT_FALSE(ChatAttachmentImageEncoder::encode(QImage()).has_value());
    EXPECT_FALSE(
        ChatAttachmentImageEncoder::encode(QImage(QStringLiteral("/nonexistent/picture.png"))).has_value());
}

} // namespace
} // namespace plumora::testing
