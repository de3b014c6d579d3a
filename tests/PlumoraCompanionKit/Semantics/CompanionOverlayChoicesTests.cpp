// Overlay clip picks: candidates per mood, blinks apart, and specials and blinks that avoid
// repeating the last one.

#include "../SemanticFixtures.h"
#include "PlumoraCompanionKit/Semantics/CompanionOverlayChoices.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace plumora;
using plumora::testing::catalogOf;
namespace Choices = CompanionOverlayChoices;
using Weighted = CompanionWeightedAnimationManifest;
using Role = CompanionAnimationSemanticRole;

std::vector<QString> names(const std::vector<Weighted>& entries)
{
    std::vector<QString> result;
    for (const auto& entry : entries)
        result.push_back(entry.animation);
    return result;
}

TEST(OverlayCandidates, TheMoodsListComesFirstAndARepeatKeepsItsFirstWeight)
{
    CompanionOverlayExpressionTrackManifest track;
    track.normal = {{"sway", 1}, {"nod", 2}, {"sway", 9}};
    track.happy = {{"bounce", 3}, {"nod", 5}};
    const auto happy = Choices::overlayCandidates(track, CompanionOverlayMood::happy);
    EXPECT_EQ(happy, (std::vector<Weighted>{{"bounce", 3}, {"nod", 5}, {"sway", 1}}));
    EXPECT_EQ(names(Choices::overlayCandidates(track, CompanionOverlayMood::normal)),
              (std::vector<QString>{"sway", "nod"}));
    // An empty mood list leaves the normal one.
    EXPECT_EQ(names(Choices::overlayCandidates(track, CompanionOverlayMood::angry)),
              (std::vector<QString>{"sway", "nod"}));
}

TEST(OverlayBlinkSplit, BlinksByRoleOnlyWithACatalog)
{
    const std::vector<Weighted> entries{{"3_blink", 1}, {"3_wave", 1}, {"3_blink_double", 1}};
    const auto catalog =
        catalogOf({{"3_blink", {Role::blink}}, {"3_blink_double", {Role::blink, Role::smile}}});
    const auto split = Choices::mixedOverlaySplitBlink(entries, &catalog);
    EXPECT_EQ(names(split.blink), (std::vector<QString>{"3_blink", "3_blink_double"}));
    EXPECT_EQ(names(split.other), (std::vector<QString>{"3_wave"}));
    const auto none = Choices::mixedOverlaySplitBlink(entries, nullptr);
    EXPECT_TRUE(none.blink.empty());
    EXPECT_EQ(none.other, entries);
}

TEST(OverlaySpecialChoice, ASingleSpecialRepeatsSeveralAvoidTheLast)
{
    ScriptedRandomSource random{0.0, 0.0};
    EXPECT_EQ(Choices::mixedOverlayTrack3Choice({{"a", 1}}, QStringLiteral("a"), random), "a");
    // The roll of 0 would take the first entry; "a" played last, so "b" comes.
    EXPECT_EQ(Choices::mixedOverlayTrack3Choice({{"a", 1}, {"b", 1}}, QStringLiteral("a"), random), "b");
    // When every entry is the last one, all of them stay eligible.
    EXPECT_EQ(Choices::mixedOverlayTrack3Choice({{"a", 1}, {"a", 2}}, QStringLiteral("a"), random), "a");
    EXPECT_EQ(Choices::mixedOverlayTrack3Choice({}, std::nullopt, random), std::nullopt);
    EXPECT_EQ(random.remaining(), 0u);
}

TEST(OverlayBlinkChoice, ASingleBlinkPlaysEveryOtherStep)
{
    ScriptedRandomSource random{0.99};
    std::optional<QString> previous;
    std::vector<std::optional<QString>> steps;
    for (int step = 0; step < 4; ++step) {
        previous = Choices::mixedOverlayBlinkChoice({{"blink", 1}}, previous, random);
        steps.push_back(previous);
    }
    EXPECT_EQ(steps, (std::vector<std::optional<QString>>{"blink", std::nullopt, "blink", std::nullopt}));
    // Several blinks avoid the previous one.
    EXPECT_EQ(Choices::mixedOverlayBlinkChoice({{"a", 1}, {"b", 1}, {"c", 1}}, QStringLiteral("c"), random),
              "b");
}

} // namespace
