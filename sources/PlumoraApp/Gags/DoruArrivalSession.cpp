#include "PlumoraApp/Gags/DoruArrivalSession.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Gags/DesktopGagPolicy.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/ShellHosts/DesktopOverlayModel.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

#include <QFileInfo>

namespace plumora {

DoruArrivalSession::DoruArrivalSession(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_run({.clock = parts.clock,
                                              .owner = this,
                                              .journal = parts.journal,
                                              .eventWord = QStringLiteral("doru_arrival_fanfare"),
                                              .category = QStringLiteral("companion")})
{
}

DoruArrivalSession::~DoruArrivalSession() = default;

void DoruArrivalSession::noteCompanionActivated(const std::optional<QString>& packID)
{
    if (!packID || !DesktopGagPolicy::supportedPackIDs().contains(*packID)) {
        cancelIfActive();
        return;
    }
    if (m_phase != Phase::idle || m_onboardingInProgress)
        return;
    const Duration now = m_parts.clock.monotonicNow();
    if (m_lastArmedAt && toSeconds(now - *m_lastArmedAt) < rearmSeconds)
        return;
    m_lastArmedAt = now;
    const GagRun::Generation generation = m_run.beginRun();
    prepareFire();
    setPhase(Phase::awaitingStage);
    m_run.start(QStringLiteral("doru arrival stage wait"),
                [this, generation](TaskContext context) -> QCoro::Task<> {
                    co_await awaitStage(context, generation);
                });
}

std::optional<QString> DoruArrivalSession::fireVideoPath(const QString& packRoot)
{
    // Qt's video path on Linux plays the common containers; the pack may carry either beside
    // the original.
    for (const char* name : {"art/fire_explosion.mov", "art/fire_explosion.mp4", "art/fire_explosion.webm"}) {
        const QString path = packRoot + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

void DoruArrivalSession::prepareFire()
{
    m_fireVideo = QUrl();
    if (m_parts.accessibility && m_parts.accessibility->reduceMotion())
        return;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack)
        return;
    if (const auto path = fireVideoPath(pack->rootURL().toLocalFile()))
        m_fireVideo = QUrl::fromLocalFile(*path);
}

bool DoruArrivalSession::stageCanBeSeen() const
{
    // Asked afresh: roaming records the presence only before its next step.
    const auto kind = m_parts.locomotion.stagePresence().currentDesktopStagePresence().kind();
    return m_parts.overlay.overlayShouldBeVisible() &&
           (kind == DesktopStagePresence::Kind::entering || kind == DesktopStagePresence::Kind::onstage);
}

QCoro::Task<> DoruArrivalSession::awaitStage(TaskContext context, GagRun::Generation generation)
{
    const Duration deadline = m_parts.clock.monotonicNow() + seconds(longestStageWait);
    for (;;) {
        if (m_parts.clock.monotonicNow() >= deadline) {
            if (m_run.isCurrent(generation))
                settleIdle();
            co_return;
        }
        if (!m_run.isCurrent(generation))
            co_return;
        if (stageCanBeSeen()) {
            beginFanfare(generation);
            co_return;
        }
        co_await context.sleepTolerant(seconds(stagePoll));
    }
}

void DoruArrivalSession::beginFanfare(GagRun::Generation generation)
{
    setPhase(Phase::performing);
    if (m_parts.eventAudio)
        m_parts.eventAudio->playEventSound(QStringLiteral("doru_doru_doru"), m_parts.scene.selectedPack());
    m_run.record(QStringLiteral("_started"),
                 {{QStringLiteral("has_fire"),
                   m_fireVideo.isEmpty() ? QStringLiteral("false") : QStringLiteral("true")}});
    m_run.start(QStringLiteral("doru arrival fanfare"),
                [this, generation](TaskContext context) -> QCoro::Task<> {
                    const bool cancelled = co_await context.sleepTolerant(seconds(fanfareSeconds));
                    if (!cancelled && m_run.isCurrent(generation))
                        settleIdle();
                });
}

void DoruArrivalSession::cancelIfActive()
{
    m_run.invalidate();
    settleIdle();
}

void DoruArrivalSession::settleIdle()
{
    m_run.dropTask();
    m_fireVideo = QUrl();
    setPhase(Phase::idle);
}

void DoruArrivalSession::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    const bool wasPerforming = performing();
    m_phase = phase;
    Q_EMIT phaseChanged();
    if (wasPerforming != performing())
        Q_EMIT performingChanged(performing());
}

} // namespace plumora
