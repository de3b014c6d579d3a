#include "PlumoraApp/Desktop/Placement/ActivationBannerLayerRow.h"
#include "PlumoraApp/Desktop/Stage/NotchDashboardLayerRow.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/StandInOverlayFeature.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plumora {
namespace {

using testing::StandInOverlayFeature;

OverlayLayerSlots::RootFacts visibleOnDesktop()
{
    OverlayLayerSlots::RootFacts facts;
    facts.overlayShouldBeVisible = true;
    return facts;
}

// A card that needs the companion's surfaces, as a friend's delivery registers it; it is there.
void addSurfaceCard(OverlayLayerRegistry& layers, StandInOverlayFeature& card)
{
    card.setPresent(true);
    layers.add({.place = OverlayLayerPlace::root,
                .name = QStringLiteral("card"),
                .listNumber = QStringLiteral("7"),
                .zIndex = 18,
                .hits = OverlayLayerHits::own,
                .owner = QStringLiteral("friends"),
                .file = QStringLiteral("qrc:/Card.qml"),
                .model = &card,
                .rootCondition = OverlayRootCondition::companionSurfacesMountable},
               card, &StandInOverlayFeature::presentChanged, &StandInOverlayFeature::present);
}

class OverlayRootStateTest : public ::testing::Test
{
protected:
    OverlayRootStateTest()
    {
        addSurfaceCard(layers, card);
        state.setFacts(visibleOnDesktop());
    }
    OverlayLayerRegistry layers;
    StandInOverlayFeature card;
    OverlayRootState state{nullptr, &layers};
};

TEST_F(OverlayRootStateTest, ScreensaverUnmountsTheCompanionSurfacesUntilItEnds)
{
    QSignalSpy screensaver(&state, &OverlayRootState::screensaverSystemActiveChanged);
    QSignalSpy rows(&state, &OverlayRootState::mountedSlotsChanged);
    ASSERT_TRUE(state.mountedSlots().contains(QStringLiteral("card")));

    state.setScreensaverSystemActive(true);
    EXPECT_EQ(screensaver.count(), 1);
    EXPECT_FALSE(state.companionOverlaySurfacesMountable());
    EXPECT_FALSE(state.mountedSlots().contains(QStringLiteral("card")));
    EXPECT_EQ(rows.count(), 1);

    state.setScreensaverSystemActive(true);
    EXPECT_EQ(screensaver.count(), 1) << "an equal value is stored silently";
    EXPECT_EQ(rows.count(), 1);

    state.setScreensaverSystemActive(false);
    EXPECT_EQ(screensaver.count(), 2);
    EXPECT_TRUE(state.mountedSlots().contains(QStringLiteral("card")));
}

TEST_F(OverlayRootStateTest, ScreensaverIsReadableFromQmlAsANotifyingProperty)
{
    QSignalSpy spy(&state, SIGNAL(screensaverSystemActiveChanged()));
    ASSERT_TRUE(state.setProperty("screensaverSystemActive", true));
    EXPECT_TRUE(state.property("screensaverSystemActive").toBool());
    EXPECT_EQ(spy.count(), 1);
}

class OverlayRootStateRows : public ::testing::Test
{
protected:
    OverlayRootStateRows()
    {
        layers.add({.place = OverlayLayerPlace::root,
                    .name = QStringLiteral("pursuer"),
                    .listNumber = QStringLiteral("2"),
                    .zIndex = 7,
                    .hits = OverlayLayerHits::off,
                    .owner = QStringLiteral("gag events"),
                    .file = QStringLiteral("qrc:/Pursuer.qml"),
                    .model = &feature,
                    .rootCondition = OverlayRootCondition::overlayShownOnTheDesktop,
                    .fades = true},
                   feature, &StandInOverlayFeature::presentChanged, &StandInOverlayFeature::present);
        addSurfaceCard(layers, card);
    }

    OverlayLayerRegistry layers;
    StandInOverlayFeature feature;
    StandInOverlayFeature card;
    OverlayRootState state{nullptr, &layers};
};

TEST_F(OverlayRootStateRows, MountedSlotsFollowTheTableInDrawingOrder)
{
    StandInOverlayFeature banner;
    layers.add(ActivationBannerLayerRow::registration(&banner), banner,
               &StandInOverlayFeature::presentChanged, &StandInOverlayFeature::present);
    banner.setPresent(true);
    EXPECT_EQ(state.mountedSlots(), QStringList{"activationBanner"}) << "a hidden overlay mounts no surface";

    state.setFacts(visibleOnDesktop());
    QSignalSpy rows(&state, &OverlayRootState::mountedSlotsChanged);
    feature.setPresent(true);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(state.mountedSlots(), (QStringList{"desktopStage", "pursuer", "card", "activationBanner"}));
    const QVariantMap pursuer = state.slotTable().at(1).toMap();
    EXPECT_EQ(pursuer.value("slot").toString(), "pursuer");
    EXPECT_EQ(pursuer.value("z").toDouble(), 7);
    EXPECT_EQ(pursuer.value("hits").toString(), "off");
    EXPECT_EQ(pursuer.value("owner").toString(), "gag events");
    EXPECT_EQ(pursuer.value("transition").toString(), "opacity");
    EXPECT_EQ(pursuer.value("file").toString(), "qrc:/Pursuer.qml");
    EXPECT_EQ(pursuer.value("model").value<QObject*>(), &feature);
}

TEST_F(OverlayRootStateRows, ARegisteredChildWaitsForItsConditionAsWellAsItsFeature)
{
    feature.setPresent(true);
    OverlayLayerSlots::RootFacts facts = visibleOnDesktop();
    facts.placementIsDesktop = false;
    facts.placementTransitionPresent = true;
    state.setFacts(facts);
    EXPECT_FALSE(state.mountedSlots().contains("pursuer")) << "it needs the companion on the desktop";

    facts.placementIsDesktop = true;
    facts.placementTransitionPresent = false;
    state.setFacts(facts);
    EXPECT_TRUE(state.mountedSlots().contains("pursuer"));
    feature.setPresent(false);
    EXPECT_FALSE(state.mountedSlots().contains("pursuer"));
}

TEST_F(OverlayRootStateRows, AChildThatStaysOnceMountedStaysFromItsFirstPresenceOn)
{
    StandInOverlayFeature dialog;
    layers.add({.place = OverlayLayerPlace::root,
                .name = QStringLiteral("dialog"),
                .listNumber = QStringLiteral("13"),
                .file = QStringLiteral("qrc:/Dialog.qml"),
                .model = &dialog,
                .staysOnceMounted = true},
               dialog, &StandInOverlayFeature::presentChanged, &StandInOverlayFeature::present);
    EXPECT_FALSE(state.mountedSlots().contains("dialog")) << "nothing of it loads before its first use";
    dialog.setPresent(true);
    EXPECT_TRUE(state.mountedSlots().contains("dialog"));
    dialog.setPresent(false);
    EXPECT_TRUE(state.mountedSlots().contains("dialog")) << "it stays for the answer given from within it";
    state.setFacts(visibleOnDesktop());
    EXPECT_TRUE(state.mountedSlots().contains("dialog"));
}

TEST_F(OverlayRootStateRows, TheRenderTimeChildMountedFollowsTheChildrenThatDrawAtTheRenderTime)
{
    StandInOverlayFeature banner;
    layers.add(ActivationBannerLayerRow::registration(&banner), banner,
               &StandInOverlayFeature::presentChanged, &StandInOverlayFeature::present);
    state.setFacts(visibleOnDesktop());
    feature.setPresent(true);
    EXPECT_FALSE(state.renderTimeChildMounted()) << "the pursuer and the card draw on their own clocks";
    banner.setPresent(true);
    EXPECT_TRUE(state.renderTimeChildMounted());
    banner.setPresent(false);
    EXPECT_FALSE(state.renderTimeChildMounted());
}

} // namespace
} // namespace plumora

namespace plumora {
namespace {

// The spring the rows change under, by what changed: none for a change of the facts alone (a
// registered child's own spring is below).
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
    OverlayLayerRegistry layers;
    StandInOverlayFeature card;
    addSurfaceCard(layers, card);
    OverlayRootState state{nullptr, &layers};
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
        RowSpringCase{"overlayHidden", [](auto& f) { f.overlayShouldBeVisible = false; }, std::nullopt},
        RowSpringCase{"screensaverStarts", [](auto& f) { f.screensaverSystemActive = true; }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora

namespace plumora {
namespace {

using testing::StandInOverlayFeature;

constexpr OverlayLayerSpring islandSpring{0.42, 0.86};
constexpr OverlayLayerSpring sheetSpring{0.3, 0.9};

// A child in the notch's place, as the selector island registers it: it takes the keys, the
// root's own notch surface gives way to it, and the rows change under its spring.
class OverlayRootChildInTheNotch : public ::testing::Test
{
protected:
    OverlayRootChildInTheNotch()
    {
        layers.add({.place = OverlayLayerPlace::root,
                    .name = QStringLiteral("island"),
                    .listNumber = QStringLiteral("4"),
                    .zIndex = 16,
                    .hits = OverlayLayerHits::own,
                    .owner = QStringLiteral("islands"),
                    .file = QStringLiteral("qrc:/Island.qml"),
                    .model = &island,
                    .rootCondition = OverlayRootCondition::overlayShown,
                    .takesKeyboard = true,
                    .takesTheNotch = true,
                    .changeSpring = islandSpring},
                   island, &StandInOverlayFeature::presentChanged, &StandInOverlayFeature::present);
        layers.addAlways(NotchDashboardLayerRow::registration(&notch));
        layers.add(ActivationBannerLayerRow::registration(&banner), banner,
                   &StandInOverlayFeature::presentChanged, &StandInOverlayFeature::present);
        state.setFacts(atTheNotch());
    }
    static OverlayLayerSlots::RootFacts atTheNotch()
    {
        OverlayLayerSlots::RootFacts facts = visibleOnDesktop();
        facts.placementIsDesktop = false;
        return facts;
    }
    QVariantMap rowOf(const QString& slot) const
    {
        for (const QVariant& row : state.slotTable())
            if (row.toMap().value(QStringLiteral("slot")) == slot)
                return row.toMap();
        return {};
    }

    OverlayLayerRegistry layers;
    StandInOverlayFeature island;
    StandInOverlayFeature notch;
    StandInOverlayFeature banner;
    OverlayRootState state{nullptr, &layers};
};

TEST_F(OverlayRootChildInTheNotch, TheNotchDashboardGivesWayWhileItIsMounted)
{
    ASSERT_EQ(state.mountedSlots(), QStringList{"notchDashboard"});
    island.setPresent(true);
    EXPECT_EQ(state.mountedSlots(), QStringList{"island"});
    EXPECT_EQ(state.changeSpring(), islandSpring);

    island.setPresent(false);
    EXPECT_EQ(state.mountedSlots(), QStringList{"notchDashboard"});
    EXPECT_EQ(state.changeSpring(), islandSpring) << "it leaves under its spring too";

    island.setPresent(true);
    OverlayLayerSlots::RootFacts hidden = atTheNotch();
    hidden.overlayShouldBeVisible = false;
    hidden.suppressionTrackPresent = true;
    state.setFacts(hidden);
    EXPECT_EQ(state.mountedSlots(), QStringList{"notchDashboard"})
        << "an unmounted child leaves the notch to the dashboard";
}

TEST_F(OverlayRootChildInTheNotch, ItsRowAsksForTheKeysAndTheRootsOwnRowsDoNot)
{
    EXPECT_TRUE(rowOf(QStringLiteral("island")).value(QStringLiteral("takesKeyboard")).toBool());
    EXPECT_FALSE(rowOf(QStringLiteral("notchDashboard")).value(QStringLiteral("takesKeyboard")).toBool());
}

TEST_F(OverlayRootChildInTheNotch, TheBannerWinsOverItsSpringInOneChange)
{
    island.setPresent(true);
    OverlayLayerSlots::RootFacts facts = atTheNotch();
    facts.overlayShouldBeVisible = false;
    state.setFacts(facts);
    ASSERT_FALSE(state.mountedSlots().contains("island"));

    // The banner arrives in the same change of the island's rows.
    QObject::connect(
        &state, &OverlayRootState::factsChanged, &banner, [this] { banner.setPresent(true); },
        Qt::SingleShotConnection);
    facts.overlayShouldBeVisible = true;
    state.setFacts(facts);
    ASSERT_TRUE(banner.present());
    EXPECT_EQ(state.mountedSlots(), (QStringList{"island", "activationBanner"}));
    EXPECT_EQ(state.changeSpring(), ActivationBannerLayerRow::spring);
}

TEST_F(OverlayRootChildInTheNotch, OfSeveralChildrenChangingAtOnceTheTopmostsSpringLeads)
{
    StandInOverlayFeature sheet;
    sheet.setPresent(true);
    layers.add({.place = OverlayLayerPlace::root,
                .name = QStringLiteral("sheet"),
                .listNumber = QStringLiteral("9"),
                .zIndex = 18,
                .file = QStringLiteral("qrc:/Sheet.qml"),
                .model = &sheet,
                .rootCondition = OverlayRootCondition::overlayShown,
                .changeSpring = sheetSpring},
               sheet, &StandInOverlayFeature::presentChanged, &StandInOverlayFeature::present);
    island.setPresent(true);
    OverlayLayerSlots::RootFacts facts = atTheNotch();
    facts.overlayShouldBeVisible = false;
    state.setFacts(facts);
    ASSERT_TRUE(state.mountedSlots().isEmpty());

    facts.overlayShouldBeVisible = true;
    state.setFacts(facts);
    EXPECT_EQ(state.mountedSlots(), (QStringList{"island", "sheet"}));
    EXPECT_EQ(state.changeSpring(), sheetSpring) << "the sheet draws above the island";
}

} // namespace
} // namespace plumora
