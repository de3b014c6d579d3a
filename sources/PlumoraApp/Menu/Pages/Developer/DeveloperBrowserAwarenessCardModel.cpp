#include "PlumoraApp/Menu/Pages/Developer/DeveloperBrowserAwarenessCardModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraPlatformKit/Applications/ApplicationMonitor.h"

namespace plumora {

namespace S = BrowserAwarenessSummaries;

DeveloperBrowserAwarenessCardModel::DeveloperBrowserAwarenessCardModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    const auto* context = &m_parts.context;
    for (auto signal : {&DesktopContextMonitor::latestBrowserAwarenessRawSnapshotChanged,
                        &DesktopContextMonitor::browserAwarenessOutcomeChanged,
                        &DesktopContextMonitor::browserAwarenessLiveObservationActiveChanged})
        connect(context, signal, this, &DeveloperBrowserAwarenessCardModel::changed);
    connect(&m_parts.scene, &CompanionSceneModel::stateChanged, this,
            &DeveloperBrowserAwarenessCardModel::changed);
    connect(&m_parts.settings, &AppSettingsModel::permissionStatusesChanged, this,
            &DeveloperBrowserAwarenessCardModel::changed);
    if (const ApplicationMonitor* applications = m_parts.context.applications())
        connect(applications, &ApplicationMonitor::frontmostApplicationChanged, this,
                &DeveloperBrowserAwarenessCardModel::changed);
}

BrowserAwarenessSummaryFacts DeveloperBrowserAwarenessCardModel::facts() const
{
    const auto& permissions = m_parts.settings.permissionStatuses();
    const auto accessibility = permissions.find(PlumoraPrivacyPermission::accessibility);
    return BrowserAwarenessSummaryFacts{
        .lastContext = m_parts.scene.state().lastContext,
        .rawSnapshot = m_parts.context.latestBrowserAwarenessRawSnapshot(),
        .signal = m_parts.context.latestBrowserAwarenessSignal(),
        .observation = m_parts.context.latestBrowserAwarenessObservation(),
        .liveObservationActive = m_parts.context.browserAwarenessLiveObservationActive(),
        .outcome = m_parts.context.browserAwarenessOutcome(),
        .frontmostApplicationIdentity = m_parts.context.frontmostIdentity(),
        .accessibilityTrusted =
            accessibility != permissions.end() && accessibility->second == SystemPermissionStatus::granted};
}

bool DeveloperBrowserAwarenessCardModel::allowed() const
{
    return m_parts.context.browserAwarenessOutcome().isAllow();
}

QString DeveloperBrowserAwarenessCardModel::focusedTitle() const
{
    return S::transportSummary(facts(), &BrowserAwarenessObservation::focusedWindowTransport,
                               QStringLiteral("No focused-window attempt yet"));
}

QString DeveloperBrowserAwarenessCardModel::browserScript() const
{
    return S::transportSummary(facts(), &BrowserAwarenessObservation::scriptedTransport,
                               QStringLiteral("No browser-script attempt yet"));
}

QString DeveloperBrowserAwarenessCardModel::browserAccessibility() const
{
    return S::transportSummary(facts(), &BrowserAwarenessObservation::accessibilityTransport,
                               QStringLiteral("No browser Accessibility attempt yet"));
}

QString DeveloperBrowserAwarenessCardModel::windowServer() const
{
    return S::transportSummary(facts(), &BrowserAwarenessObservation::windowServerTransport,
                               QStringLiteral("No window-server attempt yet"));
}

} // namespace plumora
