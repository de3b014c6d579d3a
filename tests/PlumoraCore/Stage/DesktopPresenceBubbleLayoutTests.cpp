#include "PlumoraCore/Stage/DesktopPresenceBubbleLayout.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using Side = DesktopPresenceBubbleLayout::AttachmentSide;
using ControlSide = DesktopCompanionControlPositions::Side;

// Every text is one line of 10 points per character and 16 points high.
BubbleSizingPolicy presenceSizing()
{
    return BubbleSizingPolicy(BubbleSizingConstants::desktop(), [](const QString& text, double) {
        return BubbleTextMeasure{text.size() * 10.0, 1, 16};
    });
}

DesktopPresenceBubblePlacement::Request presenceRequest(QPointF head)
{
    DesktopPresenceBubblePlacement::Request r;
    r.stageSize = QSizeF(1000, 800);
    r.avatarSize = QSizeF(168, 188);
    r.headAnchor = head;
    r.layoutText = QStringLiteral("hello there friend");
    r.shownText = r.layoutText;
    r.maximumWidth = 236;
    return r;
}

TEST(PresenceBubblePlacement, AboveTheHeadLeaningAwayFromTheControls)
{
    const BubbleSizingPolicy sizing = presenceSizing();
    auto r = presenceRequest(QPointF(300, 400));
    const DesktopPresenceBubbleLayout right = DesktopPresenceBubblePlacement::positionedLayout(r, sizing);
    // 180 + 40 wide, 40 high; lean 13.2; its bottom edge a gap of 6 above the head.
    EXPECT_EQ(right.maxWidth, 220);
    EXPECT_DOUBLE_EQ(right.center.x(), 300 - 13.2);
    EXPECT_DOUBLE_EQ(right.center.y(), 400 - 6 - 20);
    EXPECT_EQ(right.attachmentSide, Side::trailing);
    EXPECT_DOUBLE_EQ(right.trailHeadAnchorX, 110 + 13.2);
    r.buttonSide = ControlSide::leftOfCompanion;
    const DesktopPresenceBubbleLayout left = DesktopPresenceBubblePlacement::positionedLayout(r, sizing);
    EXPECT_DOUBLE_EQ(left.center.x(), 300 + 13.2);
    EXPECT_EQ(left.attachmentSide, Side::leading);
    EXPECT_EQ(left.scaleAnchor(), QPointF(1, 1));
}

// Whatever the bubble's height, it stands clear of the head: its bottom edge keeps the gap above
// the head anchor, where the head's top is drawn.
TEST(PresenceBubblePlacement, ItsBottomEdgeStaysAGapAboveTheHeadWhateverItsHeight)
{
    for (const int lines : {1, 2, 4}) {
        const BubbleSizingPolicy sizing(BubbleSizingConstants::desktop(),
                                        [lines](const QString& text, double) {
                                            return BubbleTextMeasure{text.size() * 10.0, lines, 16};
                                        });
        const auto r = presenceRequest(QPointF(500, 400));
        const double height = sizing.estimatedBubbleHeight(r.layoutText, 220);
        const DesktopPresenceBubbleLayout positioned =
            DesktopPresenceBubblePlacement::positionedLayout(r, sizing);
        EXPECT_DOUBLE_EQ(positioned.center.y() + height / 2, 400 - 6) << lines << " lines";
        const DesktopPresenceBubbleLayout staged = DesktopPresenceBubblePlacement::stageLayout(
            r.stageSize, r.avatarSize, r.headAnchor, std::nullopt, r.layoutText, false, sizing);
        EXPECT_DOUBLE_EQ(staged.center.y() + height / 2, 400 - 6) << lines << " lines";
    }
}

TEST(PresenceBubblePlacement, NearTheTopItGoesBesideTheCompanionAwayFromTheNearEdge)
{
    const BubbleSizingPolicy sizing = presenceSizing();
    const DesktopPresenceBubbleLayout rightHalf =
        DesktopPresenceBubblePlacement::positionedLayout(presenceRequest(QPointF(700, 30)), sizing);
    EXPECT_EQ(rightHalf.attachmentSide, Side::trailing);
    EXPECT_DOUBLE_EQ(rightHalf.center.x(), 700 - (57.12 + 110));
    EXPECT_DOUBLE_EQ(rightHalf.center.y(), 34); // raised to half its height plus 14
    const DesktopPresenceBubbleLayout leftHalf =
        DesktopPresenceBubblePlacement::positionedLayout(presenceRequest(QPointF(200, 30)), sizing);
    EXPECT_EQ(leftHalf.attachmentSide, Side::leading);
    EXPECT_EQ(leftHalf.scaleAnchorOverride, std::nullopt);
}

TEST(PresenceBubblePlacement, AnAvoidedLineKeepsItAboveTheRadialMenu)
{
    auto r = presenceRequest(QPointF(500, 400));
    r.avoidBottomY = 300;
    const DesktopPresenceBubbleLayout layout =
        DesktopPresenceBubblePlacement::positionedLayout(r, presenceSizing());
    EXPECT_DOUBLE_EQ(layout.center.y(), 300 - 20 - 12);
    r.avoidBottomY = 10;
    EXPECT_DOUBLE_EQ(DesktopPresenceBubblePlacement::positionedLayout(r, presenceSizing()).center.y(), 34);
}

TEST(PresenceBubblePlacement, BesideTheLeftUnlessThereIsNoRoom)
{
    auto r = presenceRequest(QPointF(600, 400));
    r.placesBesideCompanionLeft = true;
    EXPECT_EQ(DesktopPresenceBubblePlacement::positionedLayout(r, presenceSizing()).attachmentSide,
              Side::trailing);
    r.headAnchor = QPointF(250, 400);
    EXPECT_EQ(DesktopPresenceBubblePlacement::positionedLayout(r, presenceSizing()).attachmentSide,
              Side::leading);
}

TEST(PresenceBubblePlacement, TheTrumpetAnchorScalesFromTheBottomTrailingCorner)
{
    auto r = presenceRequest(QPointF(100, 100));
    r.cornerAnchor = QPointF(865, 628);
    r.buttonSide = ControlSide::leftOfCompanion;
    const DesktopPresenceBubbleLayout layout =
        DesktopPresenceBubblePlacement::positionedLayout(r, presenceSizing());
    EXPECT_EQ(layout.scaleAnchor(), QPointF(1, 1));
    EXPECT_EQ(layout.attachmentSide, Side::trailing);
    EXPECT_DOUBLE_EQ(layout.center.x(), 865 - 13.2 - 110);
    EXPECT_DOUBLE_EQ(layout.center.y(), 628 - 6 - 20);
}

TEST(PresenceBubblePlacement, ANarrowStageLetsTheUpperBoundWin)
{
    auto r = presenceRequest(QPointF(50, 400));
    r.stageSize = QSizeF(200, 800);
    const DesktopPresenceBubbleLayout layout =
        DesktopPresenceBubblePlacement::positionedLayout(r, presenceSizing());
    EXPECT_DOUBLE_EQ(layout.center.x(), 200 - 110 - 14);
}

TEST(PresenceBubblePlacement, TheTrailStaysInsideANarrowBubble)
{
    const BubbleSizingPolicy sizing(BubbleSizingConstants::desktop(), [](const QString&, double) {
        return BubbleTextMeasure{1, 1, 16};
    });
    auto r = presenceRequest(QPointF(500, 400));
    r.maximumWidth = 50;
    EXPECT_DOUBLE_EQ(DesktopPresenceBubblePlacement::positionedLayout(r, sizing).trailHeadAnchorX, 50 - 26);
}

TEST(StagePresenceBubble, LeansTowardTheNearerEdgeAndWidensDuringTheOnboarding)
{
    EXPECT_EQ(DesktopPresenceBubblePlacement::stageMaximumWidth(300, false), 236);
    EXPECT_EQ(DesktopPresenceBubblePlacement::stageMaximumWidth(300, true), 272);
    const BubbleSizingPolicy sizing = presenceSizing();
    const DesktopPresenceBubbleLayout centre =
        DesktopPresenceBubblePlacement::stageLayout(QSizeF(1000, 800), QSizeF(168, 188), QPointF(500, 400),
                                                    std::nullopt, QStringLiteral("hi"), false, sizing);
    EXPECT_EQ(centre.attachmentSide, Side::leading);
    EXPECT_GT(centre.center.x(), 500);
    const DesktopPresenceBubbleLayout nearTop =
        DesktopPresenceBubblePlacement::stageLayout(QSizeF(1000, 800), QSizeF(168, 188), QPointF(200, 20),
                                                    std::nullopt, QStringLiteral("hi"), false, sizing);
    EXPECT_EQ(nearTop.attachmentSide, Side::leading);
    EXPECT_GT(nearTop.center.x(), 200);
}

} // namespace
} // namespace plumora
