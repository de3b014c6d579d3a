#include "PlumoraPlatformKit/Browser/SimBrowserAwarenessObserver.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace plumora {
namespace {

const BrowserApplication chromeBrowser{QStringLiteral("google-chrome"), QStringLiteral("Google Chrome"),
                                       4200};
const BrowserApplication firefoxBrowser{QStringLiteral("firefox-esr"), QStringLiteral("Firefox ESR"), 4100};

class BrowserObserver : public ::testing::Test
{
protected:
    SimBrowserAwarenessObserver observer;
    QSignalSpy changed{&observer, &BrowserAwarenessObserver::changed};
};

TEST_F(BrowserObserver, ObservingTheSameProcessAgainKeepsOneRegistrationAndStaysQuiet)
{
    observer.setFocusedWindow(4200, 1);
    observer.observeFrontmostBrowser(chromeBrowser);
    observer.setFocusedWindow(4200, 2);
    observer.observeFrontmostBrowser(chromeBrowser);
    EXPECT_EQ(observer.processRegistrations(), 1);
    EXPECT_EQ(observer.observedWindow(), 2u); // moved silently
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(BrowserObserver, AnotherBrowserOrARestartRegistersAgain)
{
    observer.observeFrontmostBrowser(chromeBrowser);
    observer.observeFrontmostBrowser(firefoxBrowser);
    observer.observeFrontmostBrowser(
        BrowserApplication{firefoxBrowser.bundleIdentifier, firefoxBrowser.localizedName, 4101});
    EXPECT_EQ(observer.processRegistrations(), 3);
    EXPECT_EQ(observer.observedProcess(), 4101);
}

TEST_F(BrowserObserver, NonBrowsersLeaveItIdle)
{
    observer.observeFrontmostBrowser(chromeBrowser);
    for (const auto& application :
         {std::optional<BrowserApplication>{},
          std::optional(BrowserApplication{QStringLiteral("kate"), QStringLiteral("Kate"), 9}),
          std::optional(BrowserApplication{std::nullopt, QStringLiteral("Chrome"), 9})}) {
        observer.observeFrontmostBrowser(chromeBrowser);
        observer.observeFrontmostBrowser(application);
        EXPECT_FALSE(observer.isObserving());
    }
}

TEST_F(BrowserObserver, EachNotificationCallsOnce)
{
    observer.setFocusedWindow(4200, 1);
    observer.observeFrontmostBrowser(chromeBrowser);
    observer.announceTitleChange(1);
    EXPECT_EQ(changed.count(), 1);
    observer.announceFocusChange(); // the same window stays focused
    EXPECT_EQ(changed.count(), 2);
    observer.setFocusedWindow(4200, 2);
    observer.announceFocusChange();
    EXPECT_EQ(changed.count(), 3);
    observer.announceTitleChange(1); // no longer watched
    EXPECT_EQ(changed.count(), 3);
    observer.announceTitleChange(2);
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(BrowserObserver, WithoutAFocusedWindowTheTitleWatchIsDroppedButFocusStillCounts)
{
    observer.setFocusedWindow(4200, 1);
    observer.observeFrontmostBrowser(chromeBrowser);
    observer.setFocusedWindow(4200, std::nullopt);
    observer.announceFocusChange();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(observer.observedWindow());
    observer.announceTitleChange(1);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace plumora
