#include "PlumoraApp/Gags/DoruGlitchSession.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Gags/DesktopGagPolicy.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

namespace plumora {

namespace {
constexpr std::pair<double, double> kRunBackVariance{0.82, 1.22};

QString formatted(double value)
{
    return QString::asprintf("%.3f", value);
}
} // namespace

DoruGlitchSession::DoruGlitchSession(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_run({.clock = parts.clock,
                                              .owner = this,
                                              .journal = parts.journal,
                                              .eventWord = QStringLiteral("doru_glitch"),
                                              .category = QStringLiteral("desktop")})
{
}

DoruGlitchSession::~DoruGlitchSession() = default;

double DoruGlitchSession::progressNow() const
{
    return m_parts.stage.currentDesktopProgress(m_parts.clock.now());
}

std::optional<QString> DoruGlitchSession::resolvedGlitchClip() const
{
    const auto scene = m_parts.scene.companionScene();
    if (!scene)
        return std::nullopt;
    for (const QString& name : scene->runtimeAnimationNames()) {
        const QString lower = name.toLower();
        if (lower.contains(QStringLiteral("glitch")) && !lower.contains(QStringLiteral("come_back")))
            return name;
    }
    return std::nullopt;
}

std::optional<QString> DoruGlitchSession::resolvedComeBackClip() const
{
    const auto scene = m_parts.scene.companionScene();
    if (!scene)
        return std::nullopt;
    for (const QString& name : scene->runtimeAnimationNames())
        if (name.toLower().contains(QStringLiteral("glitch_come_back")))
            return name;
    return std::nullopt;
}

std::optional<QString> DoruGlitchSession::skipReason() const
{
    if (active())
        return QStringLiteral("already_active");
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        return QStringLiteral("not_desktop");
    if (!DesktopGagPolicy::isSupported(m_parts.scene.selectedPack()))
        return QStringLiteral("pack_not_supported");
    if (m_parts.stage.desktopIsDragging() || m_parts.stage.desktopIsAirborne())
        return QStringLiteral("interacting");
    if (m_parts.accessibility && m_parts.accessibility->reduceMotion())
        return QStringLiteral("reduce_motion");
    if (!resolvedGlitchClip())
        return QStringLiteral("no_glitch_clip");
    return std::nullopt;
}

double DoruGlitchSession::playForHold(const QString& clip, double holdWithoutDuration)
{
    const auto scene = m_parts.scene.companionScene();
    const double duration = scene ? scene->duration(clip) : 0;
    m_parts.playback.setCompanionPlayback(clip, false, {}, {}, true, 1.0f);
    return duration > 0 ? duration : holdWithoutDuration;
}

void DoruGlitchSession::begin(bool isDev)
{
    if (const auto reason = skipReason()) {
        m_run.recordSkipped(*reason);
        return;
    }
    const GagRun::Generation generation = m_run.beginRun();
    const std::uint64_t sequenceID = m_parts.bracket.beginDesktopGagBase();
    const double hold = playForHold(*resolvedGlitchClip(), glitchHoldWithoutDuration);
    setPhase({Phase::Kind::glitching, sequenceID});
    m_run.recordStarted(isDev);
    m_run.start(QStringLiteral("doru glitch"),
                [this, hold, generation, sequenceID](TaskContext context) -> QCoro::Task<> {
                    co_await run(context, hold, generation, sequenceID);
                });
}

QCoro::Task<> DoruGlitchSession::run(TaskContext context, double glitchHold, GagRun::Generation generation,
                                     std::uint64_t sequenceID)
{
    co_await context.sleepTolerant(seconds(glitchHold));
    if (!m_run.isCurrent(generation))
        co_return;
    const bool fromLeft = vanishesLeft(progressNow());
    parkOffstage(fromLeft);
    setPhase({Phase::Kind::returning, sequenceID});

    co_await context.sleepTolerant(seconds(offstagePause));
    if (!m_run.isCurrent(generation))
        co_return;
    m_parts.settling.restoreDesktopIdlePose(false, false);
    const double target = fromLeft ? returnLeft : returnRight;
    m_run.record(
        QStringLiteral("_debug_walk_start"),
        {{QStringLiteral("start_progress"), formatted(progressNow())},
         {QStringLiteral("target"), formatted(target)},
         {QStringLiteral("from_left"), fromLeft ? QStringLiteral("true") : QStringLiteral("false")}});
    const DesktopTravelPlan plan =
        m_parts.planner.desktopTravelPlan(target, DesktopTravelPace::run, kRunBackVariance);
    co_await m_parts.locomotion.performDesktopWalkCycle(context, plan, false);
    if (!m_run.isCurrent(generation))
        co_return;

    // A run cut short or refused leaves the figure beyond the edge: put it where it was going.
    if (const double progress = progressNow(); progress < 0 || progress > 1) {
        m_parts.stage.setDesktopCompanionFacing(fromLeft ? DesktopCompanionFacing::right
                                                         : DesktopCompanionFacing::left);
        m_parts.settling.settleDesktopMotion(target);
    }
    const auto comeBack = resolvedComeBackClip();
    if (!comeBack) {
        finish(sequenceID);
        co_return;
    }
    setPhase({Phase::Kind::recovering, sequenceID});
    const double hold = playForHold(*comeBack, comeBackHoldWithoutDuration);
    co_await context.sleepTolerant(seconds(hold));
    if (m_run.isCurrent(generation))
        finish(sequenceID);
}

void DoruGlitchSession::parkOffstage(bool fromLeft)
{
    m_parts.stage.setDesktopCompanionFacing(fromLeft ? DesktopCompanionFacing::right
                                                     : DesktopCompanionFacing::left);
    m_parts.settling.settleDesktopMotion(fromLeft ? parkLeft : parkRight);
}

void DoruGlitchSession::restoreVisibleOnStage()
{
    if (const double progress = progressNow(); progress < 0 || progress > 1) {
        const bool left = progressNow() < 0.5;
        m_parts.stage.setDesktopCompanionFacing(left ? DesktopCompanionFacing::right
                                                     : DesktopCompanionFacing::left);
        m_parts.settling.settleDesktopMotion(left ? returnLeft : returnRight);
    }
    m_parts.settling.restoreDesktopIdlePose(false, false);
}

void DoruGlitchSession::finish(std::uint64_t sequenceID)
{
    m_run.dropTask();
    if (!active())
        return;
    setPhase({});
    m_parts.bracket.settleDesktopGagIdleIfCurrent(sequenceID, false);
    m_run.recordCompleted(QStringLiteral("completed"));
}

void DoruGlitchSession::cancelIfActive()
{
    m_run.invalidate();
    const bool wasRunning = active();
    setPhase({});
    if (m_parts.scene.activePlacement() == CompanionPlacement::desktop) {
        const double progress = progressNow();
        if (wasRunning || progress < 0 || progress > 1)
            restoreVisibleOnStage();
    }
    if (wasRunning)
        m_run.recordCompleted(QStringLiteral("cancelled"));
}

void DoruGlitchSession::setPhase(const Phase& phase)
{
    if (phase == m_phase)
        return;
    const bool wasActive = active();
    m_phase = phase;
    if (wasActive != active())
        Q_EMIT activeChanged();
}

} // namespace plumora
