#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActions.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/StandInOverlayFeature.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <optional>
#include <string>
#include <vector>

namespace plumora::testing {
namespace {

// Records what the stage asks of its neighbours; equipping answers `equipResult`.
class RecordingStageActions : public DesktopStageActions
{
public:
    void handleDesktopPrimaryTap() override { calls.emplace_back("primary"); }
    void handleDesktopSecondaryTap() override { calls.emplace_back("secondary"); }
    bool equipAccessory(const QString& accessoryID, const QString& packID,
                        const QString& variationID) override
    {
        calls.push_back(("equip " + accessoryID + " " + packID + " " + variationID).toStdString());
        return equipResult;
    }
    void tappableHeadLineTapped() override { calls.emplace_back("knock"); }
    void syncOverlayInteractionMode() override { calls.emplace_back("syncOverlay"); }
    void focusOverlayForDesktopInteraction() override { calls.emplace_back("focus"); }

    std::vector<std::string> calls;
    bool equipResult = true;
};

using Calls = std::vector<std::string>;

class StageState : public VirtualClockTest
{
protected:
    StageState()
    {
        state.setPack(QStringLiteral("zuva"), 1);
        state.setContainerSize({1200, 800});
    }
    // Registers a card over the head, present while `feature` says so.
    void addHeadCard(const char* name, OverlayHeadCard card, StandInOverlayFeature& feature)
    {
        layers.add({.place = OverlayLayerPlace::stage,
                    .name = QString::fromUtf8(name),
                    .listNumber = QStringLiteral("12"),
                    .zIndex = 9,
                    .file = QStringLiteral("qrc:/card.qml"),
                    .headCard = card},
                   feature, &StandInOverlayFeature::presentChanged, &StandInOverlayFeature::present);
    }
    void change(const std::function<void(DesktopStageFacts&)>& edit)
    {
        DesktopStageFacts facts = state.facts();
        edit(facts);
        state.setFacts(facts);
    }

    OverlayHostRelay overlayRelay;
    DesktopStageModel stage{{.clock = clock, .overlay = overlayRelay}};
    OverlayLayerRegistry layers;
    RecordingStageActions actions;
    DesktopCompanionStageState state{{.stage = stage, .clock = clock, .layers = layers, .actions = actions}};
};

// A flight writes progress and lift every frame: the stage lays out around the figure once a
// frame, with both already written.
TEST_F(StageState, AFlightsFrameEvaluatesTheStageOnceWithItsWholePlace)
{
    stage.setDesktopCompanionPlace(0.3, 0);
    const std::uint64_t before = state.evaluationCount();
    const double headBefore = state.presenceBubbleCenter().y();
    stage.setDesktopCompanionPlace(0.35, 60);
    EXPECT_EQ(state.evaluationCount(), before + 1);
    EXPECT_LT(state.presenceBubbleCenter().y(), headBefore) << "the lifted figure's head is higher";
    stage.setDesktopCompanionPlace(0.35, 60);
    EXPECT_EQ(state.evaluationCount(), before + 1) << "the same place again lays nothing out";
}

TEST_F(StageState, AWalksFramesReachOnlyThePositionModel)
{
    QSignalSpy evaluated(&state, &DesktopCompanionStageState::evaluated);
    const std::uint64_t before = state.evaluationCount();
    for (int frame = 0; frame < 120; ++frame)
        stage.positionModel()->update(0.2 + frame * 0.001, 0, DesktopCompanionFacing::right);
    EXPECT_EQ(evaluated.count(), 0);
    EXPECT_EQ(state.evaluationCount(), before);

    // A change the stage reads evaluates it once.
    stage.setDesktopPresenceMessage(QStringLiteral("Hello there"));
    EXPECT_EQ(evaluated.count(), 1);
    EXPECT_TRUE(state.bubbleShown());
    EXPECT_EQ(state.bubbleText(), QStringLiteral("Hello there"));
    // The same facts again change nothing and publish nothing.
    state.setFacts(state.facts());
    stage.setDesktopPresenceMessage(QStringLiteral("Hello there"));
    EXPECT_EQ(evaluated.count(), 1);
}

TEST_F(StageState, TheCompanionStandsOnTheViewportsFloor)
{
    // No pack: no floor offset of a pack's art.
    state.setPack(std::nullopt, 1);
    stage.setDesktopCompanionScale(1);
    stage.setDesktopCompanionProgress(0.5);
    EXPECT_EQ(state.stageViewport(), QRectF(0, 0, 1200, 800));
    EXPECT_EQ(state.avatarSize(), QSizeF(168, 188));
    EXPECT_EQ(state.figureOrigin().y(), 800 - 188);
    EXPECT_DOUBLE_EQ(state.figureOrigin().x() + 84, state.headAnchor().x());

    // During a move the full-screen window keeps the stage between the top and bottom panels.
    change([](DesktopStageFacts& f) { f.portalMove = CompanionPlacementTransition{}; });
    state.setScreenFrames(DesktopStageContent::ScreenFrames{{0, 0, 1200, 800}, {0, 28, 1200, 712}});
    EXPECT_EQ(state.stageViewport(), QRectF(0, 28, 1200, 712));
    EXPECT_EQ(state.figureOrigin().y(), 712 - 188);
    EXPECT_FALSE(state.companionInteractive());
}

// The chat composer (the Alt double tap opens it) floats at a fixed place rather than with the
// companion: its bar is centred 26 + 184 points left of the stage's right edge and 50 above its
// floor wherever the figure stands, and only the user's drag moves it, never past the edges.
// The open chat docks in the stage's corner, or where the person dragged it, unless the figure
// stands there: then it stands beside the figure, at the dock's height. (Without a measured
// scene the whole frame counts as the figure.)
TEST_F(StageState, TheChatDocksInTheCornerAndStandsAsideWhereItWouldCoverTheFigure)
{
    const QPointF corner(1200 - 26 - 184, 800 - 50);
    const auto chatRect = [&] {
        return QRectF(state.composerPosition().x() - 194, state.composerPosition().y() + 34 - 388, 388, 388);
    };
    const auto figure = [&] { return QRectF(state.figureOrigin(), state.avatarSize()); };
    const auto reopen = [&] {
        change([](DesktopStageFacts& f) { f.composer.open = false; });
        change([](DesktopStageFacts& f) {
            f.composer.open = true;
            f.composer.nookHeight = 388;
        });
    };
    struct Place
    {
        const char* name;
        double progress;
        double lift;
        std::optional<QString> perch;
        bool docked;
    };
    for (const Place& place :
         {Place{"left edge", 0, 0, std::nullopt, true}, Place{"right edge", 1, 0, std::nullopt, false},
          Place{"perched on the right", 0.9, 300, QStringLiteral("window-7"), false},
          Place{"perched high on the right", 0.9, 560, QStringLiteral("window-7"), true}}) {
        stage.setDesktopCompanionProgress(place.progress);
        stage.setDesktopCompanionLift(place.lift);
        stage.setDesktopActivePerchPlatformID(place.perch);
        reopen();
        EXPECT_EQ(state.composerPosition().y(), corner.y()) << place.name;
        EXPECT_EQ(state.composerPosition() == corner, place.docked) << place.name;
        EXPECT_FALSE(chatRect().intersects(figure())) << place.name << ": the chat covers the figure";
    }

    // Dragged: where the person put it, kept inside the stage, while the figure is elsewhere.
    stage.setDesktopCompanionProgress(0);
    stage.setDesktopCompanionLift(0);
    stage.setDesktopActivePerchPlatformID(std::nullopt);
    change([](DesktopStageFacts& f) { f.composer.dragOffset = QSizeF(-300, -300); });
    reopen();
    EXPECT_EQ(state.composerPosition(), corner + QPointF(-300, -300));
    change([](DesktopStageFacts& f) { f.composer.dragOffset = QSizeF(5000, 5000); });
    EXPECT_EQ(state.composerPosition(), QPointF(1200 - 12 - 184, 800 - 32));
}

// While the figure walks under the open chat the chat stays put; once it stops there the chat
// stands aside.
TEST_F(StageState, TheOpenChatStandsAsideOnlyOnceTheFigureHasStoppedUnderIt)
{
    const QPointF corner(1200 - 26 - 184, 800 - 50);
    stage.setDesktopCompanionProgress(0);
    change([](DesktopStageFacts& f) {
        f.composer.open = true;
        f.composer.nookHeight = 388;
    });
    ASSERT_EQ(state.composerPosition(), corner);
    stage.setDesktopIsWalking(true);
    stage.setDesktopCompanionProgress(1);
    EXPECT_EQ(state.composerPosition(), corner) << "the chat hopped aside while the figure walked";
    stage.setDesktopIsWalking(false);
    EXPECT_LT(state.composerPosition().x() + 194, state.figureOrigin().x())
        << "the chat still covers the figure that stopped under it";
}

TEST_F(StageState, TheBubbleHidesUnderTheCameraChromeAndTheKnockTapsOnlyItsOwnLine)
{
    stage.setDesktopPresenceMessage(QStringLiteral("Knock knock"));
    change([](DesktopStageFacts& f) { f.tappableHeadLine = QStringLiteral("Knock knock"); });
    EXPECT_TRUE(state.tappableHeadLineShown());
    EXPECT_TRUE(state.usesReducedMotionEntrance());
    state.tapHeadLine();
    EXPECT_EQ(actions.calls, Calls{"knock"});

    change([](DesktopStageFacts& f) { f.headBubbleReplyLine = QStringLiteral("Something else"); });
    EXPECT_FALSE(state.tappableHeadLineShown());
    actions.calls.clear();
    state.tapHeadLine();
    EXPECT_TRUE(actions.calls.empty());

    change([](DesktopStageFacts& f) { f.chromeSuppressed = true; });
    EXPECT_FALSE(state.bubbleShown());
    // The cards still see the head line the camera only hides.
    StandInOverlayFeature card;
    card.setPresent(true);
    addHeadCard("waitingCard", {.priority = 1}, card);
    EXPECT_EQ(state.headCard(), QString());
}

TEST_F(StageState, DotsAloneBridgeAToolLineAndTheReplysFirstWords)
{
    change([](DesktopStageFacts& f) { f.headBubbleAwaitsReply = true; });
    change([](DesktopStageFacts& f) { f.headBubbleWorkingLine = QStringLiteral("Looking it up"); });
    EXPECT_EQ(state.bubbleText(), QStringLiteral("Looking it up"));
    EXPECT_TRUE(state.bubbleShowsWorkingDots());

    change([](DesktopStageFacts& f) { f.headBubbleWorkingLine.reset(); });
    EXPECT_TRUE(state.bubbleShown());
    EXPECT_EQ(state.bubbleText(), QString());
    EXPECT_TRUE(state.bubbleShowsWorkingDots());

    change([](DesktopStageFacts& f) { f.headBubbleReplyLine = QStringLiteral("Found it"); });
    EXPECT_EQ(state.bubbleText(), QStringLiteral("Found it"));
    EXPECT_FALSE(state.bubbleShowsWorkingDots());

    // The next reply starts without the flag.
    change([](DesktopStageFacts& f) {
        f.headBubbleAwaitsReply = false;
        f.headBubbleReplyLine.reset();
    });
    change([](DesktopStageFacts& f) { f.headBubbleAwaitsReply = true; });
    EXPECT_FALSE(state.bubbleShown());
}

TEST_F(StageState, WhatHoldsTheFigureSyncsTheOverlaysClickThrough)
{
    change([](DesktopStageFacts& f) { f.companionInteractionHeld = true; });
    change([](DesktopStageFacts& f) { f.chromeSuppressed = true; });
    change([](DesktopStageFacts& f) { f.radialControlsHeld = true; });
    EXPECT_EQ(actions.calls, (Calls{"syncOverlay", "syncOverlay"}));
}

TEST_F(StageState, EachStepOfAClickedPresentationSyncsTheOverlayAndTakesTheFocusWhereItAsks)
{
    const auto present = [this](const char* step, bool takesFocus) {
        actions.calls.clear();
        change([&](DesktopStageFacts& f) {
            f.clickedPresentationStep = QString::fromLatin1(step);
            f.clickedPresentationTakesFocus = takesFocus;
        });
        return actions.calls;
    };
    EXPECT_EQ(present("g1/notification", true), (Calls{"syncOverlay", "focus"}));
    EXPECT_EQ(present("g1/delivering", false), (Calls{"syncOverlay"}));
    EXPECT_EQ(present("g1/boxReady", true), (Calls{"syncOverlay", "focus"}));
    EXPECT_EQ(present("g2/notification", false), (Calls{"syncOverlay"}));
    // Nothing changed: no step runs.
    EXPECT_EQ(present("g2/notification", false), Calls{});

    actions.calls.clear();
    change([](DesktopStageFacts& f) {
        f.clickedPresentationStep.reset();
        f.clickedPresentationTakesFocus = false;
    });
    EXPECT_EQ(actions.calls, (Calls{"syncOverlay"}));
}

// Two features may carry the companion off at once: it comes back when the last lets go.
TEST_F(StageState, ACompanionCarriedOffByTwoReturnsWhenBothLetGo)
{
    const auto carry = [this](const char* holder, bool holds) {
        change([&](DesktopStageFacts& f) { f.companionCarriedOff.set(QString::fromLatin1(holder), holds); });
        return state.mountedLayers().contains(QStringLiteral("companion"));
    };
    EXPECT_FALSE(carry("emoji", true));
    EXPECT_FALSE(carry("gift", true));
    EXPECT_FALSE(carry("emoji", false)) << "the gift still has it";
    EXPECT_TRUE(state.radialControlsSuppressed());
    EXPECT_TRUE(carry("gift", false));
    EXPECT_FALSE(state.radialControlsSuppressed());
}

TEST_F(StageState, ClicksWhileDraggedAreIgnored)
{
    state.primaryTap();
    state.secondaryTap();
    stage.setDesktopIsDragging(true);
    state.primaryTap();
    state.secondaryTap();
    EXPECT_EQ(actions.calls, (Calls{"primary", "secondary"}));
    EXPECT_TRUE(state.companionSuspended());
}

struct DropCase
{
    const char* name;
    const char* mimeType;
    const char* data;
    bool equipResult;
    bool accepted;
    Calls calls;
};

class AccessoryDrop : public StageState, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(AccessoryDrop, EquipsOnlyTheFirstTileOfTheSelectedPackAndReportsWhatEquipSaid)
{
    const DropCase& c = GetParam();
    actions.equipResult = c.equipResult;
    EXPECT_EQ(state.acceptAccessoryDrop(QString::fromLatin1(c.mimeType), QString::fromUtf8(c.data), true),
              c.accepted);
    EXPECT_EQ(actions.calls, c.calls);
}

constexpr auto kAccessoryMime = DesktopCompanionStageState::accessoryMimeType;

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessoryDrop,
    ::testing::Values(
        DropCase{"ATileOfTheSelectedPack",
                 kAccessoryMime,
                 R"({"packID":"zuva","accessoryID":"hat","variationID":"red"})",
                 true,
                 true,
                 {"equip hat zuva red"}},
        DropCase{"SeveralTilesEquipOnlyTheFirst",
                 kAccessoryMime,
                 R"([{"packID":"zuva","accessoryID":"hat","variationID":""},
                     {"packID":"zuva","accessoryID":"scarf","variationID":""}])",
                 true,
                 true,
                 {"equip hat zuva "}},
        DropCase{"EquipRefusingRefusesTheDrop",
                 kAccessoryMime,
                 R"({"packID":"zuva","accessoryID":"hat","variationID":"red"})",
                 false,
                 false,
                 {"equip hat zuva red"}},
        DropCase{"AnotherPacksTileChangesNothing",
                 kAccessoryMime,
                 R"({"packID":"doru","accessoryID":"hat","variationID":"red"})",
                 true,
                 false,
                 {}},
        DropCase{"AnotherMimeTypeChangesNothing",
                 "text/plain",
                 R"({"packID":"zuva","accessoryID":"hat","variationID":"red"})",
                 true,
                 false,
                 {}},
        DropCase{"BrokenJson", kAccessoryMime, R"({"packID":"zuva","accessoryID":)", true, false, {}},
        DropCase{"AnEmptyList", kAccessoryMime, "[]", true, false, {}},
        DropCase{"NoAccessoryID", kAccessoryMime, R"({"packID":"zuva"})", true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageState, WithoutAPackEveryDropIsRefused)
{
    state.setPack(std::nullopt, 1);
    EXPECT_FALSE(state.acceptAccessoryDrop(
        QString::fromLatin1(kAccessoryMime),
        QStringLiteral(R"({"packID":"zuva","accessoryID":"hat","variationID":""})"), true));
    EXPECT_TRUE(actions.calls.empty());
}

TEST_F(StageState, ADropAnotherProgramStartedIsRefused)
{
    EXPECT_FALSE(state.acceptAccessoryDrop(
        QString::fromLatin1(kAccessoryMime),
        QStringLiteral(R"({"packID":"zuva","accessoryID":"hat","variationID":"red"})"), false));
    EXPECT_TRUE(actions.calls.empty());
}

TEST_F(StageState, TheHeadBubbleHangsFromTheCornerWhileTheFactsSaySo)
{
    stage.setDesktopCompanionProgress(0.2);
    stage.setDesktopPresenceMessage(QStringLiteral("Hello there"));
    const QPointF overTheHead =
        state.positionedBubbleLayout(0.2, 0).value(QStringLiteral("center")).toPointF();
    EXPECT_LT(overTheHead.x(), 600) << "over the companion on the left";

    change([](DesktopStageFacts& f) { f.headBubbleHangsFromCorner = true; });
    const QPointF corner = state.positionedBubbleLayout(0.2, 0).value(QStringLiteral("center")).toPointF();
    EXPECT_GT(corner.x(), 800);
    EXPECT_GT(corner.y(), 400);

    change([](DesktopStageFacts& f) { f.headBubbleHangsFromCorner = false; });
    EXPECT_EQ(state.positionedBubbleLayout(0.2, 0).value(QStringLiteral("center")).toPointF(), overTheHead);
}

TEST_F(StageState, ARaisedCompanionRisesInTheLayerTable)
{
    EXPECT_EQ(state.companionLayerZ(), 0);
    change([](DesktopStageFacts& f) { f.companionRaised = true; });
    EXPECT_EQ(state.companionLayerZ(), 8);
    const QStringList mounted = state.mountedLayers();
    EXPECT_LT(mounted.indexOf("xpGainFloat"), mounted.indexOf("companion")) << "above the floats at 7";
    EXPECT_LT(mounted.indexOf("companion"), mounted.indexOf("levelUpFloat")) << "below a later 8 in the list";

    change([](DesktopStageFacts& f) {
        f.companionCarriedOff.set(QStringLiteral("a courier"), true);
        f.headBubbleAndFloatsHeld.set(QStringLiteral("a courier"), true);
    });
    EXPECT_FALSE(state.mountedLayers().contains(QStringLiteral("companion")));
    EXPECT_FALSE(state.bubbleShown());
}

TEST_F(StageState, OnlyTheCardTheStageShowsIsMountedAndNoneWhileTheCompanionIsAway)
{
    StandInOverlayFeature note;
    StandInOverlayFeature reminder;
    addHeadCard("noteCard", {.priority = 2, .givesWayToHeadLine = false}, note);
    addHeadCard("reminderCard", {.priority = 1}, reminder);
    const auto mounted = [this](const char* name) {
        return state.mountedLayers().contains(QString::fromUtf8(name));
    };

    reminder.setPresent(true);
    EXPECT_EQ(state.headCard(), QStringLiteral("reminderCard"));
    EXPECT_TRUE(mounted("reminderCard"));
    note.setPresent(true);
    EXPECT_EQ(state.headCard(), QStringLiteral("noteCard"));
    EXPECT_TRUE(mounted("noteCard"));
    EXPECT_FALSE(mounted("reminderCard")) << "one card at a time";

    change([](DesktopStageFacts& f) { f.companionCarriedOff.set(QStringLiteral("emoji"), true); });
    EXPECT_EQ(state.headCard(), QString());
    EXPECT_FALSE(mounted("noteCard"));
    change([](DesktopStageFacts& f) {
        f.companionCarriedOff.set(QStringLiteral("emoji"), false);
        f.companionCarriedOff.set(QStringLiteral("gift"), true);
    });
    EXPECT_EQ(state.headCard(), QString()) << "a gift delivery carries the companion off";
    change([](DesktopStageFacts& f) { f.companionCarriedOff.set(QStringLiteral("gift"), false); });
    EXPECT_EQ(state.headCard(), QStringLiteral("noteCard"));
}

TEST_F(StageState, TheBubbleFollowsTheFigureFrameByFrame)
{
    stage.setDesktopPresenceMessage(QStringLiteral("Over here"));
    const QVariantMap left = state.positionedBubbleLayout(0.1, 0);
    const QVariantMap right = state.positionedBubbleLayout(0.9, 0);
    ASSERT_FALSE(left.isEmpty());
    EXPECT_LT(left.value("center").toPointF().x(), right.value("center").toPointF().x());
    EXPECT_GT(left.value("maxWidth").toDouble(), 0);
    // Lifted, the bubble rises with the head.
    EXPECT_LT(state.positionedBubbleLayout(0.1, 100).value("center").toPointF().y(),
              left.value("center").toPointF().y());

    stage.setDesktopPresenceMessage(std::nullopt);
    EXPECT_TRUE(state.positionedBubbleLayout(0.1, 0).isEmpty());
}

// The wake-up's card hangs its arrow from above down to the head: the sleeping companion's
// "zzz..." goes beside the head instead of across the arrow.
TEST_F(StageState, TheBubbleStepsBesideTheHeadWhileTheCardsArrowPointsAtIt)
{
    stage.setDesktopPresenceMessage(QStringLiteral("zzz..."));
    change([](DesktopStageFacts& f) {
        f.presenceBubbleGuides = true;
        f.coachmarkInstruction = QStringLiteral("Tap Zuva to wake them up");
    });
    const QPointF above = state.positionedBubbleLayout(0.5, 0).value("center").toPointF();
    ASSERT_TRUE(state.coachmarkShown());
    change([](DesktopStageFacts& f) { f.coachmarkArrowShown = true; });
    const QPointF beside = state.positionedBubbleLayout(0.5, 0).value("center").toPointF();
    EXPECT_GT(beside.y(), above.y()) << "the bubble stayed above the head";
    EXPECT_GT(std::abs(beside.x() - state.coachmarkPosition().x()), 60)
        << "the bubble lies under the card's arrow";

    change([](DesktopStageFacts& f) { f.coachmarkInstruction.clear(); });
    EXPECT_EQ(state.positionedBubbleLayout(0.5, 0).value("center").toPointF(), above)
        << "without the card the bubble went on standing aside";
}

// While a guide points at the open radial menu the bubble stands above its topmost button; the
// menu panel opening over the stage sends it back to the head, and closing it brings it up again.
TEST_F(StageState, TheGuidesBubbleKeepsClearOfTheRadialMenuOnlyWhileThePanelIsClosed)
{
    stage.setDesktopPresenceMessage(QStringLiteral("Tap the menu button"));
    change([](DesktopStageFacts& f) { f.presenceBubbleGuides = true; });
    const QPointF atHead = state.presenceBubbleCenter();

    stage.setDesktopActionMenuVisible(true);
    const DesktopCompanionRadialControlPositions& radial = state.radialLayout();
    ASSERT_FALSE(radial.opensBelow);
    const double topmost = std::min(
        {radial.muteAudio.y(), radial.camera.y(), radial.chat.y(), radial.menu.y(), radial.nook.y()});
    const QPointF clear = state.presenceBubbleCenter();
    EXPECT_LT(clear.y(), topmost - 48) << "the bubble covers the radial buttons";

    change([](DesktopStageFacts& f) { f.menuPanelOpen = true; });
    EXPECT_EQ(state.presenceBubbleCenter(), atHead) << "the bubble stayed above the radial menu";
    change([](DesktopStageFacts& f) { f.menuPanelOpen = false; });
    EXPECT_EQ(state.presenceBubbleCenter(), clear);
}

TEST_F(StageState, TheImpactShakeRunsOnTheClock)
{
    change([this](DesktopStageFacts& f) { f.stageImpactShakeAt = clock.now(); });
    EXPECT_EQ(state.impactShakeOffset(0), QPointF(0, 7.5));
    advanceSeconds(0.45);
    EXPECT_EQ(state.impactShakeOffset(0), QPointF(0, 0));
}

TEST_F(StageState, TheBubbleTakesTheMoodUntilItFades)
{
    state.setEmotion(CompanionEmotionState{CompanionEmotionMood::happy, 1.0, clock.now()});
    EXPECT_EQ(state.bubbleEmotionMood(), QStringLiteral("happy"));

    QSignalSpy evaluated(&state, &DesktopCompanionStageState::evaluated);
    advanceSeconds(29);
    EXPECT_EQ(state.bubbleEmotionMood(), QStringLiteral("happy")) << "still felt a little";
    advanceSeconds(1);
    EXPECT_EQ(state.bubbleEmotionMood(), QString()) << "faded, without anything else changing";
    EXPECT_EQ(evaluated.count(), 1);

    state.setEmotion(CompanionEmotionState{CompanionEmotionMood::neutral, 1.0, clock.now()});
    EXPECT_EQ(state.bubbleEmotionMood(), QString());
}

} // namespace
} // namespace plumora::testing
