// The proactivity card over a real check-in session on a virtual clock: it reads the conditions
// once a second only while shown, and a second force press during a check-in starts nothing.
#include "../../../Reminders/JobReminderFixture.h"

#include "PlumoraApp/Menu/Pages/Developer/DeveloperProactivityCardModel.h"
#include "PlumoraApp/Reminders/ProactivityCheckInSession.h"

namespace plumora::testing {
namespace {

class DeveloperProactivityCard : public JobReminderTest
{
protected:
    DeveloperProactivityCard()
    {
        talkativeness.setCompanionTalkativeness(1.0);
        QObject::connect(&card, &DeveloperProactivityCardModel::conditionsChanged, [this] { ++readings; });
        QObject::connect(&proactivity, &ProactivityCheckInSession::checkInStarted,
                         [this](ProactivityCheckInSource) { ++starts; });
    }

    ProactivityCheckInSession proactivity{{.clock = clock,
                                           .defaults = *defaults,
                                           .userState = userState,
                                           .settings = settings,
                                           .talkativeness = talkativeness,
                                           .chat = chat,
                                           .scene = scene,
                                           .stage = stage,
                                           .status = status,
                                           .inputIdle = inputIdle,
                                           .session = &session}};
    DeveloperProactivityCardModel card{{.clock = clock, .session = proactivity}};
    int readings = 0;
    int starts = 0;
};

TEST_F(DeveloperProactivityCard, ReadsOnceASecondOnlyWhileShown)
{
    inputIdle.simulateInput();
    advanceSeconds(3);
    EXPECT_EQ(readings, 0) << "hidden: no readings";

    card.setActive(true);
    EXPECT_EQ(readings, 1) << "one at once";
    EXPECT_EQ(card.inputPause(), QStringLiteral("3s (need 30s) ✗"));
    advanceSeconds(3);
    EXPECT_EQ(readings, 4);
    EXPECT_EQ(card.inputPause(), QStringLiteral("6s (need 30s) ✗"));
    EXPECT_EQ(card.status(), QStringLiteral("idle"));

    card.setActive(false);
    advanceSeconds(5);
    EXPECT_EQ(readings, 4) << "the timer stopped with the card";
}

TEST_F(DeveloperProactivityCard, ASecondForcePressDuringACheckInStartsNothing)
{
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta(QStringLiteral("Hi!")), ChatFrames::done()})
            .pauseBefore(0, std::chrono::milliseconds(200)));
    card.setActive(true);
    card.forceMemoryCheckIn();
    ASSERT_EQ(proactivity.phase(), ProactivityCheckInSession::Phase::generating);
    card.forceScreenshotCheckIn();
    card.forceMemoryCheckIn();
    EXPECT_EQ(starts, 1);
    advanceSeconds(1);
    EXPECT_EQ(card.status(), QStringLiteral("generating")) << "from the next tick";
}

} // namespace
} // namespace plumora::testing
