#include "PlumoraApp/Chat/ChatAttachmentImageEncoder.h"
#include "PlumoraApp/Chat/ComposerAttachmentIntake.h"
#include "PlumoraPlatformKit/Pasteboard/DesktopPasteboard.h"
#include "TestSupport/QtPrinters.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Intake = ComposerAttachmentIntake;

std::optional<Intake::EncodedImage> encodeForChat(const QImage& image)
{
    auto encoded = ChatAttachmentImageEncoder::encode(image);
    if (!encoded)
        return std::nullopt;
    return Intake::EncodedImage{encoded->data, encoded->mediaType};
}

std::optional<Intake::EncodedImage> neverEncodes(const QImage&)
{
    return std::nullopt;
}

DesktopChatAttachment withImage(const QString& name)
{
    return {QUuid::createUuid(), name, QImage(4, 4, QImage::Format_ARGB32), QByteArray("jpeg"),
            QStringLiteral("image/jpeg")};
}

DesktopChatAttachment plain(const QString& name)
{
    return {QUuid::createUuid(), name, {}, std::nullopt, std::nullopt};
}

QStringList names(const std::vector<DesktopChatAttachment>& attachments)
{
    QStringList result;
    for (const DesktopChatAttachment& attachment : attachments)
        result.append(attachment.name);
    return result;
}

class ComposerFiles : public ::testing::Test
{
protected:
    QUrl picture(const QString& name, const char* format = "PNG")
    {
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(QColor(200, 40, 40));
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return QUrl::fromLocalFile(path);
    }
    QUrl file(const QString& name, const QByteArray& bytes)
    {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return QUrl::fromLocalFile(out.fileName());
    }

    QTemporaryDir folder;
};

TEST_F(ComposerFiles, AtTheLimitOnlyFilesThatAreNotImagesGoIn)
{
    const auto added = Intake::importedFiles(
        {picture("a.png"), file("notes.pdf", "%PDF-1.4"), picture("b.jpg", "JPEG")}, 4, encodeForChat);
    EXPECT_EQ(names(added), QStringList{"notes.pdf"});
    EXPECT_FALSE(added.front().imageData);
    EXPECT_TRUE(added.front().thumbnail.isNull());
}

TEST_F(ComposerFiles, ImagesCarryTheirPictureAndJpegUntilTheLimitIsReached)
{
    const auto added =
        Intake::importedFiles({picture("a.png"), picture("b.png"), picture("c.png")}, 2, encodeForChat);
    EXPECT_EQ(names(added), (QStringList{"a.png", "b.png"}));
    for (const DesktopChatAttachment& attachment : added) {
        ASSERT_TRUE(attachment.imageData);
        EXPECT_TRUE(attachment.imageData->startsWith("\xFF\xD8")) << "a JPEG";
        EXPECT_EQ(attachment.mediaType, QStringLiteral("image/jpeg"));
        EXPECT_EQ(attachment.thumbnail.size(), QSize(40, 30));
    }
}

TEST_F(ComposerFiles, WhatTheNameDoesNotCallAnImageOrWhatDoesNotLoadIsAPlainFile)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString disguised = folder.filePath("photo.data");
    ASSERT_TRUE(image.save(disguised, "PNG"));

    const auto added = Intake::importedFiles(
        {QUrl::fromLocalFile(disguised), file("broken.png", "not a picture")}, 0, encodeForChat);
    EXPECT_EQ(names(added), (QStringList{"photo.data", "broken.png"}));
    for (const DesktopChatAttachment& attachment : added) {
        EXPECT_FALSE(attachment.imageData);
        EXPECT_TRUE(attachment.thumbnail.isNull());
    }
}

TEST_F(ComposerFiles, AnImageThatCannotBeEncodedKeepsItsThumbnailAndDoesNotCount)
{
    const auto added = Intake::importedFiles({picture("a.png"), picture("b.png")}, 3, neverEncodes);
    ASSERT_EQ(names(added), (QStringList{"a.png", "b.png"})) << "neither counts, so both fit";
    EXPECT_FALSE(added[0].thumbnail.isNull());
    EXPECT_FALSE(added[0].imageData);
}

TEST(ComposerPaste, WithThreeImagesAttachedOnlyTheFirstOfTwoPastedImagesFits)
{
    const std::vector<DesktopChatAttachment> attached = {withImage("1"), withImage("2"), withImage("3"),
                                                         plain("notes.pdf")};
    const auto accepted = Intake::acceptedPaste({withImage("first"), plain("plain"), withImage("second")},
                                                Intake::imageCount(attached));
    EXPECT_EQ(Intake::imageCount(attached), 3);
    EXPECT_EQ(names(accepted), (QStringList{"first", "plain"}));
}

// Through the desktop's pasteboard over Qt's own clipboard, as another program leaves it.
TEST_F(ComposerFiles, CopiedImageFilesPasteByNameAndCopiedPicturesAsScreenshot)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const DesktopPasteboard pasteboard;

    auto files = std::make_unique<QMimeData>();
    files->setUrls({picture("cat.png"), file("readme.txt", "hi"), picture("dog.png")});
    clipboard->setMimeData(files.release());
    EXPECT_EQ(names(Intake::clipboardImages(pasteboard, encodeForChat)), (QStringList{"cat.png", "dog.png"}));

    QImage shot(20, 10, QImage::Format_RGB32);
    shot.fill(Qt::green);
    clipboard->setImage(shot);
    const auto pasted = Intake::clipboardImages(pasteboard, encodeForChat);
    ASSERT_EQ(names(pasted), QStringList{"Screenshot"});
    EXPECT_TRUE(pasted.front().imageData);

    clipboard->setText(QStringLiteral("just text"));
    EXPECT_TRUE(Intake::clipboardImages(pasteboard, encodeForChat).empty());
    clipboard->clear();
    EXPECT_TRUE(Intake::clipboardImages(pasteboard, encodeForChat).empty());
}

} // namespace
} // namespace plumora::testing
