#include "PlumoraApp/Presentation/CompanionPresentationRules.h"

#include "PlumoraPlatformKit/Browser/SupportedBrowsers.h"

namespace plumora::CompanionPresentationRules {

DesktopCompanionShadowProfile desktopShadowProfile(bool walking, bool turning, bool dragging, bool airborne)
{
    const double scale = dragging ? 0.72 : (airborne ? 0.78 : 1.0);
    return {scale, walking || turning};
}

bool activeCompanionCanRender(bool hasSelectedPack, bool companionFeaturesUnlocked, bool preAuthIntroPlaying)
{
    return hasSelectedPack && (companionFeaturesUnlocked || preAuthIntroPlaying);
}

bool browserAwarenessSuppressionIndicatorVisible(bool companionFeaturesUnlocked, bool hasSelectedPack,
                                                 const BrowserAwarenessPolicyOutcome& outcome)
{
    return companionFeaturesUnlocked && hasSelectedPack && !outcome.isAllow();
}

QString browserAwarenessDiagnosticFallback(const std::optional<ContextSnapshot>& latestRawSnapshot,
                                           const std::optional<RunningApplication>& frontmostApplication,
                                           const QString& activeBrowser, const QString& inactiveBrowser)
{
    std::optional<QString> identifier;
    if (latestRawSnapshot && latestRawSnapshot->frontmostBundleIdentifier)
        identifier = latestRawSnapshot->frontmostBundleIdentifier;
    else if (frontmostApplication && !frontmostApplication->desktopFileId.isEmpty())
        identifier = frontmostApplication->desktopFileId;
    return SupportedBrowsers::isSupportedBrowser(identifier) ? activeBrowser : inactiveBrowser;
}

} // namespace plumora::CompanionPresentationRules
