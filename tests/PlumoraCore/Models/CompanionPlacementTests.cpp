#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCore/Models/CompanionPlacement.h"
#include "PlumoraCore/Models/CompanionRuntimeState.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

namespace Placements = CompanionPlacements;

TEST(CompanionPlacement, ListsNotchBeforeDesktop)
{
    EXPECT_EQ(allCases<CompanionPlacement>.size(), 2u);
    EXPECT_EQ(allCases<CompanionPlacement>[0], CompanionPlacement::notch);
    EXPECT_EQ(allCases<CompanionPlacement>[1], CompanionPlacement::desktop);
    EXPECT_EQ(Placements::displayName(CompanionPlacement::notch), "Notch");
    EXPECT_EQ(Placements::displayName(CompanionPlacement::desktop), "Desktop");
}

TEST(CompanionPlacement, RawValueMatchesExactly)
{
    EXPECT_EQ(fromRawValue<CompanionPlacement>("desktop"), CompanionPlacement::desktop);
    EXPECT_EQ(fromRawValue<CompanionPlacement>("Desktop"), std::nullopt);
    EXPECT_EQ(fromRawValue<CompanionPlacement>(""), std::nullopt);
    EXPECT_EQ(fromRawValue<CompanionPlacement>("menubar"), std::nullopt);
}

TEST(CompanionPlacement, EncodesAsBareString)
{
    for (auto placement : allCases<CompanionPlacement>) {
        const Json encoded = placement;
        EXPECT_EQ(encoded.dump(), "\"" + rawValue(placement).toStdString() + "\"");
        EXPECT_EQ(parseJson(encoded.dump()).get<CompanionPlacement>(), placement);
    }
    EXPECT_THROW(Json("Notch").get<CompanionPlacement>(), JsonDecodeError);
    EXPECT_THROW(Json(true).get<CompanionPlacement>(), JsonDecodeError);
}

TEST(CompanionRuntimeState, RequiredFieldsOnlyLeaveTheRestAbsent)
{
    const VirtualClock clock;
    const CompanionRuntimeState state(CompanionPlacement::desktop, 0, QStringLiteral("idle"),
                                      CompanionEmotionState::neutral(clock));
    EXPECT_FALSE(state.selectedPackID.has_value());
    EXPECT_FALSE(state.lastContext.has_value());
    EXPECT_FALSE(state.queuedReminder.has_value());
    EXPECT_EQ(state.lastEmote, "idle");
    EXPECT_EQ(state.emotion.mood, CompanionEmotionMood::neutral);
}

} // namespace
} // namespace plumora
