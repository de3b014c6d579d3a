#include "PlumoraApp/Menu/MenuTestParts.h"
#include "PlumoraApp/Menu/ReleaseNotesAnnouncement.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString seenKey = QString::fromLatin1(ReleaseNotesAnnouncement::seenVersionKey);

void openAndClose(MenuRoutingModel& menu)
{
    menu.setMenuPresented(true);
    menu.setMenuPresented(false);
}

TEST(ReleaseNotesAnnouncement, AFirstInstallRecordsItsVersionAndShowsNoNotes)
{
    MenuTestParts parts;
    ReleaseNotesAnnouncement announcement(
        {.defaults = *parts.defaults, .menu = *parts.menu, .appVersion = QStringLiteral("1.4.0")});
    EXPECT_EQ(parts.defaults->string(seenKey), QStringLiteral("1.4.0"));
    parts.menu->setMenuPresented(true);
    EXPECT_FALSE(parts.menu->releaseNotesPresented());
}

TEST(ReleaseNotesAnnouncement, ANewVersionShowsItsNotesOnTheFirstOpeningOnly)
{
    MenuTestParts parts;
    parts.defaults->setString(seenKey, QStringLiteral("1.3.2"));
    ReleaseNotesAnnouncement announcement(
        {.defaults = *parts.defaults, .menu = *parts.menu, .appVersion = QStringLiteral("1.4.0")});
    EXPECT_FALSE(parts.menu->releaseNotesPresented()) << "the notes came before the panel opened";

    parts.menu->setMenuPresented(true);
    EXPECT_EQ(parts.menu->activeMenuRoute(), PlumoraMenuRoute::releaseNotes());
    EXPECT_EQ(parts.defaults->string(seenKey), QStringLiteral("1.4.0"));

    // Choosing a tab leaves the notes, and the next opening shows the tabs.
    parts.menu->setActiveMenuTab(PlumoraMenuTab::home);
    parts.menu->setMenuPresented(false);
    parts.menu->setMenuPresented(true);
    EXPECT_EQ(parts.menu->activeMenuRoute(), PlumoraMenuRoute::ofTab(PlumoraMenuTab::home));
}

TEST(ReleaseNotesAnnouncement, SignedOutTheNotesWaitForTheSignIn)
{
    MenuTestParts parts(PlumoraUserProfile::guest());
    parts.defaults->setString(seenKey, QStringLiteral("1.3.2"));
    ReleaseNotesAnnouncement announcement(
        {.defaults = *parts.defaults, .menu = *parts.menu, .appVersion = QStringLiteral("1.4.0")});
    openAndClose(*parts.menu);
    EXPECT_FALSE(parts.menu->releaseNotesPresented());
    EXPECT_EQ(parts.defaults->string(seenKey), QStringLiteral("1.3.2"));
}

TEST(ReleaseNotesAnnouncement, ABuildWithoutAVersionNeverAnnounces)
{
    MenuTestParts parts;
    parts.defaults->setString(seenKey, QStringLiteral("1.3.2"));
    ReleaseNotesAnnouncement announcement(
        {.defaults = *parts.defaults, .menu = *parts.menu, .appVersion = QString()});
    parts.menu->setMenuPresented(true);
    EXPECT_FALSE(parts.menu->releaseNotesPresented());
    EXPECT_EQ(parts.defaults->string(seenKey), QStringLiteral("1.3.2"));
}

} // namespace
} // namespace plumora::testing
