#pragma once

#include "PlumoraApp/Shell/MenuPanelDismissal.h"
#include "PlumoraApp/ShellHosts/BrowserWorkspaceEntry.h"
#include "PlumoraApp/ShellHosts/CompanionPlacementToggle.h"
#include "PlumoraApp/ShellHosts/CompanionSwitcherMenu.h"
#include "PlumoraApp/ShellHosts/DesktopChatNookControls.h"
#include "PlumoraApp/ShellHosts/DesktopOverlayModel.h"
#include "PlumoraApp/ShellHosts/MenuPanelModel.h"

#include <QPointF>

#include <functional>
#include <optional>
#include <vector>

namespace plumora::testing {

// The model's side of the panel: a signed-in user with nothing pending unless a test says
// otherwise; records what the panel tells it.
class FakeMenuPanelModel final : public MenuPanelModel
{
    Q_OBJECT

public:
    bool preAuthIntroPlaying() const override { return introPlaying; }
    bool preAuthCompanionSelectionActive() const override { return pickerActive; }
    bool companionFeaturesUnlocked() const override { return featuresUnlocked; }
    bool outsideSignInPending() const override { return outsideSignIn; }
    bool shouldSuppressPersistedProfileBootstrap() const override { return automationScenario; }
    bool isAuthenticated() const override { return authenticated; }
    bool hasQueuedReminder() const override { return queuedReminder; }
    QSize fallbackMenuSize() const override { return routeSize; }
    void presentRegistrationGate() override { ++registrationGates; }
    void setMenuPresented(bool presented) override { menuPresented = presented; }
    void suspendNotchPresenceIfNeeded() override { ++notchSuspensions; }

    // A guest who has not signed in: the sign-in menu must stay open.
    void becomeGuest()
    {
        authenticated = false;
        featuresUnlocked = false;
    }

    bool introPlaying = false;
    bool pickerActive = false;
    bool featuresUnlocked = true;
    bool outsideSignIn = false;
    bool automationScenario = false;
    bool authenticated = true;
    bool queuedReminder = false;
    QSize routeSize{448, 600};
    int registrationGates = 0;
    bool menuPresented = false;
    int notchSuspensions = 0;
};

// The model's side of the overlay with the companion on the desktop of whichever screen the
// overlay takes: the overlay is wanted, covers that screen's whole frame and lets clicks through
// wherever nothing interactive shows.
class WholeScreenOverlayModel final : public DesktopOverlayModel
{
public:
    bool overlayShouldBeVisible() const override { return true; }
    bool browserAwarenessSuppressionIndicatorVisible() const override { return false; }
    bool companionPlacedInNotch() const override { return false; }
    std::optional<QString> desktopCurrentDisplay() const override { return currentDisplay; }
    void setDesktopCurrentDisplay(const std::optional<QString>& screenName) override
    {
        currentDisplay = screenName;
    }
    void clearDesktopCrossDisplayTransit() override {}
    QRectF overlayFrame(const ScreenInfo& screen) const override { return screen.frame; }
    void tearDownNookHover() override {}
    void refreshWalkablePlatforms() override {}
    DesktopOverlayInteractionState overlayInteractionState() const override { return {}; }
    RenderClock* dragRenderClock() const override { return nullptr; }

    std::optional<QString> currentDisplay;
};

class PlacementToggleDouble final : public CompanionPlacementToggle
{
public:
    bool companionPlacedInNotch() const override { return inNotch; }
    bool placementToggleAvailable() const override { return available; }
    void togglePlacement() override { ++toggles; }

    bool inNotch = false;
    bool available = true;
    int toggles = 0;
};

// No companion to switch to unless a test lists some.
class CompanionSwitcherDouble final : public CompanionSwitcherMenu
{
public:
    std::vector<Choice> companionChoices() const override { return choices; }
    bool companionSwitchAvailable() const override { return true; }
    void chooseCompanion(const QString& companionID) override { chosen.push_back(companionID); }
    bool companionSelectorEntryOffered() const override { return developerMode; }
    void presentCompanionSelector() override { ++selectorPresentations; }

    std::vector<Choice> choices;
    std::vector<QString> chosen;
    bool developerMode = false;
    int selectorPresentations = 0;
};

// Outside developer mode: the entry is not offered.
class BrowserWorkspaceDouble final : public BrowserWorkspaceEntry
{
public:
    bool browserWorkspaceEntryOffered() const override { return developerMode; }
    void showBrowserWorkspace() override { ++showings; }

    bool developerMode = false;
    int showings = 0;
};

// The program's other windows, taking presses where the test says.
class ScriptedWindowPresses final : public ProgramWindowPresses
{
public:
    bool takesPressAt(QPointF point) const override { return takes && takes(point); }
    std::function<bool(QPointF)> takes;
};

// The model's desktop chat, closed until it is opened; counts the openings.
class ChatNookControlsDouble final : public DesktopChatNookControls
{
public:
    bool desktopChatExpanded() const override { return expanded; }
    void dismissDesktopActionMenu(bool preservingChatComposer) override
    {
        if (!preservingChatComposer)
            expanded = false;
    }
    void openDesktopChatComposer() override
    {
        expanded = true;
        ++openings;
    }
    quint64 desktopChatFocusToken() const override { return focusToken; }
    void setDesktopChatFocusToken(quint64 token) override { focusToken = token; }

    bool expanded = false;
    int openings = 0;
    quint64 focusToken = 0;
};

} // namespace plumora::testing
