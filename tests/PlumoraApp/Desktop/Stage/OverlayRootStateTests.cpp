#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plumora {
namespace {

OverlayLayerSlots::RootFacts visibleOnDesktop()
{
    OverlayLayerSlots::RootFacts facts;
    facts.overlayShouldBeVisible = true;
    facts.giftDeliveryPresented = true;
    return facts;
}

class OverlayRootStateTest : public ::testing::Test
{
protected:
    OverlayRootStateTest() { state.setFacts(visibleOnDesktop()); }
    OverlayRootState state;
};

TEST_F(OverlayRootStateTest, ScreensaverUnmountsTheDeliveriesUntilItEnds)
{
    QSignalSpy screensaver(&state, &OverlayRootState::screensaverSystemActiveChanged);
    QSignalSpy rows(&state, &OverlayRootState::mountedSlotsChanged);
    ASSERT_TRUE(state.mountedSlots().contains(QStringLiteral("friendGiftDelivery")));

    state.setScreensaverSystemActive(true);
    EXPECT_EQ(screensaver.count(), 1);
    EXPECT_FALSE(state.companionOverlaySurfacesMountable());
    EXPECT_FALSE(state.mountedSlots().contains(QStringLiteral("friendGiftDelivery")));
    EXPECT_EQ(rows.count(), 1);

    state.setScreensaverSystemActive(true);
    EXPECT_EQ(screensaver.count(), 1) << "an equal value is stored silently";
    EXPECT_EQ(rows.count(), 1);

    state.setScreensaverSystemActive(false);
    EXPECT_EQ(screensaver.count(), 2);
    EXPECT_TRUE(state.mountedSlots().contains(QStringLiteral("friendGiftDelivery")));
}

TEST_F(OverlayRootStateTest, ScreensaverIsReadableFromQmlAsANotifyingProperty)
{
    QSignalSpy spy(&state, SIGNAL(screensaverSystemActiveChanged()));
    ASSERT_TRUE(state.setProperty("screensaverSystemActive", true));
    EXPECT_TRUE(state.property("screensaverSystemActive").toBool());
    EXPECT_EQ(spy.count(), 1);
}

TEST(OverlayRootStateRows, MountedSlotsFollowTheTableInDrawingOrder)
{
    OverlayRootState state;
    EXPECT_TRUE(state.mountedSlots().isEmpty()) << "a hidden overlay mounts no surface";

    OverlayLayerSlots::RootFacts facts = visibleOnDesktop();
    facts.activationBannerPresent = true;
    facts.jobChasePresent = true;
    state.setFacts(facts);
    EXPECT_EQ(state.mountedSlots(),
              (QStringList{"desktopStage", "doruJobChase", "friendGiftDelivery", "activationBanner"}));
    const QVariantMap chase = OverlayRootState::slotTable().at(1).toMap();
    EXPECT_EQ(chase.value("slot").toString(), "doruJobChase");
    EXPECT_EQ(chase.value("z").toDouble(), 7);
    EXPECT_EQ(chase.value("hits").toString(), "off");
    EXPECT_EQ(chase.value("owner").toString(), "gag events");
}

} // namespace
} // namespace plumora

namespace plumora {
namespace {

// The spring the rows change under, by what changed: the banner's and the selector's own
// springs, none for anything else; a banner wins over the selector in one change.
struct RowSpringCase
{
    const char* name;
    std::function<void(OverlayLayerSlots::RootFacts&)> edit;
    std::optional<OverlayRootState::RowSpring> spring;
};

class RowSprings : public ::testing::TestWithParam<RowSpringCase>
{
};

TEST_P(RowSprings, TheChangeThatMovedTheRowsNamesTheirSpring)
{
    OverlayRootState state;
    state.setFacts(visibleOnDesktop());
    QSignalSpy rows(&state, &OverlayRootState::mountedSlotsChanged);
    OverlayLayerSlots::RootFacts facts = state.facts();
    GetParam().edit(facts);
    state.setFacts(facts);
    ASSERT_EQ(rows.count(), 1) << "the case must move a row";
    EXPECT_EQ(state.changeSpring(), GetParam().spring);
    EXPECT_EQ(state.changeAnimates(), GetParam().spring.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowSprings,
    ::testing::Values(
        RowSpringCase{"bannerArrives", [](auto& f) { f.activationBannerPresent = true; },
                      OverlayRootState::bannerSpring},
        RowSpringCase{"selectorOpens", [](auto& f) { f.selectorPresented = true; },
                      OverlayRootState::selectorSpring},
        RowSpringCase{"bannerAndSelectorTogether",
                      [](auto& f) {
                          f.activationBannerPresent = true;
                          f.selectorPresented = true;
                      },
                      OverlayRootState::bannerSpring},
        RowSpringCase{"overlayHidden", [](auto& f) { f.overlayShouldBeVisible = false; }, std::nullopt},
        RowSpringCase{"screensaverStarts", [](auto& f) { f.screensaverSystemActive = true; }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
