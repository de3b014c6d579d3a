#include "PlumoraApp/Desktop/Stage/OverlayDeliveryPump.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plumora {
namespace {

// Records the friends controller's calls in order.
class RecordingPump : public OverlayDeliveryPump
{
public:
    void resumePendingFriendGiftDeliveryIfPossible() override { calls.emplace_back("gift"); }
    void beginNextFriendEmojiSendMotionIfPossible() override { calls.emplace_back("send"); }
    void cancelActiveFriendEmojiReceiveDeliveryForLateBlockerIfNeeded() override
    {
        calls.emplace_back("cancel");
    }
    void beginNextFriendEmojiReceiveDeliveryIfPossible() override { calls.emplace_back("receive"); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;
const Calls kRelease{"gift", "send", "cancel", "receive"};
const Calls kReceiveOnly{"cancel", "receive"};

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
    OverlayRootStateTest()
    {
        state.setFacts(visibleOnDesktop());
        state.setDeliveryPump(&pump);
    }
    RecordingPump pump;
    OverlayRootState state;
};

TEST_F(OverlayRootStateTest, ScreensaverHoldsDeliveriesAndReleasesThemWhenItEnds)
{
    QSignalSpy screensaver(&state, &OverlayRootState::screensaverSystemActiveChanged);
    QSignalSpy rows(&state, &OverlayRootState::mountedSlotsChanged);
    ASSERT_TRUE(state.mountedSlots().contains(QStringLiteral("friendGiftDelivery")));

    state.setScreensaverSystemActive(true);
    EXPECT_EQ(screensaver.count(), 1);
    EXPECT_FALSE(state.companionOverlaySurfacesMountable());
    EXPECT_FALSE(state.mountedSlots().contains(QStringLiteral("friendGiftDelivery")));
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(pump.calls, kReceiveOnly) << "starting the screensaver releases nothing";

    pump.calls.clear();
    state.setScreensaverSystemActive(true);
    EXPECT_EQ(screensaver.count(), 1) << "an equal value is stored silently";
    EXPECT_TRUE(pump.calls.empty());

    state.setScreensaverSystemActive(false);
    EXPECT_EQ(screensaver.count(), 2);
    EXPECT_EQ(pump.calls, kRelease);
    EXPECT_TRUE(state.mountedSlots().contains(QStringLiteral("friendGiftDelivery")));
}

TEST_F(OverlayRootStateTest, ScreensaverIsReadableFromQmlAsANotifyingProperty)
{
    QSignalSpy spy(&state, SIGNAL(screensaverSystemActiveChanged()));
    ASSERT_TRUE(state.setProperty("screensaverSystemActive", true));
    EXPECT_TRUE(state.property("screensaverSystemActive").toBool());
    EXPECT_EQ(spy.count(), 1);
}

// Which hold-backs release the gift and the send, and which run only the pumps they name.
TEST_F(OverlayRootStateTest, EachHoldBackReleasesWhatItHeld)
{
    using Facts = OverlayLayerSlots::RootFacts;
    struct Case
    {
        const char* name;
        void (*hold)(Facts&);
        void (*release)(Facts&);
        Calls onRelease;
    };
    const std::vector<Case> cases{
        {"camera capture", [](Facts& f) { f.cameraCapturePresented = true; },
         [](Facts& f) { f.cameraCapturePresented = false; }, kRelease},
        {"camera review", [](Facts& f) { f.cameraReviewPresent = true; },
         [](Facts& f) { f.cameraReviewPresent = false; }, kRelease},
        {"camera recording", [](Facts& f) { f.cameraRecordingPresent = true; },
         [](Facts& f) { f.cameraRecordingPresent = false; }, kRelease},
        {"hidden overlay", [](Facts& f) { f.overlayShouldBeVisible = false; },
         [](Facts& f) { f.overlayShouldBeVisible = true; }, kRelease},
        {"placement transition", [](Facts& f) { f.placementTransitionPresent = true; },
         [](Facts& f) { f.placementTransitionPresent = false; }, kRelease},
        {"selector", [](Facts& f) { f.selectorPresented = true; },
         [](Facts& f) { f.selectorPresented = false; }, Calls{"send", "cancel", "receive"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Facts facts = visibleOnDesktop();
        c.hold(facts);
        state.setFacts(facts);
        pump.calls.clear();
        c.release(facts);
        state.setFacts(facts);
        EXPECT_EQ(pump.calls, c.onRelease);
    }
}

TEST_F(OverlayRootStateTest, ATransitionEndingInTheNotchReleasesNothing)
{
    OverlayLayerSlots::RootFacts facts = visibleOnDesktop();
    facts.placementIsDesktop = false;
    facts.placementTransitionPresent = true;
    state.setFacts(facts);
    pump.calls.clear();
    facts.placementTransitionPresent = false;
    state.setFacts(facts);
    EXPECT_EQ(pump.calls, kReceiveOnly);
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

TEST(OverlayRootStateRows, WithoutAPumpChangesStillPublish)
{
    OverlayRootState state;
    QSignalSpy spy(&state, &OverlayRootState::screensaverSystemActiveChanged);
    state.setScreensaverSystemActive(true);
    state.setScreensaverSystemActive(false);
    EXPECT_EQ(spy.count(), 2);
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
    EXPECT_EQ(state.changeSpringParameters().isEmpty(), !GetParam().spring.has_value());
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
