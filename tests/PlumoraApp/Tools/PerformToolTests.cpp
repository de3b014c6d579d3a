#include "ToolsTestFixture.h"

#include "PlumoraApp/Tools/CompanionPerformAction.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

TEST(CompanionPerformAction, ReadsTheWordsExactly)
{
    using Action = CompanionPerformAction;
    EXPECT_EQ(Action::parse(QStringLiteral("wander")), Action{Action::Wander{}});
    EXPECT_EQ(Action::parse(QStringLiteral("return_to_spot")), Action{Action::ReturnToSpot{}});
    EXPECT_EQ(Action::parse(QStringLiteral("groovy")), Action{CompanionReactionIntent::groovy});
    for (const CompanionReactionIntent intent : allCases<CompanionReactionIntent>)
        EXPECT_EQ(Action::parse(rawValue(intent)), Action{intent}) << rawValue(intent).toStdString();
    for (const char* word : {"Wander", "wander ", "PLAYFUL", "return to spot", "go_to_notch", "", "dance"})
        EXPECT_EQ(Action::parse(QString::fromLatin1(word)), std::nullopt) << word;
}

// "perform" through the registry on the production composition.
class PerformTool : public ToolsTest
{
protected:
    MacAgentToolResult perform(const char* parameters) { return call(QStringLiteral("perform"), parameters); }

    static MacAgentToolResult done(const QString& summary)
    {
        return {true, QStringLiteral("completed"), summary, {}, {}};
    }

    CompanionSceneModel& scene() { return *model->companionParts().companionScene; }
    DesktopBrainLocomotion& locomotion()
    {
        return *model->desktopSubsystemParts().locomotion->brainLocomotion;
    }
};

TEST_F(PerformTool, CallsWithoutAUsableActionAreRefusedAndMoveNothing)
{
    const ToolRefusalCase rows[] = {
        {"no action", "{}", toolFailure("invalid_parameters", "Missing required parameter: action.")},
        {"not text", R"({"action":3})",
         toolFailure("invalid_parameters", "Missing required parameter: action.")},
        {"other capitals", R"({"action":"Wander"})",
         toolFailure("invalid_parameters", "Unknown perform action: Wander.")},
        {"unknown word", R"({"action":"moonwalk"})",
         toolFailure("invalid_parameters", "Unknown perform action: moonwalk.")},
    };
    for (const ToolRefusalCase& row : rows)
        EXPECT_EQ(perform(row.parameters), row.expected) << row.name;
    EXPECT_EQ(pendingMove(), std::nullopt);
}

TEST_F(PerformTool, TheNotchIsOnlyTheUsersToChoose)
{
    EXPECT_EQ(
        perform(R"({"action":"go_to_notch"})"),
        done(QStringLiteral("I can't move myself to the notch — only the user can send me there, from the "
                            "Fablewisp menu. Offer them that instead of pretending to move.")));
    EXPECT_EQ(pendingMove(), std::nullopt);
    EXPECT_EQ(scene().activePlacement(), CompanionPlacement::desktop);
}

TEST_F(PerformTool, AWanderIsLeftForTheRoamingLoopAndASecondOneRenewsIt)
{
    EXPECT_EQ(perform(R"({"action":"wander"})"), done(QStringLiteral("Heading off for a stroll.")));
    EXPECT_EQ(pendingMove(), BrainLocomotionRequest::wander());
    EXPECT_EQ(locomotion().pendingBrainLocomotionRequestedAt(), clock.now());

    clock.advance(std::chrono::seconds(12));
    perform(R"({"action":"wander"})");
    EXPECT_EQ(pendingMove(), BrainLocomotionRequest::wander());
    EXPECT_EQ(locomotion().pendingBrainLocomotionRequestedAt(), clock.now());
}

TEST_F(PerformTool, TheWalkBackNeedsASpotTheUserChose)
{
    EXPECT_EQ(perform(R"({"action":"return_to_spot"})"), done(QStringLiteral("Already at my spot.")));
    EXPECT_EQ(pendingMove(), std::nullopt);

    model->desktopAutonomyParts().autonomy->setUserHotspotProgress(0.4);
    EXPECT_EQ(perform(R"({"action":"return_to_spot"})"), done(QStringLiteral("Heading back to my spot.")));
    EXPECT_EQ(pendingMove(), BrainLocomotionRequest::returnToSpot());
}

TEST_F(PerformTool, OffTheDesktopOrOnTheWayNothingChanges)
{
    locomotion().requestBrainLocomotion(
        BrainLocomotionRequest::perchOnApp(QStringLiteral("org.gnome.Terminal")));
    const QString emote = scene().state().lastEmote;
    const MacAgentToolResult refused =
        toolFailure("not_on_desktop", "I'm not on the desktop right now, so I can't do that.");

    scene().updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    for (const char* parameters : {R"({"action":"wander"})", R"({"action":"playful"})"})
        EXPECT_EQ(perform(parameters), refused) << parameters;

    scene().updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    model->desktopSubsystemParts().placement->placement->beginPlacementTransition(
        CompanionPlacementTransitionDirection::toNotch, 1.2, clock.now());
    EXPECT_EQ(perform(R"({"action":"return_to_spot"})"), refused);

    EXPECT_EQ(pendingMove(), BrainLocomotionRequest::perchOnApp(QStringLiteral("org.gnome.Terminal")));
    EXPECT_EQ(scene().state().lastEmote, emote);
}

TEST_F(PerformTool, AReactionIsPerformedAndTakesItsEmoteWhilePerched)
{
    model->desktopSubsystemParts().stage->desktopStage->setDesktopActivePerchPlatformID(
        QStringLiteral("window:7"));
    const QString emote = model->companionParts()
                              .animationParts->performance()
                              .playback(CompanionReactionIntent::surprise)
                              .emote;
    EXPECT_EQ(perform(R"({"action":"surprise"})"), done(QStringLiteral("Performed surprise.")));
    EXPECT_EQ(scene().state().lastEmote, emote);
    EXPECT_EQ(pendingMove(), std::nullopt);
}

} // namespace
} // namespace plumora::testing
