// The day's quest knock as a person meets it: signed in, the companion on the desktop, the first
// opening of the panel that day brings today's quest to the companion's bubble, once that day,
// also across a relaunch. The quests and the knock are off until remote flags arrive, so the
// journey turns them on through the program's flag environment.

#include "Journeys/Journey.h"

#include <algorithm>

namespace plumora::testing {
namespace {

const QString knockCategory = QStringLiteral("quest_knock");
const QString presentedMessage = QStringLiteral("quest_knock_presented");

class QuestKnockJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_FEATURE_QUESTS"), QStringLiteral("enabled"));
        environment.insert(QStringLiteral("PLUMORA_FEATURE_QUEST_KNOCK"), QStringLiteral("enabled"));
        return environment;
    }

    // Knocks the launch that has just ended had in its journal.
    qsizetype knocksOfLastLaunch() const
    {
        const auto events = m_journal->events();
        return std::count_if(events.begin(), events.end(), [](const JournalEvent& event) {
            return event.category == knockCategory && event.message == presentedMessage;
        });
    }
};

TEST_F(QuestKnockJourney, TheFirstPanelOfTheDayBringsTodaysQuestOnceEvenAcrossARelaunch)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());

    ASSERT_TRUE(openPanel()) << "the panel did not open";
    const auto presented = waitForEvent(knockCategory, presentedMessage);
    ASSERT_TRUE(presented) << "opening the panel brought no knock";
    EXPECT_EQ(presented->metadata.value("is_thank_you", std::string()), "false");
    EXPECT_FALSE(presented->metadata.value("mission_id", std::string()).empty())
        << "the knock invites to no mission";
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Bringing you today's quest")))
        << "the status line does not say what the companion brings";
    screenshot(QStringLiteral("quest-knock-presented"));
    EXPECT_TRUE(waitForEventWith(QStringLiteral("quest_knock_dismissed"), "dismiss_kind", "timeout"))
        << "the knock did not go by itself";

    // Opening the panel again that day brings none; the quit is what the count waits for.
    closePanel();
    ASSERT_TRUE(openPanel());
    closePanel();
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(knocksOfLastLaunch(), 1);

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion()) << "the companion did not come back after the relaunch";
    ASSERT_TRUE(openPanel());
    closePanel();
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(knocksOfLastLaunch(), 0) << "the relaunch knocked a second time the same day";
}

} // namespace
} // namespace plumora::testing
