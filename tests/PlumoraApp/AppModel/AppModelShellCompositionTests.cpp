// The shell's side of the production composition: the parts the shell and the overlay's views are
// handed, the overlay the parts drive through the relay, the tray's entries and the panel's
// requests.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/AppModel/ProductionCompositionReads.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Selector/CompanionSelectorLayerRow.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Shell/ShellStartUpServices.h"
#include "PlumoraApp/ShellHosts/MenuPanelHost.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace plumora::testing {
namespace {

// The overlay window, standing in for the shell's: which calls the parts made of it.
class OverlayCallLog final : public OverlayHost
{
public:
    void rebuildOverlay() override { calls.append(QStringLiteral("rebuild")); }
    void migrateOverlay(const QString&) override { calls.append(QStringLiteral("migrate")); }
    void syncOverlayVisibility() override { calls.append(QStringLiteral("visibility")); }
    void syncOverlayInteractionMode() override { calls.append(QStringLiteral("interactionMode")); }
    void focusOverlayForDesktopInteraction() override { calls.append(QStringLiteral("focus")); }
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override { calls.append(QStringLiteral("elevate")); }
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override { calls.append(QStringLiteral("toggleChat")); }
    QStringList calls;
};

// The shell's overlay joins the relay after the model is built; every part built with the relay
// reaches it from then on, and none once it has left.
TEST_F(ProductionComposition, EachPartThatDrivesTheOverlayReachesTheShellsOverlay)
{
    struct Row
    {
        const char* part;
        std::function<void(AppModel&)> act;
        const char* call;
    };
    const std::vector<Row> rows{
        {"menu", [](AppModel& m) { m.menuParts().menu->setMenuPresented(true); }, "visibility"},
        {"nook", [](AppModel& m) { m.stateParts().nook->setNookExpanded(true); }, "interactionMode"},
        {"home card", [](AppModel& m) { m.menuPagesSubsystemParts().home->homeCard->openChat(); },
         "toggleChat"},
        {"chat composer",
         [](AppModel& m) {
             m.desktopInteractionParts().desktopChatComposer->inputFocusedOutsideActiveWindow();
         },
         "focus"},
        {"companion activation",
         [](AppModel& m) { m.companionLifecycleParts().companionActivation->presentCompanionSelector(); },
         "rebuild"},
        {"desktop stage",
         [](AppModel& m) {
             m.desktopSubsystemParts().placement->placement->presentCompanionActivationBanner(
                 QStringLiteral("Hi"));
         },
         "rebuild"},
        {"onboarding",
         [](AppModel& m) {
             m.onboardingParts().session->setPresentation({.phase = PlumoraOnboardingPhase::radialTour});
         },
         "interactionMode"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.part);
        OverlayCallLog overlay;
        {
            const OverlayHostRelay::Joined joined(overlayRelay, overlay);
            row.act(*model);
            EXPECT_TRUE(overlay.calls.contains(QString::fromLatin1(row.call)))
                << overlay.calls.join(u',').toStdString();
        }
        overlay.calls.clear();
        row.act(*model);
        EXPECT_TRUE(overlay.calls.isEmpty()) << "the overlay has left the relay";
    }
}

// A signed-in launch's companion selection and signing out place the overlay anew.
TEST_F(ProductionComposition, TheSelectionAndTheAccountRebuildTheShellsOverlay)
{
    OverlayCallLog overlay;
    const OverlayHostRelay::Joined joined(overlayRelay, overlay);
    PlumoraUserProfile profile;
    profile.isAuthenticated = true;
    profile.id = QStringLiteral("user-1");
    model->stateParts().access->setUserProfile(profile);
    model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    model->companionParts().companionScene->setSelectedPack(std::nullopt);
    overlay.calls.clear();
    model->companionParts().companionSelection->loadPreferredCompanionForAuthenticatedSessionIfNeeded();
    EXPECT_TRUE(overlay.calls.contains(QStringLiteral("rebuild"))) << "the companion selection";

    overlay.calls.clear();
    model->accountParts().account->signOutProfile();
    EXPECT_TRUE(waitUntil([&] {
        clock.advance(std::chrono::milliseconds(100));
        return !model->stateParts().access->userProfile().isAuthenticated &&
               overlay.calls.contains(QStringLiteral("rebuild"));
    })) << "the account's sign-out";
}

// Opening the selector island reaches every part that shows it: the overlay root mounts its slot,
// the overlay covers the screen and takes the keyboard, and the island's model presents; closing
// it leaves them all once the collapse is over.
TEST_F(ProductionComposition, TheSelectorIslandReachesTheOverlay)
{
    CompanionActivation& activation = *model->companionLifecycleParts().companionActivation;
    const DesktopOverlayPlacement& overlay = *model->desktopSubsystemParts().placement->desktopOverlay;
    ScreenInfo screen;
    screen.name = QStringLiteral("eDP-1");
    screen.frame = QRectF(0, 0, 1440, 900);
    screen.visibleFrame = QRectF(0, 28, 1440, 872);
    const auto coversWholeScreen = [&] { return overlay.overlayFrame(screen) == screen.frame; };
    const auto selectorMounted = [&] {
        return model->desktopSubsystemParts().stage->overlayRoot->mountedSlots().contains(
            QStringLiteral("companionSelector"));
    };
    ASSERT_FALSE(selectorMounted());

    activation.presentCompanionSelector();
    EXPECT_TRUE(model->desktopSubsystemParts().stage->overlayRoot->facts().selectorPresented);
    EXPECT_TRUE(model->desktopSubsystemParts().stage->overlayRoot->facts().selectorOverlayPromoted);
    EXPECT_TRUE(selectorMounted());
    EXPECT_EQ(model->desktopSubsystemParts().stage->overlayRoot->changeSpring(),
              CompanionSelectorLayerRow::spring)
        << "the rows change under the island's spring";
    EXPECT_TRUE(model->desktopAutonomyParts().desktopContext->companionSelectorOverlayPromoted());
    EXPECT_TRUE(coversWholeScreen());
    EXPECT_TRUE(overlay.overlayInteractionState().companionSelectorPromoted);
    EXPECT_TRUE(model->desktopSelectorParts().companionSelector->presented());

    activation.dismissCompanionSelector();
    EXPECT_FALSE(model->desktopSelectorParts().companionSelector->presented());
    EXPECT_TRUE(selectorMounted()) << "mounted through the collapse, for the island's exit";
    clock.advance(seconds(0.5));
    EXPECT_FALSE(selectorMounted());
    EXPECT_FALSE(coversWholeScreen());
}

// The tray's developer entry opens the island, and only in developer mode.
TEST_F(ProductionComposition, TheTrayEntryForTheSelectorFollowsDeveloperMode)
{
    ShellStartUpServices startUp{clock, paths};
    const ShellModelParts parts = startUp.partsOf(*model);
    EXPECT_EQ(parts.companions.companionSelectorEntryOffered(), model->menuParts().menu->devTabEnabled());
    parts.companions.presentCompanionSelector();
    EXPECT_TRUE(model->menuParts().menu->companionSelectorPresented());
}

// The tray's browser workspace entry is offered exactly in developer mode.
TEST_F(ProductionComposition, TheTrayEntryForTheBrowserWorkspaceFollowsDeveloperMode)
{
    ShellStartUpServices startUp{clock, paths};
    const ShellModelParts parts = startUp.partsOf(*model);
    EXPECT_EQ(parts.browserWorkspace.browserWorkspaceEntryOffered(),
              model->menuParts().menu->devTabEnabled());
}

// Each of the shell's parts is the model's own part of that name, so a hand-over to the wrong
// part fails its row. Analytics, diagnostics and the secret writes are the caller's own, passed
// through unchanged.
TEST_F(ProductionComposition, TheShellGetsEachPartOfTheModel)
{
    ShellStartUpServices startUp{clock, paths};
    const ShellModelParts parts = startUp.partsOf(*model);
    AppModel& m = *model;
    MenuParts& menu = m.menuParts();
    const PartRow members[] = {
        row("model", &parts.model, &m.lifecycle()),
        row("analytics", &parts.analytics, &startUp.analytics),
        row("diagnostics", &parts.diagnostics, &startUp.diagnostics),
        row("secretWrites", &parts.secretWrites, &startUp.secretWrites),
        row("interaction", &parts.interaction, m.desktopInteractionParts().desktopInteraction.get()),
        row("screensaverRest", &parts.screensaverRest, &m.desktopAutonomyParts().autonomy->restAndWake()),
        row("chat", &parts.chat, m.chatParts().chatSession.get()),
        row("links", &parts.links, m.accountParts().account.get()),
        row("overlay", &parts.overlay, &(*m.desktopSubsystemParts().placement->desktopOverlay)),
        row("menu", &parts.menu, menu.menu.get()),
        row("menuView.menu", parts.menuView.menu, menu.menu.get()),
        row("menuView.scaffold", parts.menuView.scaffold, menu.menuScaffold.get()),
        row("menuView.releaseNotes", parts.menuView.releaseNotes, menu.menuReleaseNotes.get()),
        row("menuView.header", parts.menuView.header, menu.menuHeader.get()),
        row("menuView.access", parts.menuView.access, m.stateParts().access.get()),
        row("menuView.status", parts.menuView.status, m.settingsParts().status.get()),
        row("status", &parts.status, m.settingsParts().status.get()),
        row("placement", &parts.placement, m.desktopSubsystemParts().placement->placement.get()),
        row("companions", &parts.companions, m.companionLifecycleParts().companionActivation.get()),
        row("tray.browserWorkspace <- browser", &parts.browserWorkspace,
            m.browserParts().workspaceWindow.get()),
        row("camera", &parts.camera, m.cameraParts().camera.get()),
        row("chatNook", &parts.chatNook, m.desktopInteractionParts().desktopInteraction.get()),
        row("overlayRoot", &parts.overlayRoot, m.desktopSubsystemParts().stage->overlayRoot.get()),
        row("panelAttention", &parts.panelAttention, menu.menuHeader->attention()),
    };
    for (const auto& [name, part, expected] : members) {
        EXPECT_NE(part, nullptr) << "the shell's " << name << " is missing";
        EXPECT_EQ(part, expected) << "the shell's " << name << " is another part";
    }
}

// The overlay's views draw the model's own parts, each under its name.
TEST_F(ProductionComposition, TheOverlayGetsEachPartItsViewsDraw)
{
    const DesktopOverlayParts parts = appModelOverlayParts(*model);
    AppModel& m = *model;
    DesktopStageParts& stage = *m.desktopSubsystemParts().stage;
    DesktopInteractionParts& interaction = m.desktopInteractionParts();
    const std::tuple<const char*, const void*, const void*> members[] = {
        {"companionStage", parts.companionStage, m.companionParts().companionScene.get()},
        {"companionPosition", parts.companionPosition, stage.desktopStage->positionModel()},
        {"stageModel", parts.stageModel, stage.desktopStage.get()},
        {"rootState", parts.rootState, stage.overlayRoot.get()},
        {"stageState", parts.stageState, stage.desktopStageState.get()},
        {"sleepZBursts", parts.sleepZBursts, stage.sleepZBursts.get()},
        {"progressionDisplay", parts.progressionDisplay, m.stateParts().progressionDisplay.get()},
        {"progression", parts.progression, m.progressionParts().progression.get()},
        {"desktopInteraction", parts.desktopInteraction, interaction.desktopInteraction.get()},
    };
    for (const auto& [name, part, expected] : members) {
        EXPECT_NE(part, nullptr) << "the overlay's " << name << " is missing";
        EXPECT_EQ(part, expected) << "the overlay's " << name << " is another part";
    }
}

// The tray's panel as the shell's connections drive it: what it was asked, and a close's
// completion run at once, as a panel already hidden runs it.
class RecordingMenuPanel final : public QObject, public MenuPanelHost
{
public:
    void showMenuPanel() override { ++shows; }
    void closeMenuPanel(std::function<void()> completion) override
    {
        ++closes;
        if (completion)
            completion();
    }
    void focusMenuPanelInteraction() override {}
    void resetMenuPanelToDefault() override {}
    bool shouldPersistGuestLoginMenu() const override { return false; }
    int shows = 0;
    int closes = 0;
};

// One part's request for the panel, sent from that part.
struct PanelRequest
{
    const char* name;
    void (*send)(AppModel&);
    int shows;
    int closes;
};

const PanelRequest panelRequests[] = {
    {"account -> show", [](AppModel& m) { Q_EMIT m.accountParts().account->menuPanelShowRequested(); }, 1, 0},
    {"desktop interaction -> show",
     [](AppModel& m) { Q_EMIT m.desktopInteractionParts().desktopInteraction->menuPanelShowRequested(); }, 1,
     0},
    {"settings controller -> show",
     [](AppModel& m) { Q_EMIT m.settingsParts().settingsController->menuPanelShowRequested(); }, 1, 0},
    {"settings controller -> close before the update check",
     [](AppModel& m) {
         Q_EMIT m.settingsParts().settingsController->menuPanelCloseRequestedBeforeUpdateCheck();
     },
     0, 1},
    {"home card -> close",
     [](AppModel& m) { Q_EMIT m.menuPagesSubsystemParts().home->homeCard->menuPanelCloseRequested(); }, 0, 1},
    {"settings page -> close",
     [](AppModel& m) { Q_EMIT m.settingsPageParts().page->menuPanelCloseRequested(); }, 0, 1},
    {"onboarding cancel -> close",
     [](AppModel& m) { m.onboardingParts().lifecycle->cancelCompanionOnboarding(false); }, 0, 1},
    {"onboarding sign-in prompt -> show",
     [](AppModel& m) { Q_EMIT m.onboardingParts().lifecycle->menuPanelShowRequested(); }, 1, 0},
};

// Every part that asks for the tray's panel reaches it through the shell's connections, and
// asks for what it means: a missing connection or a show sent as a close fails its row.
TEST_F(ProductionComposition, EveryRequestForThePanelReachesIt)
{
    RecordingMenuPanel panel;
    connectMenuPanelRequests(*model, panel, panel);
    for (const PanelRequest& request : panelRequests) {
        panel.shows = 0;
        panel.closes = 0;
        request.send(*model);
        EXPECT_EQ(panel.shows, request.shows) << request.name;
        EXPECT_EQ(panel.closes, request.closes) << request.name;
    }
}

} // namespace
} // namespace plumora::testing
