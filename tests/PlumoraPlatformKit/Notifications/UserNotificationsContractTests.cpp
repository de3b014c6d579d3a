#include "PlumoraPlatformKit/Notifications/DesktopUserNotifications.h"
#include "PlumoraPlatformKit/Notifications/SimUserNotifications.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/StandInNotificationServer.h"
#include "TestSupport/TaskWait.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::ContractTest;
using testing::kNotificationsPath;
using testing::kNotificationsService;
using testing::StandInNotificationServer;
using Shown = testing::ShownNotification;
using testing::waitForTaskResult;
using testing::waitUntil;

UserNotification careWarning(const QString& companion, const QString& body)
{
    return UserNotification{QStringLiteral("plumora.care-warning.") + companion,
                            QStringLiteral("Your companion needs you"), body};
}

class SimNotificationsSide
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }

    UserNotifications& subject() { return m_notifications; }
    std::vector<Shown> shown() const
    {
        std::vector<Shown> all;
        for (const UserNotification& notification : m_notifications.onScreen())
            all.push_back(Shown{notification.title, notification.body});
        return all;
    }
    void setServiceRunning(bool running) { m_notifications.setAuthorized(running); }

private:
    SimUserNotifications m_notifications;
};

// The stand-in server owns the notification name on a private bus that plays the session bus.
class DesktopNotificationsSide : public testing::OnPrivateBus
{
public:
    static constexpr const char* name = "Desktop";

    DesktopNotificationsSide()
    {
        if (!OnPrivateBus::problem().empty())
            return;
        m_registered = serviceBus().registerVirtualObject(kNotificationsPath, &server);
        setServiceRunning(true);
        notifications = std::make_unique<DesktopUserNotifications>(clientBus());
    }
    ~DesktopNotificationsSide()
    {
        notifications.reset();
        if (m_registered) {
            setServiceRunning(false);
            serviceBus().unregisterObject(kNotificationsPath);
        }
    }

    std::string problem() const
    {
        if (const std::string problem = OnPrivateBus::problem(); !problem.empty())
            return problem;
        return m_registered && m_ownsName ? std::string() : "cannot serve notifications on the private bus";
    }

    UserNotifications& subject() { return *notifications; }
    std::vector<Shown> shown() const { return server.shown(); }
    void setServiceRunning(bool running)
    {
        if (running)
            m_ownsName = serviceBus().registerService(kNotificationsService);
        else
            serviceBus().unregisterService(kNotificationsService);
    }

    StandInNotificationServer server;
    std::unique_ptr<DesktopUserNotifications> notifications;

private:
    bool m_registered = false;
    bool m_ownsName = false;
};

template <typename Side> using UserNotificationsContract = ContractTest<Side>;
using UserNotificationsSides = ::testing::Types<SimNotificationsSide, DesktopNotificationsSide>;
TYPED_TEST_SUITE(UserNotificationsContract, UserNotificationsSides, testing::SideNames);

TYPED_TEST(UserNotificationsContract, ANotificationArrivesWithItsTitleAndBody)
{
    EXPECT_TRUE(waitForTaskResult(this->side->subject().isAuthorized()));
    this->side->subject().show(careWarning("mochi", "Mochi is feeling neglected. Drop in to feed or pat."));
    const std::vector<Shown> expected{
        {"Your companion needs you", "Mochi is feeling neglected. Drop in to feed or pat."}};
    ASSERT_TRUE(waitUntil([&] { return this->side->shown() == expected; }))
        << ::testing::PrintToString(this->side->shown());
}

TYPED_TEST(UserNotificationsContract, ASecondForTheSameKeyReplacesTheFirstAndOtherKeysStandBeside)
{
    UserNotifications& notifications = this->side->subject();
    notifications.show(careWarning("mochi", "first"));
    ASSERT_TRUE(waitUntil([&] { return this->side->shown().size() == 1; }));
    notifications.show(careWarning("tansy", "other"));
    ASSERT_TRUE(waitUntil([&] { return this->side->shown().size() == 2; }));

    notifications.show(careWarning("mochi", "second"));
    const std::vector<Shown> expected{{"Your companion needs you", "second"},
                                      {"Your companion needs you", "other"}};
    ASSERT_TRUE(waitUntil([&] { return this->side->shown() == expected; }))
        << ::testing::PrintToString(this->side->shown());
}

TYPED_TEST(UserNotificationsContract, WithoutANotificationServiceNothingShowsUntilOneRuns)
{
    this->side->setServiceRunning(false);
    EXPECT_FALSE(waitForTaskResult(this->side->subject().isAuthorized()));
    this->side->subject().show(careWarning("mochi", "lost"));
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_THAT(this->side->shown(), ::testing::IsEmpty());

    this->side->setServiceRunning(true);
    EXPECT_TRUE(waitForTaskResult(this->side->subject().isAuthorized()));
    this->side->subject().show(careWarning("mochi", "shown"));
    ASSERT_TRUE(waitUntil([&] { return this->side->shown().size() == 1; }));
    EXPECT_EQ(this->side->shown().front().body, QStringLiteral("shown"));
}

// What only the desktop has: the call's other arguments, a slow server, a dismissal, a restart.

class DesktopUserNotificationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto reason = DesktopNotificationsSide::skipReason())
            GTEST_SKIP() << *reason;
        side = std::make_unique<DesktopNotificationsSide>();
        ASSERT_EQ(side->problem(), "");
    }

    // Returns once the program has read what the server and the bus sent before now: a second
    // notification of a key of its own leaves only after the answer to the first has arrived,
    // and the bus keeps each sender's messages in order.
    void readEverythingTheServerSent()
    {
        for (const char* body : {"probe 1", "probe 2"}) {
            side->notifications->show(UserNotification{QStringLiteral("probe"), QStringLiteral("probe"),
                                                       QString::fromLatin1(body)});
            ASSERT_TRUE(waitUntil([&] { return side->server.requests.back().body == QLatin1String(body); }));
        }
    }

    std::unique_ptr<DesktopNotificationsSide> side;
};

// A friend's name or message is shown as it was written, never read as the server's markup.
TEST_F(DesktopUserNotificationsTest, TheBodyIsEscapedForAServerThatReadsMarkupOnly)
{
    const QString written = QStringLiteral("<b>Ada</b> & <a href=\"https://x.example\">you</a>");
    const auto shownWithTheCareTitle = [&] {
        return !side->server.requests.empty() &&
               side->server.requests.back().summary == QStringLiteral("Your companion needs you");
    };
    side->notifications->show(careWarning("mochi", written));
    ASSERT_TRUE(waitUntil(shownWithTheCareTitle));
    EXPECT_EQ(side->server.requests.back().body, written.toHtmlEscaped());

    side->server.capabilities = {QStringLiteral("body")};
    side->notifications = std::make_unique<DesktopUserNotifications>(side->clientBus());
    readEverythingTheServerSent();
    side->notifications->show(careWarning("mochi", written));
    ASSERT_TRUE(waitUntil(shownWithTheCareTitle));
    EXPECT_EQ(side->server.requests.back().body, written) << "a server without markup shows the text as sent";
}

TEST_F(DesktopUserNotificationsTest, NamesTheProgramAndLeavesTheTimeOutToTheServer)
{
    side->notifications->show(careWarning("mochi", "body"));
    ASSERT_TRUE(waitUntil([&] { return side->server.requests.size() == 1; }));
    const StandInNotificationServer::Request& request = side->server.requests.front();
    EXPECT_EQ(request.appName, QStringLiteral("Fablewisp"));
    EXPECT_EQ(request.replacesId, 0u);
    EXPECT_EQ(request.icon, QStringLiteral("fablewisp"));
    EXPECT_EQ(request.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("fablewisp"));
    EXPECT_EQ(request.timeout, -1);
}

TEST_F(DesktopUserNotificationsTest, ASilentOneAsksTheServerToPlayNoSound)
{
    side->notifications->show(careWarning("mochi", "with sound"));
    UserNotification silent{QStringLiteral("plumora.scheduled-notification.1"), QStringLiteral("Tea"),
                            QStringLiteral("quietly"), false};
    side->notifications->show(silent);
    ASSERT_TRUE(waitUntil([&] { return side->server.requests.size() == 2; }));
    EXPECT_FALSE(side->server.requests[0].hints.contains(QStringLiteral("suppress-sound")));
    EXPECT_EQ(side->server.requests[1].hints.value(QStringLiteral("suppress-sound")), QVariant(true));
}

TEST_F(DesktopUserNotificationsTest, NotificationsSentBeforeTheServerAnswersStillReplaceEachOther)
{
    side->server.holdReplies = true;
    side->notifications->show(careWarning("mochi", "first"));
    ASSERT_TRUE(waitUntil([&] { return side->server.requests.size() == 1; }));
    side->notifications->show(careWarning("mochi", "second"));
    side->notifications->show(careWarning("mochi", "third"));
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(side->server.requests.size(), 1u) << "the next waits for the first one's id";

    side->server.holdReplies = false;
    side->server.releaseHeld(side->serviceBus());
    ASSERT_TRUE(waitUntil([&] { return side->server.requests.size() == 2; }));
    EXPECT_EQ(side->server.requests.back().body, QStringLiteral("third"))
        << "the second would be replaced at once";
    EXPECT_EQ(side->server.requests.back().replacesId, 1u);
    EXPECT_EQ(side->server.shown(), (std::vector<Shown>{{"Your companion needs you", "third"}}));
}

TEST_F(DesktopUserNotificationsTest, OnceClosedOrAfterTheServerRestartsTheNextIsANewNotification)
{
    side->notifications->show(careWarning("mochi", "first"));
    ASSERT_TRUE(waitUntil([&] { return side->server.onScreen.size() == 1; }));
    side->server.close(side->server.onScreen.begin()->first, side->serviceBus());
    readEverythingTheServerSent();
    side->notifications->show(careWarning("mochi", "after closing"));
    ASSERT_TRUE(
        waitUntil([&] { return side->server.requests.back().body == QStringLiteral("after closing"); }));
    EXPECT_EQ(side->server.requests.back().replacesId, 0u);

    // A restarted server numbers afresh: an old id could replace another program's notification.
    side->setServiceRunning(false);
    side->setServiceRunning(true);
    readEverythingTheServerSent();
    side->notifications->show(careWarning("mochi", "after restart"));
    ASSERT_TRUE(
        waitUntil([&] { return side->server.requests.back().body == QStringLiteral("after restart"); }));
    EXPECT_EQ(side->server.requests.back().replacesId, 0u);
}

} // namespace
} // namespace plumora
