#include "MenuSurfaceTestParts.h"

#include "TestSupport/EventLoopWait.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;
using PlumoraMenuSurface::SettingsAccordionSection;

TEST(PermissionSpotlight, OpensThePermissionsSectionAndEndsAfterTheDuration)
{
    MenuSurfaceTestParts parts;
    parts.menu->setPermissionSpotlightToken(1);
    EXPECT_TRUE(parts.state().permissionCardSpotlighted());
    EXPECT_EQ(parts.state().settingsExpandedSection(), SettingsAccordionSection::permissions);
    parts.clock.advance(1649ms);
    EXPECT_TRUE(parts.state().permissionCardSpotlighted());
    parts.clock.advance(1ms);
    EXPECT_FALSE(parts.state().permissionCardSpotlighted());
}

TEST(PermissionSpotlight, ALaterRequestKeepsTheHighlightUntilItsOwnEnd)
{
    MenuSurfaceTestParts parts;
    parts.menu->setPermissionSpotlightToken(1);
    parts.clock.advance(1s);
    parts.menu->setPermissionSpotlightToken(2);
    parts.clock.advance(1s); // the first request's end has passed
    EXPECT_TRUE(parts.state().permissionCardSpotlighted());
    parts.clock.advance(650ms);
    EXPECT_FALSE(parts.state().permissionCardSpotlighted());
    EXPECT_EQ(parts.state().activePermissionSpotlightToken(), 2u);
}

TEST(MenuSurfaceAppearance, AGuestGetsTheUserSection)
{
    MenuSurfaceTestParts parts(PlumoraUserProfile::guest());
    parts.state().setSettingsExpandedSection(SettingsAccordionSection::reminders);

    parts.menu->setMenuPresented(true);
    EXPECT_EQ(parts.state().settingsExpandedSection(), SettingsAccordionSection::user);
    EXPECT_EQ(parts.launchAtLogin.refreshes, 1);
}

TEST(MenuSurfaceAppearance, TheHostLearnsWhatCoversThePanel)
{
    MenuSurfaceTestParts parts;
    parts.menu->setMenuPresented(true);
    parts.state().setAvatarImporterPresented(true);
    parts.access.setAppAccessOnboardingPresented(true); // still covered: no new report
    parts.state().setAvatarImporterPresented(false);
    parts.access.setAppAccessOnboardingPresented(false);
    parts.state().setAvatarImporterPresented(true);
    parts.menu->setMenuPresented(false);
    const std::vector<bool> expected{false, true, false, true, false};
    EXPECT_EQ(parts.host.modal, expected);
    EXPECT_TRUE(parts.lifecycle().systemModalPresented());
}

TEST(MenuSurfacePickers, AReadableImageBecomesTheFeedbackAttachment)
{
    MenuSurfaceTestParts parts;
    parts.status.setBugReportPasteHint(QStringLiteral("Pasted an image"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("screen shot.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG-bytes");
    file.close();

    parts.lifecycle().handleBugReportAttachmentImportResult(
        {QUrl::fromLocalFile(path), QUrl::fromLocalFile(folder.filePath("other.png"))});
    EXPECT_EQ(parts.status.bugReportAttachmentData(), QByteArray("\x89PNG-bytes"));
    EXPECT_EQ(parts.status.bugReportAttachmentName(), QStringLiteral("screen shot.png"));
    EXPECT_EQ(parts.status.bugReportPasteHint(), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return parts.host.restores == 1; }));
}

TEST(MenuSurfacePickers, AnUnreadableOrMissingChoiceClearsTheAttachmentWithoutAMessage)
{
    MenuSurfaceTestParts parts;
    const QString statusBefore = parts.status.statusMessage();
    const auto attach = [&] {
        parts.status.setBugReportAttachmentData(QByteArray("old"));
        parts.status.setBugReportAttachmentName(QStringLiteral("old.png"));
    };
    QTemporaryDir folder;
    const std::vector<QList<QUrl>> choices{
        {QUrl::fromLocalFile(folder.filePath("gone.png"))},
        {QUrl::fromLocalFile(folder.path())}, // a folder, not a file
        {QUrl(QStringLiteral("https://example.com/image.png"))},
        {},
    };
    for (const QList<QUrl>& choice : choices) {
        attach();
        parts.lifecycle().handleBugReportAttachmentImportResult(choice);
        EXPECT_EQ(parts.status.bugReportAttachmentData(), std::nullopt);
        EXPECT_EQ(parts.status.bugReportAttachmentName(), std::nullopt);
    }
    EXPECT_EQ(parts.status.statusMessage(), statusBefore);
}

TEST(MenuSurfacePickers, AnImageFileOverTwentyMegabytesIsRefusedAndTheEarlierAttachmentStays)
{
    MenuSurfaceTestParts parts;
    parts.status.setBugReportAttachmentData(QByteArray("old"));
    parts.status.setBugReportAttachmentName(QStringLiteral("old.png"));
    QTemporaryDir folder;
    const auto fileOf = [&](const QString& name, qint64 size) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return QUrl::fromLocalFile(file.fileName());
    };

    parts.lifecycle().handleBugReportAttachmentImportResult(
        {fileOf(QStringLiteral("huge.png"), 21 * 1024 * 1024)});
    EXPECT_EQ(parts.status.bugReportAttachmentName(), QStringLiteral("old.png"));
    EXPECT_EQ(parts.status.bugReportAttachmentData(), QByteArray("old"));
    EXPECT_EQ(parts.status.statusMessage(), QStringLiteral("Fablewisp couldn't attach that image"));

    parts.lifecycle().handleBugReportAttachmentImportResult(
        {fileOf(QStringLiteral("limit.png"), MenuSurfaceLifecycle::maximumBugReportAttachmentBytes)});
    EXPECT_EQ(parts.status.bugReportAttachmentName(), QStringLiteral("limit.png"));
}

TEST(MenuSurfacePickers, AFailedFeedbackPickerSaysSoAndReturnsToThePanel)
{
    MenuSurfaceTestParts parts;
    parts.lifecycle().handleBugReportAttachmentImportFailure();
    EXPECT_EQ(parts.status.statusMessage(), QStringLiteral("Fablewisp couldn't attach that image"));
    EXPECT_EQ(parts.host.restores, 0); // on the next turn
    EXPECT_TRUE(waitUntil([&] { return parts.host.restores == 1; }));
}

TEST(MenuSurfacePickers, AvatarPickerUploadsTheFileOrReportsTheFailure)
{
    MenuSurfaceTestParts parts;
    const QUrl avatar = QUrl::fromLocalFile(QStringLiteral("/tmp/me.png"));
    parts.lifecycle().handleAvatarImportResult(avatar);
    EXPECT_EQ(parts.signInForm.uploads, std::vector<QUrl>{avatar});

    parts.lifecycle().handleAvatarImportFailure(QStringLiteral("The file is not an image."), false);
    parts.lifecycle().handleAvatarImportResult(QUrl()); // closed without a choice
    const std::vector<std::pair<QString, bool>> failures{{"The file is not an image.", false},
                                                         {QString(), true}};
    EXPECT_EQ(parts.signInForm.failures, failures);
    EXPECT_TRUE(waitUntil([&] { return parts.host.restores == 3; }));
}

TEST(MenuSurfaceHostCalls, TheHeadersDragAndResetReachTheHost)
{
    MenuSurfaceTestParts parts;
    parts.lifecycle().menuDragBegan({10, 20});
    parts.lifecycle().menuDragChanged({30, 25});
    parts.lifecycle().menuDragEnded({40, 30});
    parts.lifecycle().requestMenuReset();
    const std::vector<std::pair<std::string, QPointF>> drags{
        {"began", {10, 20}}, {"changed", {30, 25}}, {"ended", {40, 30}}};
    EXPECT_EQ(parts.host.drags, drags);
    EXPECT_EQ(parts.host.resets, 1);

    parts.hosting.reset();
    parts.lifecycle().requestMenuReset();
    EXPECT_EQ(parts.host.resets, 1);
}

TEST(MenuSurfaceChanges, SigningOutClosesTheEmailFormAndOpensTheUserSection)
{
    MenuSurfaceTestParts parts;
    parts.state().setEmailAuthExpanded(true);
    parts.state().setSettingsExpandedSection(std::nullopt);
    parts.access.setUserProfile(PlumoraUserProfile::guest());
    EXPECT_FALSE(parts.state().emailAuthExpanded());
    EXPECT_EQ(parts.state().settingsExpandedSection(), SettingsAccordionSection::user);
}

} // namespace
} // namespace plumora::testing
