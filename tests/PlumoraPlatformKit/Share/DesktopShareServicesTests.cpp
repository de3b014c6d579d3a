#include "PlumoraPlatformKit/Share/DesktopShareServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

class DesktopShareServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        QDir(root.path()).mkpath(QStringLiteral("applications"));
        write(QStringLiteral("bin/xdg-email"), "#!/bin/sh\n");
        QFile::setPermissions(root.filePath(QStringLiteral("bin/xdg-email")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        photo =
            QUrl::fromLocalFile(write(QStringLiteral("Fablewisp Photo 2026-12-29 at 06.00.00.png"), "png"));
    }
    QString write(const QString& name, const QByteArray& content)
    {
        QFile file(root.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }
    DesktopShareServices services()
    {
        return DesktopShareServices({.programFolders = {root.filePath(QStringLiteral("bin"))},
                                     .applicationFolders = {root.filePath(QStringLiteral("applications"))},
                                     .startProgram =
                                         [this](const QString& program, const QStringList& arguments) {
                                             started.emplace_back(program, arguments);
                                             return true;
                                         },
                                     .openUrl =
                                         [this](const QUrl& file) {
                                             opened.push_back(file);
                                             return true;
                                         }});
    }

    QTemporaryDir root;
    QUrl photo;
    std::vector<std::pair<QString, QStringList>> started;
    std::vector<QUrl> opened;
};

TEST_F(DesktopShareServicesTest, MailNeedsAMailtoHandlerAndPassesTheFileAsOneArgument)
{
    EXPECT_FALSE(services().canPerform(ShareService::composeEmail, {photo}))
        << "no mail program handles mailto:";
    write(QStringLiteral("applications/mimeinfo.cache"),
          "[MIME Cache]\ntext/plain=gedit.desktop;\nx-scheme-handler/mailto=thunderbird.desktop;\n");
    DesktopShareServices share = services();
    ASSERT_TRUE(share.canPerform(ShareService::composeEmail, {photo}));
    EXPECT_TRUE(share.perform(ShareService::composeEmail, {photo}));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started.front().first, root.filePath(QStringLiteral("bin/xdg-email")));
    // The name's spaces stay inside one argument: no shell ever splits it.
    EXPECT_EQ(started.front().second, (QStringList{QStringLiteral("--attach"), photo.toLocalFile()}));
}

TEST_F(DesktopShareServicesTest, MessagesNearbyDevicesAndMissingFilesAreNeverAvailable)
{
    write(QStringLiteral("applications/mimeapps.list"),
          "[Default Applications]\nx-scheme-handler/mailto=evolution.desktop\n");
    DesktopShareServices share = services();
    EXPECT_FALSE(share.canPerform(ShareService::composeMessage, {photo}));
    EXPECT_FALSE(share.canPerform(ShareService::sendToNearbyDevice, {photo}));
    EXPECT_FALSE(
        share.canPerform(ShareService::composeEmail, {QUrl::fromLocalFile(root.filePath("gone.png"))}));
    EXPECT_FALSE(share.perform(ShareService::composeMessage, {photo}));
    EXPECT_TRUE(started.empty());
}

TEST_F(DesktopShareServicesTest, OpeningHandsOnlyAnExistingFileToTheDesktop)
{
    DesktopShareServices share = services();
    EXPECT_FALSE(share.openWithDefaultApplication(QUrl::fromLocalFile(root.filePath("gone.png"))));
    EXPECT_FALSE(share.openWithDefaultApplication(QUrl(QStringLiteral("https://example.com/a.png"))));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(share.openWithDefaultApplication(photo));
    EXPECT_EQ(opened, std::vector<QUrl>{photo});
}

} // namespace
} // namespace plumora
