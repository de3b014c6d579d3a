#include "PlumoraApp/Rendering/Scene/DecodedImageCache.h"
#include "TestSupport/FileBytes.h"

#include <QColorSpace>
#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace plumora {
namespace {

// A page with transparency and colour, written as a PNG the way packs ship them.
QImage pagePicture(QColor fill)
{
    QImage image(37, 21, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(3, 2, 20, 15), fill);
    painter.fillRect(QRect(10, 5, 20, 12), QColor(20, 200, 90, 128));
    return image;
}

class DecodedImages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = pages.filePath(QStringLiteral("page.png"));
        ASSERT_TRUE(pagePicture(Qt::red).save(source, "PNG"));
    }
    static QImage decodedDirectly(const QString& path) { return QImageReader(path).read(); }

    QTemporaryDir pages;
    QTemporaryDir cacheFolder;
    QString source;
    DecodedImageCache cache{cacheFolder.path() + QStringLiteral("/decoded-images")};
};

TEST_F(DecodedImages, TheFirstLoadDecodesAndKeepsAnEntryTheNextGivesTheSamePixels)
{
    const QImage expected = decodedDirectly(source);
    const QImage first = cache.load(source);
    EXPECT_EQ(first, expected);
    EXPECT_EQ(first.format(), expected.format());
    ASSERT_TRUE(QFile::exists(cache.entryPath(source)));

    const QImage second =
        DecodedImageCache(cacheFolder.path() + QStringLiteral("/decoded-images")).load(source);
    EXPECT_EQ(second, expected);
    EXPECT_EQ(second.format(), expected.format());
    EXPECT_EQ(second.colorSpace(), expected.colorSpace());
}

TEST_F(DecodedImages, AnEntryIsTakenOnlyForTheFileItNames)
{
    cache.load(source);
    const QString other = pages.filePath(QStringLiteral("other.png"));
    ASSERT_TRUE(pagePicture(Qt::blue).save(other, "PNG"));
    const QImage blue = cache.load(other);
    // Another picture's sound entry, put where the source's belongs.
    plumora::testing::writeFileBytes(cache.entryPath(source),
                                     plumora::testing::readFileBytes(cache.entryPath(other)));
    EXPECT_EQ(cache.load(source), decodedDirectly(source));
    EXPECT_EQ(cache.load(other), blue);
}

// Each way an entry can go wrong; every one is decoded anew and the entry written again.
struct EntryDamage
{
    const char* name;
    std::function<void(const QString& entry, const QString& source)> apply;
};

class DamagedEntry : public DecodedImages, public ::testing::WithParamInterface<EntryDamage>
{
};

TEST_P(DamagedEntry, IsNeverUsedAndIsWrittenAgain)
{
    cache.load(source);
    const QString entry = cache.entryPath(source);
    GetParam().apply(entry, source);
    const QImage expected = decodedDirectly(source);
    EXPECT_EQ(cache.load(source), expected);
    EXPECT_EQ(DecodedImageCache(cacheFolder.path() + QStringLiteral("/decoded-images")).load(source),
              expected);
    EXPECT_GT(plumora::testing::readFileBytes(entry).size(), 64);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedEntry,
    ::testing::Values(
        EntryDamage{"flippedPixelByte",
                    [](const QString& entry, const QString&) {
                        QByteArray bytes = plumora::testing::readFileBytes(entry);
                        bytes[bytes.size() - 7] = char(bytes[bytes.size() - 7] ^ 0x40);
                        plumora::testing::writeFileBytes(entry, bytes);
                    }},
        EntryDamage{"cutShort",
                    [](const QString& entry, const QString&) {
                        plumora::testing::writeFileBytes(entry,
                                                         plumora::testing::readFileBytes(entry).chopped(100));
                    }},
        EntryDamage{"onlyPartOfTheHeader",
                    [](const QString& entry, const QString&) {
                        plumora::testing::writeFileBytes(entry,
                                                         plumora::testing::readFileBytes(entry).left(12));
                    }},
        EntryDamage{"empty", [](const QString& entry,
                                const QString&) { plumora::testing::writeFileBytes(entry, {}); }},
        EntryDamage{"wrongMagic",
                    [](const QString& entry, const QString&) {
                        QByteArray bytes = plumora::testing::readFileBytes(entry);
                        bytes[0] = 'X';
                        plumora::testing::writeFileBytes(entry, bytes);
                    }},
        EntryDamage{"sourceRepaintedSameSize",
                    [](const QString&, const QString& source) {
                        ASSERT_TRUE(pagePicture(Qt::yellow).save(source, "PNG"));
                    }},
        EntryDamage{"sourceTouched",
                    [](const QString&, const QString& source) {
                        QFile file(source);
                        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                                     QFileDevice::FileModificationTime));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture made from the file (here its left half mirrored), counting how often it is made.
class MadeImages : public DecodedImages
{
protected:
    QImage made(const QString& path, QStringView variant = u"half-1")
    {
        return cache.loadMade(path, variant, [this](const QImage& decoded) {
            ++makes;
            return decoded.copy(0, 0, decoded.width() / 2, decoded.height()).mirrored(true, false);
        });
    }
    QImage madeDirectly() const
    {
        const QImage decoded = decodedDirectly(source);
        return decoded.copy(0, 0, decoded.width() / 2, decoded.height()).mirrored(true, false);
    }

    int makes = 0;
};

TEST_F(MadeImages, AreMadeOnceAndReadBackAtTheNextLaunchApartFromTheDecodedPicture)
{
    EXPECT_EQ(made(source), madeDirectly());
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(made(source), madeDirectly());
    EXPECT_EQ(makes, 1) << "read back, not made again";
    // Neither the decoded picture's entry nor another variant's is taken for it.
    EXPECT_EQ(cache.load(source), decodedDirectly(source));
    EXPECT_NE(cache.entryPath(source, u"half-1"), cache.entryPath(source));
    EXPECT_EQ(made(source, u"half-2"), madeDirectly());
    EXPECT_EQ(makes, 2);
}

TEST_F(MadeImages, AChangedSourceOrADamagedEntryIsMadeAgain)
{
    made(source);
    ASSERT_TRUE(pagePicture(Qt::yellow).save(source, "PNG"));
    EXPECT_EQ(made(source), madeDirectly());
    EXPECT_EQ(makes, 2);

    const QString entry = cache.entryPath(source, u"half-1");
    QByteArray bytes = plumora::testing::readFileBytes(entry);
    bytes[bytes.size() - 3] = char(bytes[bytes.size() - 3] ^ 0x10);
    plumora::testing::writeFileBytes(entry, bytes);
    EXPECT_EQ(made(source), madeDirectly());
    EXPECT_EQ(makes, 3);
}

TEST_F(MadeImages, AFileThatDoesNotDecodeIsNeverMade)
{
    plumora::testing::writeFileBytes(source, "not a picture");
    EXPECT_TRUE(made(source).isNull());
    EXPECT_TRUE(made(pages.filePath(QStringLiteral("missing.png"))).isNull());
    EXPECT_EQ(makes, 0);
    EXPECT_FALSE(QFile::exists(cache.entryPath(source, u"half-1")));
}

TEST_F(DecodedImages, AFileThatDoesNotDecodeGivesANullPictureAndNoEntry)
{
    plumora::testing::writeFileBytes(source, QByteArrayLiteral("not a picture at all"));
    EXPECT_TRUE(cache.load(source).isNull());
    EXPECT_FALSE(QFile::exists(cache.entryPath(source)));
    EXPECT_TRUE(cache.load(pages.filePath(QStringLiteral("missing.png"))).isNull());
}

} // namespace
} // namespace plumora
