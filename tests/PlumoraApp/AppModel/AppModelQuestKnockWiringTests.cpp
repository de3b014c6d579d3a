// The quest knock as the hub wires it: who tells it of an interaction, where its line shows, what
// a tap on it opens and what returns it to idle, on the production composition over the Sim
// platform with a signed-in user.

#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageFacts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Rewards/QuestKnock/CompanionQuestKnock.h"
#include "PlumoraApp/Rewards/QuestKnock/QuestKnockParts.h"
#include "PlumoraApp/Rewards/Subsystem/RewardsSubsystemParts.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraApp/ShellHosts/MenuPanelHost.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class CountingMenuPanel final : public QObject, public MenuPanelHost
{
public:
    void showMenuPanel() override { ++shown; }
    void closeMenuPanel(std::function<void()> completion) override
    {
        if (completion)
            completion();
    }
    void focusMenuPanelInteraction() override {}
    void resetMenuPanelToDefault() override {}
    bool shouldPersistGuestLoginMenu() const override { return false; }

    int shown = 0;
};

class QuestKnockWiring : public CompanionWiring
{
protected:
    void SetUp() override
    {
        CompanionWiring::SetUp();
        signIn();
        PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
        flags.quests = PlumoraFeatureAvailability::enabled;
        flags.questKnock = PlumoraFeatureAvailability::enabled;
        flags.food = PlumoraFeatureAvailability::enabled;
        model->settingsParts().settings->setFeatureFlags(flags);
    }

    CompanionQuestKnock& knock() const { return *model->rewardsSubsystemParts().questKnock->questKnock; }
    const DesktopStageFacts& stageFacts() const
    {
        return model->desktopSubsystemParts().stage->desktopStageState->facts();
    }
};

TEST_F(QuestKnockWiring, OpeningThePanelBringsTheKnockAndItsLineToTheStage)
{
    model->menuParts().menu->setMenuPresented(true);

    ASSERT_EQ(knock().phase(), QuestKnockPhase::presented);
    EXPECT_EQ(stageFacts().tappableHeadLine, knock().presentedKnock()->line);

    clock.advance(seconds(CompanionQuestKnock::holdSeconds + 1));
    EXPECT_EQ(knock().phase(), QuestKnockPhase::doneForToday);
    EXPECT_EQ(stageFacts().tappableHeadLine, std::nullopt);
}

TEST_F(QuestKnockWiring, AskingToFeedTellsTheKnock)
{
    model->settingsParts().inventoryFeeding->feedInventoryFood(PlumoraInventoryFood::apple);

    EXPECT_EQ(knock().phase(), QuestKnockPhase::presented);
}

TEST_F(QuestKnockWiring, ATapOnTheKnocksBubbleEndsItAndOpensTheQuestsTab)
{
    selectAndLoad(pebblePack());
    CountingMenuPanel panel;
    connectMenuPanelRequests(*model, panel, panel);
    knock().noteInteraction();
    ASSERT_TRUE(model->desktopSubsystemParts().stage->desktopStageState->tappableHeadLineShown());

    model->desktopSubsystemParts().stage->desktopStageState->tapHeadLine();

    EXPECT_EQ(knock().phase(), QuestKnockPhase::doneForToday);
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::quests);
    EXPECT_EQ(panel.shown, 1);
}

TEST_F(QuestKnockWiring, ACompanionSwapOrASignOutReturnsTheKnockToIdle)
{
    knock().noteInteraction();
    ASSERT_EQ(knock().phase(), QuestKnockPhase::presented);
    Q_EMIT model->companionLifecycleParts().companionSwap->outgoingCompanionStateCleared();
    EXPECT_EQ(knock().phase(), QuestKnockPhase::idle);

    knock().devRearmForToday();
    knock().noteInteraction();
    ASSERT_EQ(knock().phase(), QuestKnockPhase::presented);
    model->stateParts().access->setUserProfile(PlumoraUserProfile::guest());
    EXPECT_EQ(knock().phase(), QuestKnockPhase::idle);
    // No dismissal follows once it is idle.
    clock.advance(seconds(CompanionQuestKnock::holdSeconds + 1));
    EXPECT_EQ(knock().phase(), QuestKnockPhase::idle);
}

TEST_F(QuestKnockWiring, TheChatTurnIsHandedTheKnockAndThePromptTheUsersLanguage)
{
    // What a finished reply tells the knock, as the chat turn holds it, reaches the knock.
    ChatTurnQuestKnock& turnKnock = *model->chatTurnParts().turnQuestKnock;
    knock().devRearmForToday();
    turnKnock.noteInteraction();
    EXPECT_EQ(knock().phase(), QuestKnockPhase::presented);

    TalkativenessModel& talkativeness = *model->desktopSubsystemParts().responses->talkativeness;
    EXPECT_EQ(talkativeness.wordOfDayLanguagePromptLine(), std::nullopt);
    model->rewardsSubsystemParts().questKnock->wordOfDayLanguage->setLanguage(
        PlumoraWordOfDayLanguage::japanese, QStringLiteral("user-1"));
    EXPECT_EQ(talkativeness.wordOfDayLanguagePromptLine(),
              TalkativenessModel::wordOfDayLanguagePromptLine(QStringLiteral("Japanese")));
}

} // namespace
} // namespace plumora::testing
