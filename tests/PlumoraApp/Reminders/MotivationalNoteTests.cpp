// The note of the day's card as the production composition builds it, on the Sim platform and a
// virtual clock: when the card goes (45 s at most, 3 s after the reading, the silent reading time
// when nothing was said, at once on a click), that older timers change nothing, and that the
// chat's request puts the day's note on the stage.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraMotivationalNoteLibrary.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "TestSupport/QtPrinters.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString kNote = QStringLiteral("Small steps still move you forward.");

class MotivationalNote : public CompanionWiring
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.quests = PlumoraFeatureAvailability::enabled;
        CompanionWiring::SetUp();
        signIn();
        model->stateParts().userState->setStateUserKey(QStringLiteral("ada-user"));
        model->companionParts().companionScene->updateState(
            [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    }

    MotivationalNoteSession& session() { return *model->proactivityParts().motivationalNote; }
    DesktopCompanionStageState& stageState()
    {
        return *model->desktopSubsystemParts().stage->desktopStageState;
    }
    // Runs the clock to `at` seconds after the fixture's start, in small steps.
    void runTo(double at)
    {
        const QDateTime end = m_start.addMSecs(qint64(at * 1000));
        while (clock.now() < end) {
            clock.advance(std::chrono::milliseconds(50));
            QCoreApplication::processEvents();
        }
    }
    // Shows the note as the chat's request does: up for 45 s at most.
    void present(const QString& note = kNote) { session().scheduleIdle(45, note); }

    QDateTime m_start = clock.now();
};

struct ReadingRow
{
    const char* name;
    // When the reading ended (the 3 s deadline is set then); none: it never ended.
    std::optional<double> readUntil;
    // Still up just before this, gone just after it.
    double goneAt;
};

TEST_F(MotivationalNote, TheCardGoesThreeSecondsAfterTheReadingOrAfter45Seconds)
{
    const ReadingRow rows[] = {
        {"read until 12 s", 12, 15},
        {"read until 44 s", 44, 47},
        {"never finished", std::nullopt, 45},
    };
    for (const ReadingRow& row : rows) {
        session().reset();
        m_start = clock.now();
        present();
        if (row.readUntil) {
            runTo(*row.readUntil);
            ASSERT_TRUE(session().presenting()) << row.name;
            session().scheduleIdle(3, std::nullopt);
        }
        runTo(row.goneAt - 0.1);
        EXPECT_TRUE(session().presenting()) << row.name;
        EXPECT_EQ(session().note(), kNote) << row.name;
        runTo(row.goneAt + 0.1);
        EXPECT_FALSE(session().presenting()) << row.name;
    }
}

TEST_F(MotivationalNote, AReadingThatEndsAfter45SecondsFindsTheCardGone)
{
    present();
    runTo(45.1);
    EXPECT_FALSE(session().presenting());
    EXPECT_EQ(stageState().headCard(), QString());
}

TEST_F(MotivationalNote, AClickTakesTheCardDownAndItsTimerSparesTheNextNote)
{
    present();
    runTo(5);
    session().reset();
    EXPECT_FALSE(session().presenting()) << "a click takes it down at once";
    runTo(6);
    present(QStringLiteral("Tomorrow's note, today."));
    // The first note's 45 s would end at 45; the second's at 51.
    runTo(50.9);
    EXPECT_TRUE(session().presenting()) << "the click's stale timer took the next note down";
    runTo(51.1);
    EXPECT_FALSE(session().presenting());
}

TEST_F(MotivationalNote, AskingAgainRestartsThe45Seconds)
{
    present();
    runTo(30);
    present();
    runTo(74.9);
    EXPECT_TRUE(session().presenting()) << "the first 45 s took the second showing down";
    runTo(75.1);
    EXPECT_FALSE(session().presenting());
}

TEST_F(MotivationalNote, TheCardIsTheStagesFirstCardWhileItShows)
{
    model->proactivityParts().waterReminder->present(QStringLiteral("d3-water"));
    present();
    EXPECT_TRUE(stageState().mountedLayers().contains(QStringLiteral("motivationalNoteBubble")));
    EXPECT_EQ(stageState().headCard(), QStringLiteral("motivationalNoteBubble")) << "the note goes first";
    session().reset();
    EXPECT_EQ(stageState().headCard(), QStringLiteral("waterReminderBubble"));
}

TEST_F(MotivationalNote, TheChatsRequestShowsTheDaysNoteUntilItHasBeenRead)
{
    selectAndLoad(pebblePack());
    m_start = clock.now();
    ASSERT_TRUE(model->chatTurnParts().turn->motivationalNote().presentIfRequested(
        QStringLiteral("a motivational note please")));
    const QString note = PlumoraMotivationalNoteLibrary::note(clock.now().toLocalTime().date());
    EXPECT_TRUE(session().presenting());
    EXPECT_EQ(session().note(), note);
    // Read aloud or silently, the card goes well before its 45 s.
    runTo(24);
    EXPECT_FALSE(session().presenting());
}

} // namespace
} // namespace plumora::testing
