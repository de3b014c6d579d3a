// The incoming emoji's five stages at chosen instants: where the figure, the badge, the burst
// and the card stand, and each stage's end state with reduce motion.

#include "PlumoraApp/Social/Emoji/FriendEmojiReceiveStages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::testing {
namespace {

namespace Stages = FriendEmojiReceiveStages;
using ReceivePhase = PlumoraFriendEmojiReceivePhase;

const QSizeF kEmojiStage(1200, 800);

CourierFigurePlacement placementOf(std::optional<QString> pack, QSizeF figure, double originY,
                                   double dockLine = 800)
{
    CourierFigurePlacement p;
    p.packID = std::move(pack);
    p.figureSize = figure;
    p.figureOriginY = originY;
    p.shadowSize = QSizeF(80, 22);
    p.shadowCenterY = 790;
    p.dockLineY = dockLine;
    return p;
}

Stages::Timing timingAt(ReceivePhase phase, double elapsed, double duration, bool reduceMotion = false)
{
    return {.phase = phase,
            .elapsed = elapsed,
            .phaseDuration = duration,
            .presentationDuration = duration,
            .reduceMotion = reduceMotion};
}

TEST(EmojiCourierStage, RestsFortyPointsInOnANarrowStageAndWalksAcrossLinearly)
{
    const auto placement = placementOf(QStringLiteral("mochi"), {150, 150}, 600);
    EXPECT_DOUBLE_EQ(Stages::courierRestX(200, 150), 40);
    EXPECT_DOUBLE_EQ(Stages::courierRestX(1200, 150), 600 - 0.62 * 150);
    EXPECT_DOUBLE_EQ(Stages::courierRestX(203, 100), 40) << "narrower than 80 + 1.24 × fw";
    EXPECT_DOUBLE_EQ(Stages::courierRestX(300, 100), 88);

    const double rest = Stages::courierRestX(1200, 150);
    struct Row
    {
        const char* name;
        Stages::Timing timing;
        double x;
    };
    const Row rows[] = {
        {"offTheLeftEdgeAtTheStart", timingAt(ReceivePhase::arriving, 0, 2), -0.8 * 150},
        {"halfWayIn", timingAt(ReceivePhase::arriving, 1, 2), -0.8 * 150 + (rest + 0.8 * 150) / 2},
        {"standingWhilePresenting", timingAt(ReceivePhase::presenting, 0.7, 1.8), rest},
        {"offTheRightEdgeAtTheEnd", timingAt(ReceivePhase::departing, 2, 2), 1200 + 0.52 * 150},
        {"aFrameBeforeThePhaseStartsCountsAsItsStart", timingAt(ReceivePhase::arriving, -1, 2), -0.8 * 150},
        {"aPhaseOfNoDurationJumpsToItsEnd", timingAt(ReceivePhase::departing, 0.02, 0), 1200 + 0.52 * 150},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(Stages::screenEdgeCourier(kEmojiStage, placement, row.timing).figureOrigin.x(), row.x,
                    1e-9)
            << row.name;
}

TEST(EmojiCourierStage, ThePiecesOfEachPhase)
{
    const auto placement = placementOf(QStringLiteral("mochi"), {150, 150}, 600);
    const auto in = Stages::screenEdgeCourier(kEmojiStage, placement, timingAt(ReceivePhase::arriving, 1, 2));
    EXPECT_TRUE(in.shadowShown);
    EXPECT_TRUE(in.badgeShown);
    EXPECT_FALSE(in.burstAndCardShown);
    EXPECT_EQ(in.badgeOrigin, QPointF(in.figureOrigin.x() + 0.56 * 150, 614));
    EXPECT_DOUBLE_EQ(in.shadowCenter.x(), in.figureOrigin.x() + 75);

    const auto presenting =
        Stages::screenEdgeCourier(kEmojiStage, placement, timingAt(ReceivePhase::presenting, 0.9, 1.8));
    EXPECT_FALSE(presenting.shadowShown);
    EXPECT_FALSE(presenting.badgeShown);
    EXPECT_TRUE(presenting.burstAndCardShown);
    EXPECT_DOUBLE_EQ(presenting.cardOpacity, 1);
    EXPECT_DOUBLE_EQ(presenting.burstOpacity, 0.94);
    EXPECT_NEAR(presenting.burstScale, 1.06, 1e-12) << "the pulse peaks at half the phase";
    EXPECT_DOUBLE_EQ(presenting.burstY, 574);
    EXPECT_DOUBLE_EQ(presenting.cardTop, 574 - 92);

    const auto out =
        Stages::screenEdgeCourier(kEmojiStage, placement, timingAt(ReceivePhase::departing, 0.4, 2));
    EXPECT_TRUE(out.shadowShown);
    EXPECT_NEAR(out.cardOpacity, 1 - 1.35 * 0.2, 1e-12);
    EXPECT_NEAR(out.burstOpacity, 0.84 - 1.2 * 0.2, 1e-12);
}

TEST(EmojiCourierStage, TheBurstClampsAtSeventyAndTheCardAtTwentySix)
{
    for (const double top : {20.0, 60.0, 96.0}) {
        const auto c = Stages::screenEdgeCourier(kEmojiStage, placementOf(std::nullopt, {150, 150}, top),
                                                 timingAt(ReceivePhase::presenting, 0, 1));
        EXPECT_DOUBLE_EQ(c.burstY, 70) << top;
        EXPECT_DOUBLE_EQ(c.cardTop, 26) << top;
    }
    const auto lower = Stages::screenEdgeCourier(kEmojiStage, placementOf(std::nullopt, {150, 150}, 140),
                                                 timingAt(ReceivePhase::presenting, 0, 1));
    EXPECT_DOUBLE_EQ(lower.burstY, 114);
    EXPECT_DOUBLE_EQ(lower.cardTop, 26) << "the card stays while the burst is above 118";
}

TEST(EmojiCourierStage, DoruStandsElevenPointsFurtherLeftWithItsShadowAndBadge)
{
    const auto plain =
        Stages::screenEdgeCourier(kEmojiStage, placementOf(QStringLiteral("mochi"), {150, 150}, 600),
                                  timingAt(ReceivePhase::arriving, 1, 2));
    const auto doru =
        Stages::screenEdgeCourier(kEmojiStage, placementOf(QStringLiteral("doru"), {150, 150}, 600),
                                  timingAt(ReceivePhase::arriving, 1, 2));
    EXPECT_DOUBLE_EQ(doru.figureOrigin.x() - plain.figureOrigin.x(), -11);
    EXPECT_DOUBLE_EQ(doru.shadowCenter.x() - plain.shadowCenter.x(), -11);
    EXPECT_DOUBLE_EQ(doru.badgeOrigin.x() - plain.badgeOrigin.x(), -11);
}

TEST(EmojiCardOpacity, FadesInOverTheFirstPartAndOutOverTheLast)
{
    struct Row
    {
        double q;
        double opacity;
    };
    for (const Row row :
         {Row{0, 0}, Row{0.2, 0.48}, Row{1 / 2.4, 1}, Row{0.85, 1}, Row{0.925, 0.5}, Row{1, 0}, Row{1.2, 0}})
        EXPECT_NEAR(Stages::presentationCardOpacity(timingAt(ReceivePhase::presenting, row.q * 2.5, 2.5)),
                    row.opacity, 1e-9)
            << row.q;
    EXPECT_DOUBLE_EQ(Stages::presentationCardOpacity(timingAt(ReceivePhase::presenting, 0.02, 0)), 0)
        << "a presentation of no duration counts as 0.01 s";
}

TEST(EmojiNotchStage, HangsSeventyTwoPointsAboveTheTopWithTheBadgeOnTheEdge)
{
    const auto n = Stages::stationaryNotch(kEmojiStage, {160, 140});
    EXPECT_EQ(n.figureOrigin, QPointF(600 - 80, -72));
    EXPECT_EQ(n.badgeOrigin, QPointF(600 + 0.18 * 160, 0));
}

TEST(EmojiDockStage, StandsCentredWithTheCardAbove)
{
    const auto d = Stages::stationaryDock(kEmojiStage, placementOf(QStringLiteral("vavad"), {150, 150}, 640),
                                          timingAt(ReceivePhase::presenting, 1.5, 2.5));
    EXPECT_EQ(d.figureOrigin, QPointF(525, 640));
    EXPECT_DOUBLE_EQ(d.cardTop, 576);
    EXPECT_DOUBLE_EQ(d.cardOpacity, 1);
}

TEST(EmojiEdgePeekStage, SlidesInWithOvershootHoldsTiltedAndSlidesBack)
{
    const auto placement = placementOf(QStringLiteral("mochi"), {150, 150}, 600);
    const Stages::SceneMetrics metrics{.footMargin = 0, .footAxisOffset = 10, .mirroredLeadingMargin = 20};
    const QSizeF companion(150, 150);
    const double rest = 1200 - 34 - 75 - 10;
    const double hidden = 1200 - 20;
    const auto entry = Stages::screenEdgePeek(kEmojiStage, companion, placement, metrics,
                                              timingAt(ReceivePhase::presenting, 0.58 * 0.42, 2.78));
    EXPECT_NEAR((entry.figureOrigin.x() - hidden) / (rest - hidden), 1.10, 1e-4) << "10 % past its rest";
    EXPECT_NEAR(entry.tilt, -7.7, 1e-3);

    const auto hold = Stages::screenEdgePeek(kEmojiStage, companion, placement, metrics,
                                             timingAt(ReceivePhase::presenting, 1, 2.78));
    EXPECT_DOUBLE_EQ(hold.figureOrigin.x(), rest);
    EXPECT_DOUBLE_EQ(hold.tilt, -7);
    EXPECT_DOUBLE_EQ(hold.figureOrigin.y(), 800 - 150 - 24);
    EXPECT_DOUBLE_EQ(hold.rotationAnchor.x(), 0.5 + 10.0 / 150);
    EXPECT_DOUBLE_EQ(hold.rotationAnchor.y(), 1);
    EXPECT_DOUBLE_EQ(hold.cardTop, 800 - 150 - 24 - 8);

    const auto gone = Stages::screenEdgePeek(kEmojiStage, companion, placement, metrics,
                                             timingAt(ReceivePhase::presenting, 2.78, 2.78));
    EXPECT_DOUBLE_EQ(gone.figureOrigin.x(), hidden);
    EXPECT_NEAR(gone.tilt, 0, 1e-9);

    const auto start = Stages::screenEdgePeek(kEmojiStage, companion, placement, metrics,
                                              timingAt(ReceivePhase::presenting, 0, 2.78));
    EXPECT_DOUBLE_EQ(start.figureOrigin.x(), hidden);
}

TEST(EmojiEdgePeekStage, AShortStagePutsTheFigureAtTheTopAndDoruIsNotMoved)
{
    const auto placement = placementOf(QStringLiteral("doru"), {150, 150}, 600);
    const auto plain = placementOf(QStringLiteral("mochi"), {150, 150}, 600);
    const auto doru = Stages::screenEdgePeek({1200, 100}, {150, 150}, placement, {},
                                             timingAt(ReceivePhase::presenting, 1, 2.78));
    const auto other = Stages::screenEdgePeek({1200, 100}, {150, 150}, plain, {},
                                              timingAt(ReceivePhase::presenting, 1, 2.78));
    EXPECT_DOUBLE_EQ(doru.figureOrigin.y(), 0);
    EXPECT_DOUBLE_EQ(doru.figureOrigin.x(), other.figureOrigin.x());
}

TEST(EmojiDockPeekStage, RisesFromTheDockLineDropsTheEmojiFortySixAboveItAndSinks)
{
    const auto placement = placementOf(QStringLiteral("tibbo"), {150, 150}, 683, 800);
    const auto first =
        Stages::dockUndersidePeek(kEmojiStage, placement, timingAt(ReceivePhase::presenting, 0, 2.78));
    EXPECT_DOUBLE_EQ(first.figureOrigin.y(), 800) << "nothing shows above the Dock at the first frame";
    EXPECT_DOUBLE_EQ(first.badgeOpacity, 0);
    EXPECT_DOUBLE_EQ(first.clipBottom, 800);

    const auto landed =
        Stages::dockUndersidePeek(kEmojiStage, placement, timingAt(ReceivePhase::presenting, 1.0, 2.78));
    EXPECT_DOUBLE_EQ(landed.figureOrigin.y(), 683);
    EXPECT_DOUBLE_EQ(landed.badgeOrigin.y(), 800 - 46);
    EXPECT_DOUBLE_EQ(landed.badgeOpacity, 1);
    EXPECT_DOUBLE_EQ(landed.cardTop, 800 - 132);

    const auto falling =
        Stages::dockPeekEmojiDrop(timingAt(ReceivePhase::presenting, 0.42 + 0.25, 2.78), placement, 683);
    const double y0 = 683 + 0.24 * 150;
    EXPECT_NEAR(falling.y, y0 + (754 - y0) * 0.25, 1e-9) << "a quadratic fall";
    EXPECT_NEAR(falling.opacity, 1, 1e-9);

    const auto end =
        Stages::dockUndersidePeek(kEmojiStage, placement, timingAt(ReceivePhase::presenting, 2.78, 2.78));
    EXPECT_DOUBLE_EQ(end.figureOrigin.y(), 800);
    EXPECT_NEAR(end.badgeOpacity, 0, 1e-9);
}

TEST(EmojiDockPeekStage, DoruAndItsBadgeSitElevenPointsFurtherLeft)
{
    const auto doru =
        Stages::dockUndersidePeek(kEmojiStage, placementOf(QStringLiteral("doru"), {150, 150}, 683),
                                  timingAt(ReceivePhase::presenting, 1, 2.78));
    const auto other =
        Stages::dockUndersidePeek(kEmojiStage, placementOf(QStringLiteral("tibbo"), {150, 150}, 683),
                                  timingAt(ReceivePhase::presenting, 1, 2.78));
    EXPECT_DOUBLE_EQ(doru.figureOrigin.x() - other.figureOrigin.x(), -11);
    EXPECT_DOUBLE_EQ(doru.badgeOrigin.x() - other.badgeOrigin.x(), -11);
}

TEST(EmojiDockPeekStage, HoldsItsClipStillWhileRising)
{
    const auto rising = timingAt(ReceivePhase::presenting, 0.3, 2.78);
    const auto risen = timingAt(ReceivePhase::presenting, 1.42, 2.78);
    using Style = PlumoraFriendEmojiReceivePresentationStyle;
    EXPECT_DOUBLE_EQ(Stages::figureTimelineSeconds(Style::dockUndersidePeek, 100.3, 100, rising), 100);
    EXPECT_DOUBLE_EQ(Stages::figureTimelineSeconds(Style::dockUndersidePeek, 101.42, 100, risen), 101);
    EXPECT_DOUBLE_EQ(Stages::figureTimelineSeconds(Style::screenEdgePeek, 100.3, 100, rising), 100.3);
}

TEST(EmojiStagesWithReduceMotion, EveryStageShowsItsEndState)
{
    const auto courierPlacement = placementOf(QStringLiteral("mochi"), {150, 150}, 600);
    const auto in = Stages::screenEdgeCourier(kEmojiStage, courierPlacement,
                                              timingAt(ReceivePhase::arriving, 0, 2, true));
    EXPECT_DOUBLE_EQ(in.figureOrigin.x(), Stages::courierRestX(1200, 150));
    const auto out = Stages::screenEdgeCourier(kEmojiStage, courierPlacement,
                                               timingAt(ReceivePhase::departing, 0, 2, true));
    EXPECT_DOUBLE_EQ(out.figureOrigin.x(), 1200 + 0.52 * 150);
    EXPECT_DOUBLE_EQ(out.cardOpacity, 0);
    EXPECT_DOUBLE_EQ(out.burstOpacity, 0);
    EXPECT_DOUBLE_EQ(out.burstScale, 1);

    const auto peek = Stages::screenEdgePeek(kEmojiStage, {150, 150}, courierPlacement, {},
                                             timingAt(ReceivePhase::presenting, 0, 2.78, true));
    EXPECT_DOUBLE_EQ(peek.figureOrigin.x(), 1200 - 34 - 75);
    EXPECT_DOUBLE_EQ(peek.tilt, -7);
    EXPECT_DOUBLE_EQ(peek.cardOpacity, 1);

    const auto dockPeek =
        Stages::dockUndersidePeek(kEmojiStage, placementOf(QStringLiteral("tibbo"), {150, 150}, 683),
                                  timingAt(ReceivePhase::presenting, 0, 2.78, true));
    EXPECT_DOUBLE_EQ(dockPeek.figureOrigin.y(), 683);
    EXPECT_DOUBLE_EQ(dockPeek.badgeOrigin.y(), 754);
    EXPECT_DOUBLE_EQ(dockPeek.badgeOpacity, 1);
    EXPECT_DOUBLE_EQ(dockPeek.cardOpacity, 1);

    const auto dock =
        Stages::stationaryDock(kEmojiStage, placementOf(QStringLiteral("vavad"), {150, 150}, 640),
                               timingAt(ReceivePhase::presenting, 0, 2.5, true));
    EXPECT_DOUBLE_EQ(dock.cardOpacity, 1);
}

} // namespace
} // namespace plumora::testing
