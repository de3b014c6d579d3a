#include "PlumoraApp/Social/Gifts/FriendGiftCourierTuning.h"
#include "PlumoraCore/Stage/CourierFigurePlacement.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QSizeF kStage(1440, 900);
const QSizeF kAvatar(168, 168);
const std::optional<QString> kPack = QStringLiteral("tansy");

QRectF parked(const CourierFigurePlacement::Tuning& tuning, double offset = 0)
{
    const QSizeF courier = CourierFigurePlacement::place(kPack, kAvatar, QSizeF(),
                                                         CourierFigurePlacement::Role::courier, 0, 0, tuning)
                               .figureSize;
    return ParkedCourierFrame::place(kPack, kStage, kAvatar, courier, QPointF(600, 700), 0, offset,
                                     tuning.lineDropAdjustment)
        .frame;
}

TEST(ParkedCourier, TheTuningMovesAndSizesTheParkedFigureOnItsWalkLine)
{
    const QRectF untuned = parked({});
    EXPECT_DOUBLE_EQ(untuned.center().x(), 600 + 84) << "centred over the companion";

    EXPECT_DOUBLE_EQ(parked({.lineDropAdjustment = 10}).center().y(), untuned.center().y() + 10);
    EXPECT_EQ(parked({.lineDropAdjustment = 10}).size(), untuned.size());

    EXPECT_DOUBLE_EQ(parked({}, 10).center().x(), untuned.center().x() + 10);

    const QRectF doubled = parked({.scaleMultiplier = 2});
    EXPECT_EQ(doubled.size(), untuned.size() * 2);
    EXPECT_DOUBLE_EQ(doubled.bottom(), untuned.bottom()) << "the bottom stays on the walk line";
    EXPECT_DOUBLE_EQ(doubled.center().x(), untuned.center().x());
}

TEST(CourierFigurePlacementRoles, TheDeveloperTuningReachesTheCourierAloneAndTheMarginOnlyAScaledFigure)
{
    using Role = CourierFigurePlacement::Role;
    const CourierFigurePlacement::Tuning tuning{.lineDropAdjustment = 10, .scaleMultiplier = 1.4};
    const auto at = [&](Role role, const CourierFigurePlacement::Tuning& t, double margin = 0) {
        return CourierFigurePlacement::place(kPack, kAvatar, QSizeF(1000, 1000), role, margin, 0, t);
    };
    EXPECT_EQ(at(Role::courier, tuning).figureSize, kAvatar * 1.4);
    EXPECT_DOUBLE_EQ(at(Role::courier, tuning).shadowSize.width(), 168.0 / 168 * 118 * 1.4);
    EXPECT_EQ(at(Role::stationaryDock, tuning).figureSize, kAvatar);
    EXPECT_DOUBLE_EQ(at(Role::stationaryDock, tuning).figureOriginY,
                     at(Role::stationaryDock, {}).figureOriginY + 10);
    EXPECT_DOUBLE_EQ(at(Role::receiver, tuning).figureOriginY, at(Role::receiver, {}).figureOriginY)
        << "the receiver stands on its own floor";
    EXPECT_DOUBLE_EQ(at(Role::dockUndersidePeek, {}).figureOriginY,
                     at(Role::stationaryDock, {}).figureOriginY + 0.22 * 168);
    EXPECT_DOUBLE_EQ(at(Role::courier, {.scaleMultiplier = 1.2}, 20).figureOriginY,
                     at(Role::courier, {.scaleMultiplier = 1.2}, 0).figureOriginY + 4);
    EXPECT_DOUBLE_EQ(at(Role::courier, {}, 20).figureOriginY, at(Role::courier, {}, 0).figureOriginY);
    EXPECT_DOUBLE_EQ(at(Role::receiver, {}).shadowCenterY, 1000 - 7.04);
    EXPECT_DOUBLE_EQ(at(Role::courier, {}).dockLineY, 1000);
    EXPECT_EQ(CourierFigurePlacement::place(kPack, kAvatar, QSizeF(), Role::courier, 0, 0, {}).figureSize,
              kAvatar)
        << "a zero stage still sizes the figure";
}

} // namespace
} // namespace plumora::testing
