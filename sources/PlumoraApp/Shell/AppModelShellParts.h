#pragma once

#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shell/ShellModelParts.h"

namespace plumora {

class AppDelegate;
class AppModel;
class DesktopOverlayController;
class MenuPanelHost;

// The model's parts as the shell takes them. The program and its tests build the shell over the
// model through this one list, so a part left out here is left out in both. `analytics`,
// `diagnostics` and the secret stores' `secretWrites` come from start-up, not from the model.
ShellModelParts appModelShellParts(AppModel& model, PostHogAnalyticsService& analytics,
                                   PlumoraDiagnosticsStore& diagnostics, PendingSecretWrites& secretWrites);

// The model's parts the overlay's views draw, for the program and its tests alike.
DesktopOverlayParts appModelOverlayParts(AppModel& model);

// Joins the overlay's side of the shell to the model's parts it tells and hears, before the overlay
// is first placed: the desktop stage learns the screen the overlay is placed on, and the chat
// composer's closing hands the keyboard back to where the user was typing before.
void connectOverlayToModel(DesktopOverlayController& overlay, AppModel& model);

// Joins the parts that ask for the tray's panel to the panel: a tap on the companion, the
// account and a permission spotlight bring it forward; the home card's chat and nook buttons,
// Lock to Nook and an update check close it (the check runs once it is hidden). The connections
// end with `panelObject`, the QObject that is `panel`.
void connectMenuPanelRequests(AppModel& model, MenuPanelHost& panel, QObject& panelObject);

// Once the shell's windows exist (after applicationDidFinishLaunching): the panel requests above,
// on the tray's panel; the settings page's Shut Down (and its Ctrl+Q), which quits as the tray's
// Quit does; the voice chord, which the voice part toggles; and the end of a voice conversation
// as the program goes, when the voice agent is switched on.
void connectShellToModel(AppDelegate& delegate, AppModel& model);

} // namespace plumora
