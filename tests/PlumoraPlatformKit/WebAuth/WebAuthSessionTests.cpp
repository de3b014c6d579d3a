#include "PlumoraAppSupport/Task.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/WebAuth/DesktopWebAuthSession.h"
#include "PlumoraPlatformKit/WebAuth/SimWebAuthSession.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <variant>

namespace plumora::testing {
namespace {

using Outcome = std::variant<std::monostate, QUrl, WebAuthSessionError::Kind>;

// Starts a sheet on `session` and records how it ends.
void startSheet(VirtualClock& clock, WebAuthSession& session, Outcome& outcome)
{
    startTask(clock, nullptr, QStringLiteral("sheet"), [&session, &outcome](TaskContext) -> QCoro::Task<> {
        try {
            outcome = co_await session.authenticate(QUrl(QStringLiteral("https://provider.test/authorize")),
                                                    QStringLiteral("fablewisp"));
        } catch (const WebAuthSessionError& error) {
            outcome = error.kind();
        }
    });
}

TEST(DesktopWebAuthSession, HasNoSheetSoCallersFallBackToTheBrowser)
{
    VirtualClock clock;
    DesktopWebAuthSession session;
    Outcome outcome;
    startSheet(clock, session, outcome);
    EXPECT_EQ(outcome, Outcome(WebAuthSessionError::Kind::failedToStart));
}

TEST(DesktopWebAuthSession, OpensOnlyWebPagesInTheBrowser)
{
    DesktopWebAuthSession session;
    EXPECT_FALSE(session.openInDefaultBrowser(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(session.openInDefaultBrowser(QUrl(QStringLiteral("fablewisp://auth-callback?code=x"))));
}

TEST(SimWebAuthSession, HandsBackTheScriptedCallbackOrError)
{
    VirtualClock clock;
    SimWebAuthSession session;
    Outcome first;
    startSheet(clock, session, first);
    ASSERT_TRUE(session.shownPage().has_value());
    EXPECT_EQ(session.shownCallbackScheme(), QStringLiteral("fablewisp"));
    session.deliverCallback(QUrl(QStringLiteral("fablewisp://auth-callback?code=1")));
    EXPECT_EQ(first, Outcome(QUrl(QStringLiteral("fablewisp://auth-callback?code=1"))));
    EXPECT_FALSE(session.shownPage().has_value());

    Outcome second;
    startSheet(clock, session, second);
    session.finish(WebAuthSessionError(WebAuthSessionError::Kind::noCallback));
    EXPECT_EQ(second, Outcome(WebAuthSessionError::Kind::noCallback));
}

TEST(SimWebAuthSession, ANewSheetClosesTheOneStillShowing)
{
    VirtualClock clock;
    SimWebAuthSession session;
    Outcome first;
    Outcome second;
    startSheet(clock, session, first);
    startSheet(clock, session, second);
    EXPECT_EQ(first, Outcome(WebAuthSessionError::Kind::cancelled));
    session.deliverCallback(QUrl(QStringLiteral("fablewisp://auth-callback?code=2")));
    EXPECT_EQ(second, Outcome(QUrl(QStringLiteral("fablewisp://auth-callback?code=2"))));
}

TEST(SimWebAuthSession, CanRefuseTheSheetAndTheBrowser)
{
    VirtualClock clock;
    SimWebAuthSession session;
    session.setSheetAvailable(false);
    session.setBrowserAvailable(false);
    Outcome outcome;
    startSheet(clock, session, outcome);
    EXPECT_EQ(outcome, Outcome(WebAuthSessionError::Kind::failedToStart));
    EXPECT_FALSE(session.openInDefaultBrowser(QUrl(QStringLiteral("https://provider.test"))));
    EXPECT_EQ(session.browserOpens().size(), 1);
}

} // namespace
} // namespace plumora::testing
