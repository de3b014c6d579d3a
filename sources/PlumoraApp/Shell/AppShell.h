#pragma once

#include "PlumoraApp/Automation/DesktopAutomationScheduler.h"
#include "PlumoraApp/Shell/AppDelegate.h"
#include "PlumoraApp/Shell/AppServices.h"
#include "PlumoraApp/Shell/CompanionInspectorController.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"

#include <QString>

#include <memory>

namespace plumora {

class AppModel;
class PlumoraDiagnosticsStore;
class PlumoraUpdater;
class PostHogAnalyticsService;
class ProgramSecretStores;
class SharedMenuAutomationScheduler;
class SingleInstanceServer;

// The program's shell over its one model: the delegate given the model's parts and the overlay's,
// the overlay joining the relay the model's parts drive and joined to the stage and the chat
// composer it tells and hears, the companion inspector's window, the automation schedule, the
// later launches, and once the windows exist the panel requests, Shut Down, the voice chord and
// the tray's update check.
// Built after the model and destroyed before it. Main thread.
class AppShell
{
public:
    // Everything outlives the shell.
    struct Needs
    {
        AppServices services;
        AppModel& model;
        // The relay the model's parts were built with; the delegate's overlay joins it.
        OverlayHostRelay& overlay;
        // Quitting waits for their writes still on their way.
        const ProgramSecretStores& secretStores;
        // The tray's "Check for Updates…" is on while it can take a user's check.
        PlumoraUpdater& updater;
        // Later launches: the links they pass on and their asking for the panel.
        SingleInstanceServer& instanceServer;
        PostHogAnalyticsService& analytics;
        PlumoraDiagnosticsStore& diagnostics;
    };

    explicit AppShell(Needs needs);
    ~AppShell();
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    // Start-up of the tray, the model and the overlay (AppDelegate::applicationDidFinishLaunching),
    // then the connections that need those windows, the secret store's fallback told in the
    // journal's open session and on the status line, the link this launch was given
    // (`openedLink`, may be empty), and at last the later launches' requests let through.
    void launch(const QString& openedLink);

private:
    Needs m_needs;
    DesktopAutomationScheduler m_automation;
    AppDelegate m_delegate;
    // Leaves before the delegate's overlay goes: the model outlives the shell.
    OverlayHostRelay::Joined m_overlayJoined;
    // The floating companion inspector, on the shell's engine, following the menu's
    // `inspectorPresented`.
    CompanionInspectorController m_inspector;
    // After the delegate, whose tray and overlay it drives.
    std::unique_ptr<SharedMenuAutomationScheduler> m_sharedMenuAutomation;
};

} // namespace plumora
