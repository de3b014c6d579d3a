#include "PlumoraApp/Menu/Pages/Developer/DeveloperGiftLabReadouts.h"
#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Lab = DeveloperGiftLabReadouts;

// The walk line over the base drop of 12 with no companion selected.
TEST(DeveloperGiftLabReadouts, TheWalkLineReadsTheEffectiveDropAndTheSignedAdjustment)
{
    struct Row
    {
        double adjustment;
        const char* text;
        const char* spoken;
        int legend;
    };
    const Row rows[] = {
        {0, "12 pt drop (0)", "12 points drop", 1},    {3, "15 pt drop (+3)", "15 points drop", 2},
        {-0.4, "12 pt drop (0)", "12 points drop", 1}, {-0.6, "11 pt drop (-1)", "11 points drop", 0},
        {0.5, "13 pt drop (+1)", "13 points drop", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.adjustment);
        EXPECT_EQ(Lab::walkLineText(12, row.adjustment), QString::fromLatin1(row.text));
        EXPECT_EQ(Lab::walkLineAccessibilityValue(12, row.adjustment), QString::fromLatin1(row.spoken));
        EXPECT_EQ(Lab::legendIndex(row.adjustment, 0, 0.5), row.legend);
    }
}

TEST(DeveloperGiftLabReadouts, SizeAndPositionReadTheirValuesAndTheBandsEndsCountAsDefault)
{
    EXPECT_EQ(Lab::sizeText(1.0), QStringLiteral("\u00D71.00"));
    EXPECT_EQ(Lab::sizeAccessibilityValue(1.0), QStringLiteral("100 percent"));
    EXPECT_EQ(Lab::legendIndex(0.98, 1.0, 0.01), 0);
    EXPECT_EQ(Lab::legendIndex(1.0, 1.0, 0.01), 1);
    EXPECT_EQ(Lab::legendIndex(1.01, 1.0, 0.01), 1);
    EXPECT_EQ(Lab::legendIndex(1.02, 1.0, 0.01), 2);
    EXPECT_EQ(Lab::positionText(-120), QStringLiteral("-120 pt"));
    EXPECT_EQ(Lab::positionAccessibilityValue(-120), QStringLiteral("-120 points"));
    EXPECT_EQ(Lab::legendIndex(-120, 0, 0.5), 0);
    EXPECT_EQ(Lab::signedReadout(-0.4), QStringLiteral("0")) << "never \"-0\"";
    EXPECT_EQ(Lab::signedReadout(2.5), QStringLiteral("+3")) << "halves away from zero";
    EXPECT_EQ(Lab::signedReadout(-2.5), QStringLiteral("-3"));
}

TEST(DeveloperGiftLabReadouts, TheChipsNameThePhaseTheCourierAndTheFood)
{
    EXPECT_EQ(Lab::phaseChip(std::nullopt), QStringLiteral("Idle"));
    EXPECT_EQ(Lab::senderChip(std::nullopt), QStringLiteral("None"));
    EXPECT_EQ(Lab::rewardChip(std::nullopt), QStringLiteral("None"));
    EXPECT_EQ(Lab::surfaceChip(false, false), QStringLiteral("Idle"));
    EXPECT_EQ(Lab::surfaceChip(false, true), QStringLiteral("Live"));
    EXPECT_EQ(Lab::surfaceChip(true, true), QStringLiteral("Preview"));
    PlumoraFriendGiftDeliveryState state;
    state.gift.senderDisplayName = QStringLiteral("Maren");
    state.gift.senderCompanionName = QStringLiteral("Pip");
    state.gift.rewardFood = PlumoraInventoryFood::starCandy;
    const std::pair<PlumoraFriendGiftDeliveryPhase, const char*> phases[] = {
        {PlumoraFriendGiftDeliveryPhase::notification, "Notification"},
        {PlumoraFriendGiftDeliveryPhase::delivering, "Delivering"},
        {PlumoraFriendGiftDeliveryPhase::boxReady, "Box Ready"},
        {PlumoraFriendGiftDeliveryPhase::revealing, "Reveal"},
        {PlumoraFriendGiftDeliveryPhase::completing, "Completing"}};
    for (const auto& [phase, name] : phases) {
        state.phase = phase;
        EXPECT_EQ(Lab::phaseChip(state), QString::fromLatin1(name));
    }
    EXPECT_EQ(Lab::senderChip(state), QStringLiteral("Pip")) << "the courier, not the friend";
    EXPECT_EQ(Lab::rewardChip(state), QStringLiteral("Star Candy"));
}

} // namespace
} // namespace plumora::testing
