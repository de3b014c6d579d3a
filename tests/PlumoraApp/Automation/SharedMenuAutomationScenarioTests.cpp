// Scenario names are taken exactly; only the scenarios this program can run are scheduled.

#include "PlumoraApp/Automation/SharedMenuAutomationScenario.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using namespace SharedMenuAutomationScenarios;

TEST(SharedMenuAutomationScenario, TwelveNamesInTheirOrderRoundTrip)
{
    const char* names[] = {"menu-drag-smoke",
                           "quests-tab-smoke",
                           "friends-tab-smoke",
                           "friends-gift-cooldown-smoke",
                           "friends-emoji-send-smoke",
                           "friends-emoji-matrix-smoke",
                           "friends-emoji-receive-smoke",
                           "friends-emoji-notch-smoke",
                           "friends-emoji-late-blocker-smoke",
                           "friends-live-chat-smoke",
                           "friends-gift-delivery-smoke",
                           "friends-gift-notch-smoke"};
    for (int index = 0; index < 12; ++index) {
        const auto scenario = fromRawValue(QString::fromLatin1(names[index]));
        ASSERT_TRUE(scenario) << names[index];
        EXPECT_EQ(int(*scenario), index) << names[index];
        EXPECT_EQ(rawValue(*scenario), QLatin1String(names[index]));
    }
}

TEST(SharedMenuAutomationScenario, NearNamesAreNoScenario)
{
    for (const char* name : {"", "Menu-Drag-Smoke", "menu-drag-smoke ", " menu-drag-smoke", "menu-drag"})
        EXPECT_FALSE(fromRawValue(QString::fromLatin1(name))) << '"' << name << '"';
}

TEST(SharedMenuAutomationScenario, TheMenuAndFriendsRunsAreBuilt)
{
    EXPECT_TRUE(hasRun(SharedMenuAutomationScenario::menuDrag));
    EXPECT_TRUE(hasRun(SharedMenuAutomationScenario::questsTab));
    EXPECT_TRUE(hasRun(SharedMenuAutomationScenario::friendsTab));
    EXPECT_TRUE(hasRun(SharedMenuAutomationScenario::friendsGiftCooldown));
    EXPECT_TRUE(hasRun(SharedMenuAutomationScenario::friendsLiveChat));
    EXPECT_TRUE(hasRun(SharedMenuAutomationScenario::friendsEmojiSend));
}

TEST(SharedMenuAutomationScenario, TheSixSocialRunsAreBuilt)
{
    for (const SharedMenuAutomationScenario scenario :
         {SharedMenuAutomationScenario::friendsEmojiMatrix, SharedMenuAutomationScenario::friendsEmojiReceive,
          SharedMenuAutomationScenario::friendsEmojiNotch,
          SharedMenuAutomationScenario::friendsEmojiLateBlocker,
          SharedMenuAutomationScenario::friendsGiftDelivery, SharedMenuAutomationScenario::friendsGiftNotch})
        EXPECT_TRUE(hasRun(scenario)) << rawValue(scenario).toStdString();
}

} // namespace
} // namespace plumora
