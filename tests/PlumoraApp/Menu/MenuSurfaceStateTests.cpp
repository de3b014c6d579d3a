#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using PlumoraMenuSurface::FocusField;
using PlumoraMenuSurface::SettingsAccordionSection;

// Pointer events as the views deliver them: enter or leave, with the control's identifier.
struct HoverEvent
{
    bool enter;
    const char* controlID;
};

struct HoverRow
{
    const char* name;
    std::vector<HoverEvent> events;
    std::optional<QString> expected;
};

class HoverHandOff : public ::testing::TestWithParam<HoverRow>
{
};

TEST_P(HoverHandOff, LeavingClearsOnlyTheControlThatStillHoldsTheHover)
{
    MenuSurfaceState state;
    for (const HoverEvent& event : GetParam().events) {
        if (event.enter)
            state.enterControlHover(QString::fromUtf8(event.controlID));
        else
            state.leaveControlHover(QString::fromUtf8(event.controlID));
    }
    EXPECT_EQ(state.hoveredControlID(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, HoverHandOff,
    ::testing::Values(
        HoverRow{"enterThenLeave", {{true, "toggle-Sounds"}, {false, "toggle-Sounds"}}, std::nullopt},
        HoverRow{"nextEnterArrivesBeforeThePreviousLeave",
                 {{true, "toggle-Sounds"}, {true, "composer-paperplane"}, {false, "toggle-Sounds"}},
                 QStringLiteral("composer-paperplane")},
        HoverRow{"leaveInOrder",
                 {{true, "toggle-Sounds"}, {false, "toggle-Sounds"}, {true, "composer-paperplane"}},
                 QStringLiteral("composer-paperplane")},
        HoverRow{"strayLeaveOfAControlNeverEntered",
                 {{true, "toggle-A"}, {false, "toggle-B"}},
                 QStringLiteral("toggle-A")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HoverHandOff, TabHoverFollowsTheSameRule)
{
    MenuSurfaceState state;
    state.enterTabHover(QStringLiteral("home"));
    state.enterTabHover(QStringLiteral("shop"));
    state.leaveTabHover(QStringLiteral("home"));
    EXPECT_EQ(state.hoveredTab(), PlumoraMenuTab::shop);
    state.enterTabHover(QStringLiteral("nowhere"));
    EXPECT_EQ(state.hoveredTab(), PlumoraMenuTab::shop);
    state.leaveTabHover(QStringLiteral("shop"));
    EXPECT_EQ(state.hoveredTab(), std::nullopt);
}

TEST(SurfaceState, StartsWithTheUserSectionOpenAndNothingFocused)
{
    MenuSurfaceState state(RealtimeVoiceHotkeyChord::optionCommand);
    EXPECT_EQ(state.settingsExpandedSection(), SettingsAccordionSection::user);
    EXPECT_EQ(state.focusedField(), std::nullopt);
    EXPECT_EQ(state.property("voiceHotkeyChord").toString(), QStringLiteral("optionCommand"));
    EXPECT_FALSE(state.permissionCardSpotlighted());
}

TEST(SurfaceState, QmlNamesMapOntoTheOptionalValuesAndUnknownNamesClear)
{
    MenuSurfaceState state;
    state.setProperty("focusedField", QStringLiteral("communityChat"));
    EXPECT_EQ(state.focusedField(), FocusField::communityChat);
    state.setProperty("focusedField", QString());
    EXPECT_EQ(state.focusedField(), std::nullopt);

    state.setProperty("settingsExpandedSection", QStringLiteral("bugReport"));
    EXPECT_EQ(state.settingsExpandedSection(), SettingsAccordionSection::bugReport);
    state.setProperty("settingsExpandedSection", QStringLiteral("Permissions"));
    EXPECT_EQ(state.settingsExpandedSection(), std::nullopt);

    // An unknown chord keeps the one shown.
    state.setProperty("voiceHotkeyChord", QStringLiteral("controlShift"));
    state.setProperty("voiceHotkeyChord", QStringLiteral("ControlShift"));
    EXPECT_EQ(state.voiceHotkeyChord(), RealtimeVoiceHotkeyChord::controlShift);
}

TEST(SurfaceState, NotifiesOnlyRealChanges)
{
    MenuSurfaceState state;
    QSignalSpy focus(&state, &MenuSurfaceState::focusedFieldChanged);
    QSignalSpy importer(&state, &MenuSurfaceState::avatarImporterPresentedChanged);
    state.setFocusedField(FocusField::email);
    state.setFocusedField(FocusField::email);
    state.setAvatarImporterPresented(false);
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(importer.count(), 0);
}

TEST(SurfaceState, RenewedTokensDisownEarlierOnes)
{
    MenuSurfaceState state;
    const QUuid first = state.staggerRevealToken();
    const QUuid renewed = state.renewStaggerRevealToken();
    EXPECT_NE(first, renewed);
    EXPECT_EQ(state.staggerRevealToken(), renewed);
    EXPECT_NE(state.renewMenuDragHintToken(), state.renewReleaseNotesLoadToken());
}

TEST(SurfaceState, RemembersContentHeightsPerRoute)
{
    MenuSurfaceState state;
    const auto shop = PlumoraMenuRoute::ofTab(PlumoraMenuTab::shop);
    state.setMeasuredRouteContentHeight(shop, 700);
    EXPECT_EQ(state.measuredRouteContentHeight(shop), 700);
    EXPECT_EQ(state.measuredRouteContentHeight(PlumoraMenuRoute::releaseNotes()), std::nullopt);
    state.forgetMeasuredRouteContentHeight(shop);
    EXPECT_EQ(state.measuredRouteContentHeight(shop), std::nullopt);
}

TEST(PageRegistry, AnswersTheRegisteredPageAndNothingForOtherRoutes)
{
    MenuPageRegistry registry;
    QSignalSpy changed(&registry, &MenuPageRegistry::pagesChanged);
    const QUrl shop(QStringLiteral("qrc:/qt/qml/Plumora/Shop/ShopPage.qml"));
    EXPECT_TRUE(registry.registerPage(QStringLiteral("shop"), shop));
    EXPECT_TRUE(registry.registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::shop), shop));
    EXPECT_EQ(changed.count(), 1);

    EXPECT_EQ(registry.pageUrl(QStringLiteral("shop")), shop);
    EXPECT_TRUE(registry.hasPage(QStringLiteral("shop")));
    EXPECT_FALSE(registry.hasPage(QStringLiteral("home")));
    EXPECT_EQ(registry.pageUrl(QStringLiteral("no-such-route")), QUrl());
    EXPECT_EQ(registry.page(PlumoraMenuRoute::communityChat()), std::nullopt);

    EXPECT_TRUE(registry.unregisterPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::shop)));
    EXPECT_FALSE(registry.hasPage(QStringLiteral("shop")));
    EXPECT_EQ(changed.count(), 2);
}

TEST(PageRegistry, RefusesUnknownRoutesAndRelativeOrInvalidAddresses)
{
    MenuPageRegistry registry;
    const QUrl page(QStringLiteral("qrc:/qt/qml/Plumora/Menu/Page.qml"));
    EXPECT_FALSE(registry.registerPage(QStringLiteral("Shop"), page));
    EXPECT_FALSE(registry.registerPage(QStringLiteral("communityChat"), QUrl(QStringLiteral("Page.qml"))));
    EXPECT_FALSE(registry.registerPage(QStringLiteral("communityChat"), QUrl()));
    EXPECT_FALSE(registry.hasPage(QStringLiteral("communityChat")));
    EXPECT_TRUE(registry.registerPage(QStringLiteral("communityChat"), page));
}

} // namespace
} // namespace plumora
