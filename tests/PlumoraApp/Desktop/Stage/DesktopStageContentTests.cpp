#include "PlumoraCore/Stage/DesktopStageContent.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using namespace DesktopStageContent;

// --- Viewport -------------------------------------------------------------------------------

struct ViewportCase
{
    const char* name;
    QSizeF container;
    bool transition;
    std::optional<ScreenFrames> screen;
    QRectF expected;
};

// A 1440 × 900 screen whose top panel takes 30 points and whose bottom panel takes 60.
const ScreenFrames kBottomPanel{{0, 0, 1440, 900}, {0, 30, 1440, 810}};
// The same screen on the right of another, with a 70-point panel on its left.
const ScreenFrames kLeftPanel{{1920, 0, 1440, 900}, {1990, 30, 1370, 870}};

class StageViewport : public ::testing::TestWithParam<ViewportCase>
{
};

TEST_P(StageViewport, KeepsTheFloorOnTheVisibleDesktopOnlyDuringAMove)
{
    const ViewportCase& c = GetParam();
    EXPECT_EQ(stageViewport(c.container, c.transition, c.screen), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageViewport,
    ::testing::Values(
        ViewportCase{"NoMoveTakesTheWholeWindow", {1440, 810}, false, kBottomPanel, {0, 0, 1440, 810}},
        ViewportCase{"AFullScreenWindowDuringAMoveKeepsBetweenThePanels",
                     {1440, 900},
                     true,
                     kBottomPanel,
                     {0, 30, 1440, 810}},
        ViewportCase{"ALeftPanelShiftsTheStage", {1440, 900}, true, kLeftPanel, {70, 30, 1370, 870}},
        ViewportCase{
            "AWindowNotTheScreensSizeStaysWhole", {1200, 700}, true, kBottomPanel, {0, 0, 1200, 700}},
        ViewportCase{
            "WithinOnePointCountsAsTheScreensSize", {1440.6, 899.5}, true, kBottomPanel, {0, 30, 1440, 810}},
        ViewportCase{"NoScreenTakesTheWholeWindow", {1440, 900}, true, std::nullopt, {0, 0, 1440, 900}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Head bubble ----------------------------------------------------------------------------

struct HeadBubbleCase
{
    const char* name;
    HeadBubbleFacts facts;
    std::optional<HeadBubbleContent> expected;
};

class HeadBubble : public ::testing::TestWithParam<HeadBubbleCase>
{
};

TEST_P(HeadBubble, ShowsTheFirstLineThatApplies)
{
    EXPECT_EQ(headBubbleContent(GetParam().facts), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadBubble,
    ::testing::Values(HeadBubbleCase{"AHeldBubbleHidesThePresenceLine",
                                     {.headBubbleHeld = true, .presenceMessage = QStringLiteral("hi")},
                                     std::nullopt},
                      HeadBubbleCase{"AHeldBubbleHidesAWorkingLine",
                                     {.headBubbleHeld = true, .workingLine = QStringLiteral("Searching")},
                                     std::nullopt},
                      HeadBubbleCase{"TheOpenComposerHidesEverything",
                                     {.composerOpen = true, .replyLine = QStringLiteral("Sure")},
                                     std::nullopt},
                      HeadBubbleCase{
                          "AWorkingLineShowsWithDots",
                          {.workingLine = QStringLiteral("Searching"), .replyLine = QStringLiteral("Sure")},
                          HeadBubbleContent{QStringLiteral("Searching"), true}},
                      HeadBubbleCase{"TheReplysWordsWinOverThePresenceLineTrimmed",
                                     {.replyLine = QStringLiteral("  Sure thing\n"),
                                      .presenceMessage = QStringLiteral("hi")},
                                     HeadBubbleContent{QStringLiteral("Sure thing"), false}},
                      HeadBubbleCase{"AfterAWorkingLineAnEmptyReplyKeepsDotsAlone",
                                     {.replyLine = QStringLiteral(" "),
                                      .awaitsReply = true,
                                      .showedWorkingLineThisTurn = true,
                                      .presenceMessage = QStringLiteral("hi")},
                                     HeadBubbleContent{QString(), true}},
                      HeadBubbleCase{"APendingReplyWithoutAWorkingLineShowsThePresenceLine",
                                     {.awaitsReply = true, .presenceMessage = QStringLiteral("hi")},
                                     HeadBubbleContent{QStringLiteral("hi"), false}},
                      HeadBubbleCase{"AWhiteSpaceReplyLineShowsAsItIs",
                                     {.replyLine = QStringLiteral("  ")},
                                     HeadBubbleContent{QStringLiteral("  "), false}},
                      HeadBubbleCase{"NothingToSay", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Head cards -----------------------------------------------------------------------------

TEST(HeadCardPlacement, StaysFourteenPointsInsideTheSidesAndGrowsFromTheBubblesCorner)
{
    DesktopPresenceBubbleLayout bubble;
    bubble.center = {20, 300};
    bubble.attachmentSide = DesktopPresenceBubbleLayout::AttachmentSide::leading;
    // A trumpet override belongs to the bubble, never to the card.
    bubble.scaleAnchorOverride = QPointF(0.5, 0.5);

    const HeadCardPlacement narrow = headCardPlacement({300, 600}, bubble);
    EXPECT_EQ(narrow.width, 272);
    EXPECT_EQ(narrow.center, QPointF(150, 300));
    EXPECT_EQ(narrow.scaleAnchor, QPointF(1, 1));

    bubble.attachmentSide = DesktopPresenceBubbleLayout::AttachmentSide::trailing;
    EXPECT_EQ(headCardPlacement({1000, 600}, bubble).center, QPointF(150, 300));
    EXPECT_EQ(headCardPlacement({1000, 600}, bubble).scaleAnchor, QPointF(0, 1));
    bubble.center = {990, 300};
    bubble.attachmentSide = DesktopPresenceBubbleLayout::AttachmentSide::center;
    EXPECT_EQ(headCardPlacement({1000, 600}, bubble).center, QPointF(850, 300));
    EXPECT_EQ(headCardPlacement({1000, 600}, bubble).scaleAnchor, QPointF(0.5, 1));
}

// --- Points around the companion ------------------------------------------------------------

TEST(StagePoints, TheBrowserDotKeepsInsideTheStageAndTheUpperBoundWinsOnATinyStage)
{
    DesktopStageLayout layout;
    layout.headAnchor = {500, 200};
    EXPECT_EQ(browserActivityDotPosition(layout, {100, 200}, {1000, 600}), QPointF(522, 192));
    layout.headAnchor = {995, 5};
    EXPECT_EQ(browserActivityDotPosition(layout, {100, 200}, {1000, 600}), QPointF(977, 23));
    EXPECT_EQ(browserActivityDotPosition(layout, {100, 200}, {40, 40}), QPointF(17, 17));
}

TEST(StagePoints, TheXpFloatHangsOnTheControlsSide)
{
    DesktopStageLayout layout;
    layout.actionAnchor = {400, 300};
    using Side = DesktopCompanionControlPositions::Side;
    EXPECT_EQ(xpGainFloatAnchor(layout, {100, 200}, Side::rightOfCompanion), QPointF(454, 336));
    EXPECT_EQ(xpGainFloatAnchor(layout, {100, 200}, Side::leftOfCompanion), QPointF(346, 336));
}

TEST(StagePoints, SizesFollowTheScaleAndThePacksFactor)
{
    EXPECT_EQ(narratorSubtitleMaximumWidth(800), 768);
    EXPECT_EQ(narratorSubtitleMaximumWidth(1200), 960);
    EXPECT_EQ(avatarSize(1.5, 1), QSizeF(252, 282));
    EXPECT_EQ(avatarSize(1, 2), QSizeF(336, 376));
    // A factor of zero or less means the standard size.
    EXPECT_EQ(avatarSize(1, 0), QSizeF(168, 188));
    EXPECT_EQ(shadowSize(1.5), QSizeF(177, 22));
}

// --- The companion layer --------------------------------------------------------------------

struct CompanionLookCase
{
    const char* name;
    CompanionLayerFacts facts;
    CompanionLayerLook expected;
};

class CompanionLook : public ::testing::TestWithParam<CompanionLookCase>
{
};

TEST_P(CompanionLook, FollowsTheArrivalTheGagsAndWhatIsDrawnOverIt)
{
    EXPECT_EQ(companionLayerLook(GetParam().facts), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompanionLook,
    ::testing::Values(
        CompanionLookCase{"Resting", {}, {1, 0, true}},
        CompanionLookCase{"AWithheldFigureIsNeitherDrawnNorTouchable",
                          {.companionRaised = true, .figureWithheld = true},
                          {0, 8, false}},
        CompanionLookCase{"ARaisedFigureFadesInAsItIsTold",
                          {.companionRaised = true, .figureOpacity = 0.4},
                          {0.4, 8, true}},
        CompanionLookCase{"AWithheldFigureStaysWithheldEvenAtFullOpacity",
                          {.figureWithheld = true, .figureOpacity = 1},
                          {0, 0, false}},
        CompanionLookCase{"AGagHidesTheFigureButItStillTakesInput", {.mainFigureHidden = true}, {0, 0, true}},
        CompanionLookCase{"SomethingOverTheFigureTakesTheInput", {.interactionHeld = true}, {1, 0, false}},
        CompanionLookCase{"AMoveTakesTheInput", {.placementTransitionPresent = true}, {1, 0, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The voice pill -------------------------------------------------------------------------

TEST(VoicePill, KeepsWhereItAppearedAccumulatesDragsAndStartsAfreshNextTime)
{
    const QSizeF stage(1000, 600);
    const DesktopVoicePillPlacement first{{500, 300}, true};
    const DesktopVoicePillPlacement moved{{700, 200}, false};
    VoicePillPlacement pill;
    pill.appear(first);
    // The companion walks on; the pill stays.
    pill.appear(moved);
    EXPECT_EQ(pill.center(moved, stage), QPointF(500, 300));
    EXPECT_TRUE(pill.growsTrailing(moved));

    pill.dragChanged({40, 0});
    EXPECT_EQ(pill.center(moved, stage), QPointF(540, 300));
    pill.dragEnded({40, 0});
    pill.dragEnded({30, -10});
    EXPECT_EQ(pill.center(moved, stage), QPointF(570, 290));

    pill.dragChanged({5000, 5000});
    EXPECT_EQ(pill.center(moved, stage), QPointF(908, 566));
    pill.dragChanged({-5000, -5000});
    EXPECT_EQ(pill.center(moved, stage), QPointF(92, 34));

    pill.disappear();
    EXPECT_EQ(pill, VoicePillPlacement());
    pill.appear(moved);
    EXPECT_EQ(pill.center(first, stage), QPointF(700, 200));
    EXPECT_FALSE(pill.growsTrailing(first));
}

} // namespace
} // namespace plumora
