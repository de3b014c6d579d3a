#pragma once

#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraCore/Stage/DesktopStageLayout.h"
#include "PlumoraPlatformKit/Applications/ApplicationMonitor.h"
#include "PlumoraPlatformKit/Browser/BrowserAwarenessPolicy.h"

#include <QString>

#include <optional>

namespace plumora {

namespace CompanionPresentationRules {

// Smaller while dragged (which wins) or in the air.
DesktopCompanionShadowProfile desktopShadowProfile(bool walking, bool turning, bool dragging, bool airborne);

// A selected companion is drawn for an unlocked account, or for a guest during the intro before
// the sign-in.
bool activeCompanionCanRender(bool hasSelectedPack, bool companionFeaturesUnlocked, bool preAuthIntroPlaying);

// The overlay shows that browser awareness hid the companion: only for an unlocked account with a
// companion, while the policy suppresses the overlay.
bool browserAwarenessSuppressionIndicatorVisible(bool companionFeaturesUnlocked, bool hasSelectedPack,
                                                 const BrowserAwarenessPolicyOutcome& outcome);

// For a browser-awareness channel with nothing observed yet: `activeBrowser` when the frontmost
// application is a supported browser, else `inactiveBrowser`. The last raw snapshot names the
// application when it carries one; otherwise the desktop's frontmost application (its
// desktop-file id) does.
QString browserAwarenessDiagnosticFallback(const std::optional<ContextSnapshot>& latestRawSnapshot,
                                           const std::optional<RunningApplication>& frontmostApplication,
                                           const QString& activeBrowser, const QString& inactiveBrowser);

} // namespace CompanionPresentationRules

} // namespace plumora
