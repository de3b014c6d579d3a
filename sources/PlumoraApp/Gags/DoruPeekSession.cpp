#include "PlumoraApp/Gags/DoruPeekSession.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Gags/DesktopGagPolicy.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/Worker.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

namespace plumora {

namespace {
constexpr std::pair<double, double> kWalkVariance{0.82, 1.22};

// The giant wears the pack's default skin and none of the figure's accessories. Off the main
// thread; none when the pack's skeleton cannot be read or made into a scene.
std::shared_ptr<NativeSpineScene> buildGiant(const CompanionPack& pack, const QString& skin,
                                             const QString& clip)
{
    try {
        const auto skeleton = NativeSpineSharedSkeleton::load(pack, {});
        if (!skeleton)
            return nullptr;
        return skeleton->makeScene(skin, {}, {}, clip);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Not a coroutine itself: GCC 12 destroys a lambda temporary twice inside co_await.
QCoro::Task<std::shared_ptr<NativeSpineScene>> buildGiantOnWorker(const CompanionPack& pack,
                                                                  const QString& skin, const QString& clip)
{
    return runOnWorker([pack, skin, clip] { return buildGiant(pack, skin, clip); });
}

DoruPeekSession::PeekSide otherSide(DoruPeekSession::PeekSide side)
{
    return side == DoruPeekSession::PeekSide::left ? DoruPeekSession::PeekSide::right
                                                   : DoruPeekSession::PeekSide::left;
}
} // namespace

DoruPeekSession::DoruPeekSession(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_run({.clock = parts.clock,
                                              .owner = this,
                                              .journal = parts.journal,
                                              .eventWord = QStringLiteral("doru_peek"),
                                              .category = QStringLiteral("companion")})
{
}

DoruPeekSession::~DoruPeekSession() = default;

std::optional<QString> DoruPeekSession::resolveSigmaClip(const NativeSpineScene* scene)
{
    if (!scene)
        return std::nullopt;
    for (const QString& name : scene->runtimeAnimationNames())
        if (name.toLower().contains(QStringLiteral("sigma")))
            return name;
    return std::nullopt;
}

QRectF DoruPeekSession::giantFrame(QSizeF avatarSize, QSizeF stageSize) const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return GiantPeekGeometry::giantFrame(m_phase.side, avatarSize, stageSize,
                                         pack ? std::optional<QString>(pack->id()) : std::nullopt);
}

std::optional<QString> DoruPeekSession::skipReason() const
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
    if (!resolveSigmaClip(m_parts.scene.companionScene().get()))
        return QStringLiteral("no_sigma_clip");
    return std::nullopt;
}

void DoruPeekSession::devForcePeek()
{
    Q_EMIT menuPanelCloseRequested();
    begin(true);
}

void DoruPeekSession::begin(bool isDev)
{
    if (const auto reason = skipReason()) {
        m_run.recordSkipped(*reason);
        return;
    }
    const GagRun::Generation generation = m_run.beginRun();
    m_sigmaClipName = resolveSigmaClip(m_parts.scene.companionScene().get());
    const bool startedLeft = m_parts.stage.currentDesktopProgress(m_parts.clock.now()) < 0.5;
    // Only the motion is claimed: the figure walks off on its own legs, so it is not held.
    DesktopStageModel& stage = m_parts.stage;
    const std::uint64_t sequenceID = stage.beginDesktopMotionSequence();
    stage.clearCursorAttention();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    setPhase({Phase::Kind::exiting, PeekSide::left, sequenceID});
    m_run.recordStarted(isDev);
    const double exitTarget = startedLeft ? exitLeft : exitRight;
    m_run.start(
        QStringLiteral("doru peek"),
        [this, generation, sequenceID, exitTarget, startedLeft](TaskContext context) -> QCoro::Task<> {
            co_await run(context, generation, sequenceID, exitTarget, startedLeft);
        });
}

QCoro::Task<> DoruPeekSession::run(TaskContext context, GagRun::Generation generation,
                                   std::uint64_t sequenceID, double exitTarget, bool startedLeft)
{
    const DesktopTravelPlan exit =
        m_parts.planner.desktopTravelPlan(exitTarget, DesktopTravelPace::walk, kWalkVariance);
    co_await m_parts.locomotion.performDesktopWalkCycle(context, exit, false);
    if (lostTheFigure(generation, context))
        co_return;
    setMainFigureHidden(true);

    const CompanionPack* selected = m_parts.scene.selectedPack();
    std::shared_ptr<NativeSpineScene> giant;
    if (selected) {
        const QString skin =
            selected->manifest().display ? selected->manifest().display->defaultSkin : QString();
        giant = co_await buildGiantOnWorker(*selected, skin, m_sigmaClipName.value_or(QString()));
    }
    // The session may have gone, or been cancelled, while the giant was built: a built giant
    // is then simply dropped.
    if (context.isCancelled())
        co_return;
    if (lostTheFigure(generation, context))
        co_return;

    if (!giant) {
        m_run.recordSkipped(QStringLiteral("giant_build_failed"));
        setMainFigureHidden(false);
        setPhase({Phase::Kind::returning, m_phase.side, sequenceID});
    } else {
        setGiant(std::move(giant));
        const PeekSide first = startedLeft ? PeekSide::right : PeekSide::left;
        setPhase({Phase::Kind::peeking, first, sequenceID});
        playBoom();
        const double hold = resolvedSigmaDuration();
        co_await context.sleepTolerant(seconds(hold));
        if (lostTheFigure(generation, context))
            co_return;
        if (m_parts.random.uniformInt(0, 2) == 0) {
            setPhase({Phase::Kind::peeking, otherSide(first), sequenceID});
            playBoom();
            co_await context.sleepTolerant(seconds(hold));
            if (lostTheFigure(generation, context))
                co_return;
        }
        setPhase({Phase::Kind::returning, m_phase.side, sequenceID});
        setMainFigureHidden(false);
    }

    const DesktopTravelPlan back =
        m_parts.planner.desktopTravelPlan(returnTarget, DesktopTravelPace::run, kWalkVariance);
    co_await m_parts.locomotion.performDesktopWalkCycle(context, back, false);
    if (m_run.isCurrent(generation))
        finish(sequenceID);
}

bool DoruPeekSession::stillValid(GagRun::Generation generation, const TaskContext& context) const
{
    return m_run.isCurrent(generation) && !context.isCancelled() &&
           m_parts.scene.activePlacement() == CompanionPlacement::desktop &&
           !m_parts.stage.desktopIsDragging() && !m_parts.stage.desktopIsAirborne();
}

bool DoruPeekSession::lostTheFigure(GagRun::Generation generation, const TaskContext& context)
{
    if (stillValid(generation, context))
        return false;
    // A cancel has already cleaned up; a run that lost the figure otherwise ends as one.
    if (m_run.isCurrent(generation) && !context.isCancelled())
        cancelIfActive();
    return true;
}

double DoruPeekSession::resolvedSigmaDuration() const
{
    const double seconds = m_giantScene ? m_giantScene->duration(m_sigmaClipName) : 0;
    return seconds > 0 ? seconds : holdWithoutDuration;
}

void DoruPeekSession::playBoom()
{
    if (m_parts.eventAudio)
        m_parts.eventAudio->playEventSound(QStringLiteral("boom_sound_effect"), m_parts.scene.selectedPack());
}

void DoruPeekSession::finish(std::uint64_t sequenceID)
{
    m_run.dropTask();
    if (!active())
        return;
    clearPresentation();
    m_parts.bracket.settleDesktopGagIdleIfCurrent(sequenceID, false);
    m_run.recordCompleted(QStringLiteral("completed"));
}

void DoruPeekSession::cancelIfActive()
{
    m_run.invalidate();
    if (!active())
        return;
    clearPresentation();
    m_run.recordCompleted(QStringLiteral("cancelled"));
}

void DoruPeekSession::clearPresentation()
{
    setPhase({});
    m_sigmaClipName.reset();
    setMainFigureHidden(false);
    setGiant(nullptr);
}

void DoruPeekSession::setPhase(const Phase& phase)
{
    if (phase == m_phase)
        return;
    const bool wasActive = active();
    const bool wasPeeking = peeking();
    const PeekSide wasSide = m_phase.side;
    m_phase = phase;
    if (wasActive != active())
        Q_EMIT activeChanged();
    if (wasPeeking != peeking() || wasSide != m_phase.side)
        Q_EMIT peekChanged();
}

void DoruPeekSession::setMainFigureHidden(bool hidden)
{
    if (hidden == m_mainFigureHidden)
        return;
    m_mainFigureHidden = hidden;
    Q_EMIT mainFigureHiddenChanged(hidden);
}

void DoruPeekSession::setGiant(std::shared_ptr<NativeSpineScene> scene)
{
    if (scene == m_giantScene)
        return;
    if (m_giantReference)
        m_giantReference->deleteLater();
    m_giantScene = std::move(scene);
    m_giantReference = m_giantScene ? new NativeSpineSceneReference(m_giantScene, this) : nullptr;
    Q_EMIT peekChanged();
}

NativeSpineSceneReference* DoruPeekSession::giantSceneReference() const
{
    return m_giantReference;
}

QString DoruPeekSession::peekSideText() const
{
    return m_phase.side == PeekSide::left ? QStringLiteral("left") : QStringLiteral("right");
}

} // namespace plumora
