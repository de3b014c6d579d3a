#include "PlumoraCore/Stage/DesktopChatFigureClearance.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using DesktopChatFigureClearance::ChatExtent;

constexpr double composerHalfWidth = 184;

struct ClearanceCase
{
    const char* name;
    QSizeF stage;
    QPointF docked;
    double nookHeight;
    QRectF figure;
    QPointF expected;
    bool clears = true;
};

void PrintTo(const ClearanceCase& c, std::ostream* out)
{
    *out << c.name;
}

class ChatFigureClearance : public ::testing::TestWithParam<ClearanceCase>
{
};

// On a 1440 × 900 stage the chat docks with its composer's centre at (1230, 850); its 388-point
// nook then covers x 1036 to 1424 and y 496 to 884.
TEST_P(ChatFigureClearance, TheChatMovesSidewaysOnlyWhereItWouldCoverTheFigure)
{
    const ClearanceCase& c = GetParam();
    const ChatExtent extent = DesktopChatFigureClearance::nookExtent(388, c.nookHeight);
    const QPointF place =
        DesktopChatFigureClearance::composerPosition(c.docked, extent, c.figure, c.stage, composerHalfWidth);
    EXPECT_EQ(place, c.expected);
    EXPECT_EQ(DesktopChatFigureClearance::covers(place, extent, c.figure), !c.clears);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ChatFigureClearance,
    ::testing::Values(ClearanceCase{"onTheFloorInTheMiddleItStaysDocked",
                                    {1440, 900},
                                    {1230, 850},
                                    388,
                                    {600, 600, 200, 300},
                                    {1230, 850}},
                      ClearanceCase{"onTheFloorNearTheLeftEdgeItStaysDocked",
                                    {1440, 900},
                                    {1230, 850},
                                    388,
                                    {20, 600, 200, 300},
                                    {1230, 850}},
                      // Right of the figure is no room: the chat stands left of it, the gap between.
                      ClearanceCase{"onTheFloorNearTheRightEdgeItGoesLeftOfTheFigure",
                                    {1440, 900},
                                    {1230, 850},
                                    388,
                                    {1200, 600, 200, 300},
                                    {1200 - 12 - 194, 850}},
                      // A gap's width from the nook's left edge still counts as covering.
                      ClearanceCase{"justBesideTheNookItMovesToKeepTheGap",
                                    {1440, 900},
                                    {1230, 850},
                                    388,
                                    {830, 600, 200, 300},
                                    {1030 + 12 + 194, 850}},
                      ClearanceCase{"perchedOnAWindowOverTheDockItGoesLeft",
                                    {1440, 900},
                                    {1230, 850},
                                    388,
                                    {1100, 300, 200, 220},
                                    {1100 - 12 - 194, 850}},
                      ClearanceCase{"nearTheTopAboveTheNookItStaysDocked",
                                    {1440, 900},
                                    {1230, 850},
                                    388,
                                    {1150, 20, 200, 220},
                                    {1230, 850}},
                      // A nook the person made tall reaches the figure near the top.
                      ClearanceCase{"aTallNookGoesLeftOfTheFigureNearTheTop",
                                    {1440, 900},
                                    {1230, 850},
                                    800,
                                    {1150, 20, 200, 220},
                                    {1150 - 12 - 194, 850}},
                      // Dragged over the figure, the chat goes to the nearer side with room.
                      ClearanceCase{"draggedOverTheFigureItTakesTheNearerSide",
                                    {1440, 900},
                                    {600, 850},
                                    388,
                                    {450, 600, 200, 300},
                                    {650 + 12 + 194, 850}},
                      ClearanceCase{"draggedNearTheLeftEdgeItTakesTheSideWithRoom",
                                    {1440, 900},
                                    {300, 850},
                                    388,
                                    {150, 600, 200, 300},
                                    {350 + 12 + 194, 850}},
                      // No side clears it on an 800-point stage: the side that covers less of it.
                      ClearanceCase{"aNarrowStageCoversTheLeastItCan",
                                    {800, 900},
                                    {590, 850},
                                    388,
                                    {300, 600, 300, 300},
                                    {196, 850},
                                    false},
                      ClearanceCase{
                          "noFigureLeavesItDocked", {1440, 900}, {1230, 850}, 388, {}, {1230, 850}}),
    [](const auto& info) { return std::string(info.param.name); });

// The shift is decided as the chat opens and kept while the figure walks past or the person drags
// the chat; it changes once the figure has come to rest under the chat, and goes as it closes.
TEST(ChatFigureClearanceShift, DecidedAsTheChatOpensKeptWhileThingsMoveRedecidedAtRest)
{
    using DesktopChatFigureClearance::nextShift;
    const QSizeF stage(1440, 900);
    const QPointF docked(1230, 850);
    const ChatExtent extent = DesktopChatFigureClearance::nookExtent(388, 388);
    const QRectF atTheRightEdge(1200, 600, 200, 300);
    const QRectF furtherLeft(300, 600, 200, 300);
    const double leftOfTheFigure = 1200 - 12 - 194 - 1230;

    EXPECT_EQ(nextShift(std::nullopt, false, false, docked, extent, atTheRightEdge, stage, composerHalfWidth),
              std::nullopt);
    EXPECT_EQ(nextShift(std::nullopt, true, false, docked, extent, atTheRightEdge, stage, composerHalfWidth),
              leftOfTheFigure);
    // Walking from the edge leftwards, under the chat's shifted place: the chat stays.
    const QRectF underTheShiftedChat(900, 600, 200, 300);
    EXPECT_EQ(
        nextShift(leftOfTheFigure, true, true, docked, extent, underTheShiftedChat, stage, composerHalfWidth),
        leftOfTheFigure);
    // Come to rest there: the chat moves off it, to the side with room (the dock's side has none).
    EXPECT_EQ(nextShift(leftOfTheFigure, true, false, docked, extent, underTheShiftedChat, stage,
                        composerHalfWidth),
              900 - 12 - 194 - 1230);
    // At rest clear of the shifted chat, the chat stays where it is rather than hop back.
    EXPECT_EQ(nextShift(leftOfTheFigure, true, false, docked, extent, furtherLeft, stage, composerHalfWidth),
              leftOfTheFigure);
    EXPECT_EQ(nextShift(leftOfTheFigure, false, false, docked, extent, furtherLeft, stage, composerHalfWidth),
              std::nullopt);
    // The shifted place stays inside the stage as the dock keeps it.
    EXPECT_EQ(DesktopChatFigureClearance::shifted(docked, 400, stage, composerHalfWidth),
              QPointF(1440 - 12 - 184, 850));
}

} // namespace
} // namespace plumora
