#include "ToolsTestFixture.h"

#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/Calendar/SimTaskStore.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// "create_reminder" through the registry on the production composition, the Sim task list and
// the program's own access question.
class ReminderTool : public ToolsTest
{
protected:
    void SetUp() override
    {
        clock.setWallTime(QDateTime::fromString(QStringLiteral("2026-12-28T09:00:00Z"), Qt::ISODate));
        ToolsTest::SetUp();
    }

    SimTaskStore& tasks() { return static_cast<SimTaskStore&>(*platform.tasks); }
    ToolConsent& consent() { return *model->toolsParts().consent; }

    // Answers each question the moment it shows, as the person would, and counts them.
    void answerQuestionsWith(bool allowed)
    {
        QObject::connect(&consent(), &ToolConsent::questionChanged, &consent(), [this, allowed] {
            if (!consent().asking())
                return;
            ++questionsShown;
            shownTitle = consent().title();
            QTimer::singleShot(0, &consent(), [this, allowed] { consent().answer(allowed); });
        });
    }

    void allowTaskList() { defaults->setBoolean(QStringLiteral("automation_reminders"), true); }

    MacAgentToolResult create(const Json& parameters)
    {
        auto registry = model->toolsParts().catalog->makeRegistry(std::nullopt);
        return waitForTaskResult(registry->execute(QStringLiteral("create_reminder"), parameters));
    }

    static MacAgentToolResult created(const QString& title)
    {
        return {
            true, QStringLiteral("completed"), QStringLiteral("Created reminder: ") + title + u'.', {}, {}};
    }

    static QDateTime utc(const char* iso)
    {
        return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    }

    int questionsShown = 0;
    QString shownTitle;
};

TEST_F(ReminderTool, AllowedOnceItAddsTheTitleUnchangedAndNeverAsksAgain)
{
    answerQuestionsWith(true);
    const QString title = QStringLiteral(R"(Buy "good" coffee \ beans, and milk)");

    EXPECT_EQ(create({{"title", title.toStdString()}}), created(title));
    EXPECT_EQ(shownTitle, QStringLiteral("Let Fablewisp add to your task list?"));
    EXPECT_EQ(defaults->boolean(QStringLiteral("automation_reminders")), true);
    EXPECT_EQ(create({{"title", "Call mum"}}), created(QStringLiteral("Call mum")));

    EXPECT_EQ(questionsShown, 1);
    EXPECT_EQ(tasks().tasks(), (std::vector<TaskEntry>{{title, std::nullopt}, {"Call mum", std::nullopt}}));
}

struct DueCase
{
    const char* name;
    Json dueAtISO;
    std::optional<const char*> storedDue;
};

class ReminderToolDue : public ReminderTool, public ::testing::WithParamInterface<DueCase>
{
};

TEST_P(ReminderToolDue, TheDueTimeIsKeptToTheMinute)
{
    allowTaskList();
    EXPECT_EQ(create({{"title", "Stretch"}, {"dueAtISO", GetParam().dueAtISO}}),
              created(QStringLiteral("Stretch")));
    ASSERT_EQ(tasks().tasks().size(), 1u);
    const std::optional<QDateTime> due = tasks().tasks().front().due;
    if (!GetParam().storedDue) {
        EXPECT_EQ(due, std::nullopt);
        return;
    }
    ASSERT_TRUE(due);
    EXPECT_EQ(due->toUTC(), utc(*GetParam().storedDue));
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ReminderToolDue,
    ::testing::Values(DueCase{"WholeMinute", "2026-12-28T15:30:00Z", "2026-12-28T15:30:00Z"},
                      DueCase{"SecondsDropped", "2026-12-28T15:30:59.750Z", "2026-12-28T15:30:00Z"},
                      DueCase{"Relative", "in 2 hours", "2026-12-28T11:00:00Z"},
                      DueCase{"Empty", "", std::nullopt}, DueCase{"NotText", 1735689600, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReminderTool, BadCallsAddNothingAndAskNothing)
{
    answerQuestionsWith(true);
    const struct
    {
        Json parameters;
        MacAgentToolResult expected;
    } rows[] = {
        {Json::object(), toolFailure("missing_parameter", "No reminder title provided.")},
        {{{"title", ""}}, toolFailure("missing_parameter", "No reminder title provided.")},
        {{{"title", 7}}, toolFailure("missing_parameter", "No reminder title provided.")},
        {{{"title", "Stretch"}, {"dueAtISO", "whenever"}},
         toolFailure("failed", "Invalid due date format: whenever")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(create(row.parameters), row.expected) << row.parameters.dump();
    EXPECT_EQ(questionsShown, 0);
    EXPECT_TRUE(tasks().tasks().empty());
}

TEST_F(ReminderTool, ARefusalIsKeptAndNamesTheProgramsSettings)
{
    answerQuestionsWith(false);
    const MacAgentToolResult refused{false,
                                     QStringLiteral("needs_permission"),
                                     QStringLiteral("I need permission to add reminders to your task list. "
                                                    "You can allow it in Fablewisp's Settings."),
                                     {{QStringLiteral("permission"), QStringLiteral("automation_reminders")}},
                                     {}};

    EXPECT_EQ(create({{"title", "Stretch"}}), refused);
    EXPECT_EQ(create({{"title", "Stretch"}, {"dueAtISO", "tomorrow at 9am"}}), refused);
    EXPECT_EQ(questionsShown, 1);
    EXPECT_EQ(defaults->boolean(QStringLiteral("automation_reminders")), false);
    EXPECT_TRUE(tasks().tasks().empty());
}

TEST_F(ReminderTool, ATaskListThatRefusesIsAFailureWithItsReason)
{
    allowTaskList();
    tasks().setFailure(QStringLiteral("I can't reach your task list on this computer."));
    EXPECT_EQ(
        create({{"title", "Stretch"}, {"openRemindersWhenDone", true}}),
        toolFailure("failed", "Failed to create reminder: I can't reach your task list on this computer."));
    install("org.gnome.Todo", "Endeavour");
    EXPECT_TRUE(launcher().launches().empty()) << "the task app opened for a reminder that was not added";
}

TEST_F(ReminderTool, TheTaskAppOpensWhenAskedAndNeverFailsTheCall)
{
    allowTaskList();
    // Not installed: the reminder is still made.
    EXPECT_EQ(create({{"title", "One"}, {"openRemindersWhenDone", true}}), created(QStringLiteral("One")));
    EXPECT_TRUE(launcher().launches().empty());

    install("org.gnome.Todo", "Endeavour");
    EXPECT_EQ(create({{"title", "Two"}}), created(QStringLiteral("Two")));
    EXPECT_EQ(create({{"title", "Three"}, {"openRemindersWhenDone", "yes"}}),
              created(QStringLiteral("Three")));
    EXPECT_TRUE(launcher().launches().empty()) << "opened without a Boolean asking for it";
    EXPECT_EQ(create({{"title", "Four"}, {"openRemindersWhenDone", true}}), created(QStringLiteral("Four")));
    EXPECT_EQ(launcher().launches(),
              (std::vector<SimApplicationLauncher::Launch>{{QStringLiteral("org.gnome.Todo"), QUrl()}}));

    launcher().setLaunchFailure(QStringLiteral("the program did not start"));
    EXPECT_EQ(create({{"title", "Five"}, {"openRemindersWhenDone", true}}), created(QStringLiteral("Five")));
    EXPECT_EQ(tasks().tasks().size(), 5u);
}

} // namespace
} // namespace plumora::testing
