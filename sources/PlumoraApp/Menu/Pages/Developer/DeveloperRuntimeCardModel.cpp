#include "PlumoraApp/Menu/Pages/Developer/DeveloperRuntimeCardModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Gags/BrainrotMusicSession.h"
#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"
#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Gags/DoruGlitchSession.h"
#include "PlumoraApp/Gags/DoruJobChaseSession.h"
#include "PlumoraApp/Gags/DoruPeekSession.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Reminders/BreakReminders.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

namespace plumora {

DeveloperRuntimeCardModel::DeveloperRuntimeCardModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&parts.menu, &MenuRoutingModel::reactionAuditModeChanged, this,
            &DeveloperRuntimeCardModel::tilesChanged);
    connect(&parts.settings, &AppSettingsModel::featureFlagsChanged, this,
            &DeveloperRuntimeCardModel::tokenShopFlagDiagnosticsChanged);
    if (parts.analytics)
        connect(parts.analytics, &PostHogAnalyticsService::featureFlagsReceived, this,
                &DeveloperRuntimeCardModel::tokenShopFlagDiagnosticsChanged);
}

QList<DeveloperRuntimeTile> DeveloperRuntimeCardModel::tiles() const
{
    QList<DeveloperRuntimeTile> shown;
    const bool audit = m_parts.menu.reactionAuditMode();
    for (int index = 0; index < int(developerRuntimeTiles.size()); ++index) {
        DeveloperRuntimeTile tile = developerRuntimeTile(index, audit);
        if (developerRuntimeTiles[std::size_t(index)].action == DeveloperRuntimeAction::onboardingRestart)
            tile.caption = m_onboardingStatus;
        shown.append(tile);
    }
    return shown;
}

void DeveloperRuntimeCardModel::setOnboardingComplete(bool complete)
{
    if (!complete) {
        Q_EMIT onboardingClearCompletionRequested();
    } else if (const CompanionPack* pack = m_parts.scene.selectedPack()) {
        Q_EMIT onboardingMarkCompleteRequested(pack->id());
    }
    // A flip that changed nothing springs back.
    Q_EMIT onboardingStateChanged();
}

void DeveloperRuntimeCardModel::showOnboardingState(bool complete, const QString& statusSummary,
                                                    const QString& debugState)
{
    const bool captionChanged = statusSummary != m_onboardingStatus;
    m_onboardingComplete = complete;
    m_onboardingStatus = statusSummary;
    m_onboardingDebugState = debugState;
    Q_EMIT onboardingStateChanged();
    if (captionChanged)
        Q_EMIT tilesChanged();
}

QString DeveloperRuntimeCardModel::tokenShopFlagDiagnostics() const
{
    const auto remote = m_parts.analytics ? m_parts.analytics->tokenShopFlagValue() : std::nullopt;
    return RemoteFeatureFlagOverrides::tokenShopFlagDiagnostics(m_parts.settings.featureFlags(),
                                                                PostHogRemoteFlags::rawDescription(remote));
}

void DeveloperRuntimeCardModel::activateTile(int index)
{
    if (index < 0 || index >= int(developerRuntimeTiles.size()))
        return;
    switch (developerRuntimeTiles[std::size_t(index)].action) {
    case DeveloperRuntimeAction::surpriseOrReact:
        // Read at the press: the switch may have moved since the tile was drawn.
        if (m_parts.menu.reactionAuditMode())
            m_parts.inspector.cycleNextReaction();
        else
            m_parts.moments.triggerProactiveMoment();
        return;
    case DeveloperRuntimeAction::fakeUpdate:
        m_parts.status.setUpdateAvailability(
            PlumoraUpdateAvailability::readyToInstall(QString::fromLatin1(fakeUpdateVersion)));
        return;
    case DeveloperRuntimeAction::autoperch:
        m_parts.snapPerch.devTriggerAutonomousPerch();
        return;
    case DeveloperRuntimeAction::stretch:
        m_parts.autonomy.stretchReminder().devTriggerStretchReminder();
        return;
    case DeveloperRuntimeAction::water:
        m_parts.breakReminders.devTriggerWaterReminder();
        return;
    case DeveloperRuntimeAction::turn:
        m_parts.locomotion.turn().devTriggerDesktopTurn();
        return;
    case DeveloperRuntimeAction::vacuum:
        m_parts.autonomy.specialEvents().devTriggerWindowVacuum();
        return;
    case DeveloperRuntimeAction::swarm:
        m_parts.doomscrollSwarm.fireSwarm(true, m_parts.autonomy.gates());
        return;
    case DeveloperRuntimeAction::brainrot:
        m_parts.brainrotMusic.begin(true);
        return;
    case DeveloperRuntimeAction::call:
        m_parts.doruCall.begin(true);
        return;
    case DeveloperRuntimeAction::peek:
        m_parts.doruPeek.devForcePeek();
        return;
    case DeveloperRuntimeAction::glitch:
        m_parts.doruGlitch.begin(true);
        return;
    case DeveloperRuntimeAction::jobChase:
        m_parts.doruJobChase.begin(true);
        return;
    case DeveloperRuntimeAction::siren:
        m_parts.autonomy.specialEvents().fireAmbientSiren(true);
        return;
    case DeveloperRuntimeAction::sixSeven:
        m_parts.autonomy.specialEvents().devTriggerSixSeven();
        return;
    case DeveloperRuntimeAction::onboardingRestart:
        Q_EMIT onboardingRestartRequested();
        return;
    case DeveloperRuntimeAction::onboardingRedoSignOut:
        Q_EMIT onboardingRedoAndSignOutRequested();
        return;
    }
}

} // namespace plumora
