// The relays the swap and the removal hold for the owners built after them: what the removal's
// clearing of the conversation does before the chat history joins and after it leaves, that a
// joined owner acts instead, and that every task of an unjoined owner ends at once.

#include "PlumoraApp/Account/AccountChatStepsRelay.h"
#include "PlumoraApp/Chat/QuietDesktopChatNeighbours.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleRelays.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

DesktopChatBubble bubble(const QString& text)
{
    return DesktopChatBubble{
        QUuid::createUuid(), DesktopChatBubble::Role::companion, text, {}, DesktopChatBubble::Kind::plain};
}

// Counts the sign-out steps it is asked for.
class RecordingChatSteps final : public AccountChatSteps
{
public:
    void clearDesktopChatForSignOut() override { ++cleared; }
    QCoro::Task<> cancelPendingMemoryWrites() override { co_return; }
    void clearDesktopPresenceMessage() override { ++presenceCleared; }
    void dismissDesktopActionMenu(bool) override {}
    QCoro::Task<bool> migrateLocalChatHistoryIfNeeded(QString, QString) override { co_return true; }
    bool hasReadySession(const QString&, const QString&) const override { return true; }
    QCoro::Task<> loadConversation(QString, QString, std::function<bool()>) override { co_return; }

    int cleared = 0;
    int presenceCleared = 0;
};

class RemovalChatSteps : public VirtualClockTest
{
protected:
    void showAConversation()
    {
        chat.setDesktopChatDraft(QStringLiteral("half a thought"));
        chat.setDesktopChatBubbles({bubble(QStringLiteral("hello"))});
        stage.setDesktopPresenceMessage(QStringLiteral("Pebble is listening"));
    }
    void signOutSteps() { CompanionRemoval::clearConversation(relay, chat, stage); }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    QuietDesktopChatModel chat{
        {.clock = clock, .defaults = *defaults, .companion = scene, .identity = nullptr}};
    OverlayHostRelay overlayRelay;
    DesktopStageModel stage{{.clock = clock, .overlay = overlayRelay}};
    AccountChatStepsRelay relay;
};

TEST_F(RemovalChatSteps, UnjoinedItEmptiesWhatTheChatModelAndTheStageShow)
{
    showAConversation();
    signOutSteps();
    EXPECT_TRUE(chat.desktopChatDraft().isEmpty());
    EXPECT_TRUE(chat.desktopChatBubbles().empty());
    EXPECT_EQ(stage.desktopPresenceMessage(), std::nullopt);
    EXPECT_FALSE(relay.hasReadySession(QStringLiteral("user-1"), QStringLiteral("pebble")));
}

TEST_F(RemovalChatSteps, AJoinedHistoryClearsInsteadWhileItLives)
{
    RecordingChatSteps history;
    showAConversation();
    {
        const AccountChatStepsRelay::Joined joined(relay, history);
        signOutSteps();
        EXPECT_EQ(history.cleared, 1);
        EXPECT_EQ(history.presenceCleared, 1);
        EXPECT_EQ(chat.desktopChatDraft(), QStringLiteral("half a thought")) << "the fallback ran as well";
        EXPECT_TRUE(relay.hasReadySession(QStringLiteral("user-1"), QStringLiteral("pebble")));
    }
    signOutSteps();
    EXPECT_EQ(history.cleared, 1) << "the history was asked after it left";
    EXPECT_TRUE(chat.desktopChatBubbles().empty());
}

// Each unjoined step's task, and whether it ended without the clock moving.
TEST_F(RemovalChatSteps, EveryUnjoinedTaskEndsAtOnce)
{
    CompanionSwapStageRelay walks;
    CompanionRemovalCameraRelay camera;
    const DesktopTravelPlan plan{0.9, DesktopTravelPace::run, 2.0, QStringLiteral("run")};
    const struct
    {
        const char* name;
        std::function<QCoro::Task<>(TaskContext)> step;
    } rows[] = {
        {"wind-down", [&](TaskContext context) { return walks.windDownRestingPose(context); }},
        {"walk cycle", [&](TaskContext context) { return walks.walkCycle(context, plan); }},
        {"turn", [&](TaskContext context) { return walks.turn(context, DesktopCompanionFacing::left, 3); }},
        {"camera", [&](TaskContext) { return camera.closeDesktopCameraForCompanionRemoval(); }},
        {"memory writes", [&](TaskContext) { return relay.cancelPendingMemoryWrites(); }},
    };
    for (const auto& row : rows) {
        bool ended = false;
        startTask(clock, nullptr, QString::fromLatin1(row.name), [&](TaskContext context) -> QCoro::Task<> {
            co_await row.step(context);
            ended = true;
        });
        EXPECT_TRUE(ended) << row.name;
    }
    CompanionNotchPresenceRelay presence;
    EXPECT_EQ(presence.notchPresenceState(), CompanionNotchPresenceState::crown);
    CompanionSwapResetsRelay resets;
    EXPECT_FALSE(resets.perchActive());
}

} // namespace
} // namespace plumora::testing
