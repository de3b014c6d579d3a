#include "ToolsTestFixture.h"

#include "PlumoraApp/Presentation/ReminderTimeFormatter.h"
#include "PlumoraApp/Tools/NotificationSchedule.h"
#include "PlumoraPlatformKit/Notifications/SimUserNotifications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// "schedule_mac_notification" through the registry on the production composition, the Sim
// notifications and the virtual clock.
class NotificationTool : public ToolsTest
{
protected:
    void SetUp() override
    {
        clock.setWallTime(QDateTime::fromString(QStringLiteral("2026-12-28T09:00:00Z"), Qt::ISODate));
        ToolsTest::SetUp();
    }

    SimUserNotifications& notifications()
    {
        return static_cast<SimUserNotifications&>(*platform.notifications);
    }
    MacAgentToolResult schedule(const Json& parameters)
    {
        return call(QStringLiteral("schedule_mac_notification"), parameters.dump().c_str());
    }
    QString inSeconds(qint64 seconds) const { return clock.now().addSecs(seconds).toString(Qt::ISODate); }
    std::vector<QString> shownTitles()
    {
        std::vector<QString> titles;
        for (const UserNotification& shown : notifications().shown())
            titles.push_back(shown.title);
        return titles;
    }
    // A quit and a fresh start on the same home.
    void restart()
    {
        model.reset();
        model = std::make_unique<AppModel>(environment());
    }
};

class NotificationToolRefuses : public NotificationTool, public ::testing::WithParamInterface<ToolRefusalCase>
{
};

TEST_P(NotificationToolRefuses, InTheOrderTitleBodyFireDate)
{
    const ToolRefusalCase& row = GetParam();
    EXPECT_EQ(call(QStringLiteral("schedule_mac_notification"), row.parameters), row.expected);
    clock.advance(seconds(5));
    EXPECT_TRUE(notifications().shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Checks, NotificationToolRefuses,
    ::testing::Values(ToolRefusalCase{"EmptyMap", "{}",
                                      toolFailure("missing_parameter", "No notification title provided.")},
                      ToolRefusalCase{"TitleNotText", R"({"title":5,"fireAtISO":""})",
                                      toolFailure("missing_parameter", "No notification title provided.")},
                      ToolRefusalCase{"EmptyBodyBeforeMissingDate", R"({"title":"Tea","body":""})",
                                      toolFailure("missing_parameter", "No notification body provided.")},
                      ToolRefusalCase{"EmptyFireDate", R"({"title":"Tea","body":"Kettle","fireAtISO":""})",
                                      toolFailure("missing_parameter", "No fire date provided.")},
                      ToolRefusalCase{"UnreadableFireDate",
                                      R"({"title":"Tea","body":"Kettle","fireAtISO":"by and by"})",
                                      toolFailure("failed", "Invalid date format: by and by")}),
    [](const ::testing::TestParamInfo<ToolRefusalCase>& info) { return std::string(info.param.name); });

TEST_F(NotificationTool, WithoutANotificationServiceItIsUnavailableBeforeTheDateIsRead)
{
    notifications().setAuthorized(false);
    EXPECT_EQ(schedule({{"title", "Tea"}, {"body", "Kettle"}, {"fireAtISO", "by and by"}}),
              toolFailure("unavailable", "Notifications need a desktop notification service."));
}

TEST_F(NotificationTool, AFutureTimeShowsAtItsSecond)
{
    const QDateTime fireAt = clock.now().addSecs(90);
    const MacAgentToolResult result = schedule(
        {{"title", "Tea"}, {"body", "The kettle is ready"}, {"fireAtISO", inSeconds(90).toStdString()}});
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.status, QStringLiteral("completed"));
    EXPECT_EQ(result.spokenSummary, QStringLiteral("Notification scheduled for ") +
                                        ReminderTimeFormatter::system().format(fireAt) + u'.');
    const QString identifier = result.data.at(QStringLiteral("identifier"));
    EXPECT_EQ(identifier.size(), 36);

    clock.advance(seconds(89.9));
    EXPECT_TRUE(notifications().shown().empty());
    clock.advance(seconds(0.2));
    EXPECT_EQ(notifications().shown(),
              (std::vector<UserNotification>{
                  {NotificationSchedule::notificationKey(identifier), "Tea", "The kettle is ready", true}}));
    EXPECT_TRUE(model->toolsParts().notificationSchedule->pending().empty());
}

TEST_F(NotificationTool, APastTimeShowsOneSecondLaterAndSilentWhenAsked)
{
    schedule({{"title", "Late"}, {"body", "Past"}, {"fireAtISO", "2026-12-27"}, {"playSound", false}});
    clock.advance(seconds(0.9));
    EXPECT_TRUE(notifications().shown().empty());
    clock.advance(seconds(0.2));
    ASSERT_EQ(notifications().shown().size(), 1u);
    EXPECT_FALSE(notifications().shown().front().playSound);
}

TEST_F(NotificationTool, ASoundGivenAsTextCountsAsAbsent)
{
    schedule({{"title", "Tea"},
              {"body", "Kettle"},
              {"fireAtISO", inSeconds(2).toStdString()},
              {"playSound", "false"}});
    clock.advance(seconds(3));
    ASSERT_EQ(notifications().shown().size(), 1u);
    EXPECT_TRUE(notifications().shown().front().playSound);
}

TEST_F(NotificationTool, OneDueWhileClosedShowsOnceAfterTheRestart)
{
    schedule(
        {{"title", "While away"}, {"body", "Due while closed"}, {"fireAtISO", inSeconds(60).toStdString()}});
    schedule({{"title", "Later"}, {"body", "Still ahead"}, {"fireAtISO", inSeconds(600).toStdString()}});
    model.reset();
    clock.setWallTime(clock.now().addSecs(120));

    restart();
    EXPECT_EQ(shownTitles(), std::vector<QString>{"While away"});
    restart();
    EXPECT_EQ(shownTitles(), std::vector<QString>{"While away"});
    clock.advance(seconds(481));
    EXPECT_EQ(shownTitles(), (std::vector<QString>{"While away", "Later"}));
}

TEST_F(NotificationTool, AnUnreadableScheduleIsKeptAsideNotLost)
{
    model.reset();
    QDir().mkpath(paths.applicationSupport());
    const QString path = QDir(paths.applicationSupport()).filePath(NotificationSchedule::fileName);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{not json");
    file.close();

    restart();
    EXPECT_TRUE(
        schedule({{"title", "Tea"}, {"body", "Kettle"}, {"fireAtISO", inSeconds(5).toStdString()}}).ok);
    QFile aside(path + QStringLiteral(".unreadable"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{not json"));
}

TEST_F(NotificationTool, AScheduleThatCannotBeWrittenIsAFailure)
{
    const QString blocked = paths.applicationSupport();
    QDir(blocked).removeRecursively();
    QDir().mkpath(QFileInfo(blocked).path());
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const MacAgentToolResult result =
        schedule({{"title", "Tea"}, {"body", "Kettle"}, {"fireAtISO", inSeconds(5).toStdString()}});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, QStringLiteral("failed"));
    EXPECT_TRUE(result.spokenSummary.startsWith(QStringLiteral("Failed to schedule notification: ")));
}

} // namespace
} // namespace plumora::testing
