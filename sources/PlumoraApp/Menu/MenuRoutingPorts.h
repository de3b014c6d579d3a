#pragma once

#include "PlumoraApp/Menu/PlumoraMenuTab.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora {

// What the menu's routing asks of parts that other features own, all built after it. It holds
// each as a relay (MenuRoutingRelays) that its owner's composition joins; until then the calls
// that need it do nothing and its queries answer as noted.

// The active companion (absent: no pack, not on the desktop, no queued reminder).
class MenuCompanionPort
{
public:
    virtual ~MenuCompanionPort();
    virtual bool hasSelectedPack() const = 0;
    // The companion's placement is the desktop (not the notch).
    virtual bool companionOnDesktop() const = 0;
    // The companion sleeps until it wakes to deliver a reminder.
    virtual bool hasQueuedReminder() const = 0;
};

// The onboarding session (absent: no picker, no intro, nothing awaiting confirmation).
class MenuOnboardingPort
{
public:
    virtual ~MenuOnboardingPort();
    virtual bool preAuthCompanionSelectionActive() const = 0;
    // The pre-sign-in intro occupies the screen (its stage is not `inactive`).
    virtual bool preAuthIntroPlaying() const = 0;
    // A run of the onboarding places the figure itself (it is not parked waiting for the voice
    // hotkey): the desktop's own loops start nothing and bring nothing on stage meanwhile.
    virtual bool onboardingOwnsStage() const = 0;
    // Forgets a companion awaiting confirmation in the onboarding choice.
    virtual void clearChooseConfirmPackID() = 0;
};

// Sign-in (absent: nothing pending, no gate shown).
class MenuSignInPort
{
public:
    virtual ~MenuSignInPort();
    // Puts the message (or, without one, the gate's own sentence) in the sign-in sheet and routes
    // the panel to the profile card; does nothing while the companion features are unlocked.
    virtual void presentRegistrationGate(const std::optional<QString>& message, bool revealMenu,
                                         bool dismissDesktopControls) = 0;
    // A sign-in with an outside provider waits for its answer.
    virtual bool outsideSignInPending() const = 0;
};

// The integrations page, which lies over the tabs while its owner presents it.
class MenuIntegrationsRoute
{
public:
    virtual ~MenuIntegrationsRoute();
    virtual bool routePresented() const = 0;
    virtual void setRoutePresented(bool presented) = 0;
};

struct MenuRoutingPorts
{
    MenuCompanionPort& companion;
    MenuOnboardingPort& onboarding;
    MenuSignInPort& signIn;
    MenuIntegrationsRoute& integrations;
};

} // namespace plumora
