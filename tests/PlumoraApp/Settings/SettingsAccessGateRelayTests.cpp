#include "PlumoraApp/Settings/SettingsAccessGateRelay.h"
#include "SettingsTestParts.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

TEST(SettingsAccessGateRelay, UnjoinedEveryoneMayAndNoSheetOpens)
{
    SettingsAccessGateRelay relay;
    EXPECT_TRUE(relay.companionFeaturesUnlocked());
    relay.presentRegistrationSheet(QStringLiteral("Create an account to feed Mochi."));
    EXPECT_EQ(relay.joined(), nullptr);
}

TEST(SettingsAccessGateRelay, AJoinedGateAnswersWhileItIsJoinedAndTheOneBeforeAnswersAfter)
{
    SettingsAccessGateRelay relay;
    RecordingSettingsGate account;
    account.unlocked = false;
    {
        const SettingsAccessGateRelay::Joined joined{relay, account};
        EXPECT_FALSE(relay.companionFeaturesUnlocked());
        relay.presentRegistrationSheet(QStringLiteral("first"));
        {
            RecordingSettingsGate over;
            const SettingsAccessGateRelay::Joined overJoined{relay, over};
            EXPECT_TRUE(relay.companionFeaturesUnlocked());
            relay.presentRegistrationSheet(QStringLiteral("second"));
            EXPECT_EQ(over.sheets, std::vector{QStringLiteral("second")});
        }
        EXPECT_EQ(relay.joined(), &account);
    }
    EXPECT_EQ(account.sheets, std::vector{QStringLiteral("first")});
    EXPECT_EQ(relay.joined(), nullptr);
    EXPECT_TRUE(relay.companionFeaturesUnlocked());
}

} // namespace
} // namespace plumora::testing
