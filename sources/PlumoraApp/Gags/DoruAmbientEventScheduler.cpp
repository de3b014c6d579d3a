#include "PlumoraApp/Gags/DoruAmbientEventScheduler.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopSpecialEvents.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Gags/DesktopGagPolicy.h"
#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Gags/DoruGlitchSession.h"
#include "PlumoraApp/Gags/DoruJobChaseSession.h"
#include "PlumoraApp/Gags/DoruPeekSession.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

#include <QDir>
#include <QFileInfo>

namespace plumora {

QString DoruAmbientEventScheduler::eventName(AmbientEvent event)
{
    switch (event) {
    case AmbientEvent::call:
        return QStringLiteral("call");
    case AmbientEvent::peek:
        return QStringLiteral("peek");
    case AmbientEvent::glitch:
        return QStringLiteral("glitch");
    case AmbientEvent::siren:
        return QStringLiteral("siren");
    case AmbientEvent::vacuumSuck:
        return QStringLiteral("vacuum_suck");
    case AmbientEvent::jobChase:
        break;
    }
    return QStringLiteral("job_chase");
}

bool DoruAmbientEventScheduler::tickAmbientGagScheduler(const DesktopAutonomyGates& gates,
                                                        DesktopSpecialEvents& specialEvents)
{
    if (m_parts.settings.featureFlags().doruAmbientEvents != PlumoraFeatureAvailability::enabled)
        return false;
    if (gates.desktopAutonomyBlockedByUserInteraction())
        return false;
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        return false;
    if (!DesktopGagPolicy::isSupported(m_parts.scene.selectedPack()))
        return false;
    if (const auto& expires = m_parts.stage.desktopResponseAnimationExpiresAt();
        expires && *expires > m_parts.clock.now())
        return false;
    if (isWithinCooldown())
        return false;
    if (m_parts.random.nextUnit() > chance)
        return false;
    const std::vector<AmbientEvent> candidates = eligibleEvents();
    const auto choice = weightedChoice(
        candidates, [](AmbientEvent event) { return event == AmbientEvent::call ? callWeight : otherWeight; },
        m_parts.random);
    if (!choice || !fire(*choice, specialEvents))
        return false;
    m_parts.defaults.setReal(lastFiredKey, double(m_parts.clock.now().toMSecsSinceEpoch()) / 1000.0);
    if (m_parts.journal)
        m_parts.journal->recordLocalOnly(PlumoraDiagnosticsLogLevel::info, QStringLiteral("companion"),
                                         QStringLiteral("doru_ambient_event_fired"),
                                         DiagnosticsMetadata{{QStringLiteral("event"), eventName(*choice)}});
    return true;
}

std::vector<DoruAmbientEventScheduler::AmbientEvent> DoruAmbientEventScheduler::eligibleEvents() const
{
    std::vector<AmbientEvent> eligible;
    for (const AmbientEvent event : {AmbientEvent::call, AmbientEvent::peek, AmbientEvent::glitch,
                                     AmbientEvent::siren, AmbientEvent::vacuumSuck, AmbientEvent::jobChase})
        if (isEligible(event))
            eligible.push_back(event);
    return eligible;
}

bool DoruAmbientEventScheduler::isEligible(AmbientEvent event) const
{
    switch (event) {
    case AmbientEvent::call:
        return m_parts.stage.desktopCompanionFacing() == DesktopCompanionFacing::left &&
               m_parts.stage.currentDesktopProgress(m_parts.clock.now()) <= callLeftEdge;
    case AmbientEvent::peek:
    case AmbientEvent::glitch:
        return !reduceMotion();
    case AmbientEvent::siren:
        return sceneHasClipMatching(QStringLiteral("siren"));
    case AmbientEvent::vacuumSuck:
        return !reduceMotion() && sceneHasClipMatching(QStringLiteral("vacuum_suck"));
    case AmbientEvent::jobChase:
        return !reduceMotion() && chaseImagePresent();
    }
    return false;
}

bool DoruAmbientEventScheduler::fire(AmbientEvent event, DesktopSpecialEvents& specialEvents)
{
    switch (event) {
    case AmbientEvent::call:
        m_parts.call.begin(false);
        return m_parts.call.calling();
    case AmbientEvent::peek:
        m_parts.peek.begin(false);
        return m_parts.peek.active();
    case AmbientEvent::glitch:
        m_parts.glitch.begin(false);
        return m_parts.glitch.active();
    case AmbientEvent::siren:
        return specialEvents.fireAmbientSiren(false);
    case AmbientEvent::vacuumSuck:
        return specialEvents.fireAmbientVacuum();
    case AmbientEvent::jobChase:
        m_parts.jobChase.begin(false);
        return m_parts.jobChase.active();
    }
    return false;
}

bool DoruAmbientEventScheduler::sceneHasClipMatching(const QString& token) const
{
    const auto scene = m_parts.scene.companionScene();
    if (!scene)
        return false;
    const QStringList names = scene->runtimeAnimationNames();
    return std::any_of(names.begin(), names.end(),
                       [&token](const QString& name) { return name.toLower().contains(token); });
}

bool DoruAmbientEventScheduler::chaseImagePresent() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return pack && QFileInfo::exists(QDir(pack->rootURL().toLocalFile())
                                         .filePath(QString::fromLatin1(DoruJobChaseSession::pictureFile)));
}

bool DoruAmbientEventScheduler::reduceMotion() const
{
    return m_parts.accessibility && m_parts.accessibility->reduceMotion();
}

bool DoruAmbientEventScheduler::isWithinCooldown() const
{
    const double lastFiredAt = m_parts.defaults.real(lastFiredKey).value_or(0);
    if (!(lastFiredAt > 0))
        return false;
    const double now = double(m_parts.clock.now().toMSecsSinceEpoch()) / 1000.0;
    return now - lastFiredAt < cooldownSeconds;
}

} // namespace plumora
