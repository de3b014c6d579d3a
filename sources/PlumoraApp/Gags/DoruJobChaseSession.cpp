#include "PlumoraApp/Gags/DoruJobChaseSession.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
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

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace plumora {

namespace {
constexpr std::pair<double, double> kWalkBackVariance{0.82, 1.22};
} // namespace

DoruJobChaseSession::DoruJobChaseSession(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_run({.clock = parts.clock,
                                              .owner = this,
                                              .journal = parts.journal,
                                              .eventWord = QStringLiteral("doru_job_chase"),
                                              .category = QStringLiteral("companion")})
{
}

DoruJobChaseSession::~DoruJobChaseSession() = default;

double DoruJobChaseSession::scareHold(double clipSeconds)
{
    return std::clamp(clipSeconds, shortestScare, longestScare);
}

QRectF DoruJobChaseSession::chaseFrame(QSizeF stageSize, double dockHeight) const
{
    if (!m_chase)
        return {};
    const double elapsed = double(m_chase->startedAt.msecsTo(m_parts.clock.now())) / 1000.0;
    return JobChaseGeometry::pictureFrame(QSizeF(m_chase->image.size()), m_chase->entrySide, elapsed,
                                          m_chase->slideDuration, stageSize, dockHeight);
}

std::optional<QString> DoruJobChaseSession::loadPicture(QImage& image, QString& path) const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack)
        return QStringLiteral("no_chase_image");
    path = QDir(pack->rootURL().toLocalFile()).filePath(QString::fromLatin1(pictureFile));
    if (!QFileInfo::exists(path))
        return QStringLiteral("no_chase_image");
    QImageReader reader(path);
    image = reader.read();
    if (image.isNull())
        return QStringLiteral("chase_image_decode_failed");
    return std::nullopt;
}

std::optional<QString> DoruJobChaseSession::skipReason() const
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
    const auto scene = m_parts.scene.companionScene();
    if (!scene || !scene->containsAnimation(QString::fromLatin1(scareClip)) ||
        !scene->containsAnimation(QString::fromLatin1(runClip)))
        return QStringLiteral("no_job_clips");
    return std::nullopt;
}

void DoruJobChaseSession::begin(bool isDev)
{
    if (const auto reason = skipReason()) {
        m_run.recordSkipped(*reason);
        return;
    }
    Chase chase;
    QString path;
    if (const auto reason = loadPicture(chase.image, path)) {
        m_run.recordSkipped(*reason);
        return;
    }
    chase.source = QUrl::fromLocalFile(path);

    const bool facingRight = m_parts.stage.desktopCompanionFacing() == DesktopCompanionFacing::right;
    const double flightTarget = JobChaseGeometry::flightTarget(facingRight);
    chase.entrySide = JobChaseGeometry::entrySide(facingRight);
    const auto scene = m_parts.scene.companionScene();
    const double scareSeconds = scene ? scene->duration(QString::fromLatin1(scareClip)) : scareWithoutScene;

    const GagRun::Generation generation = m_run.beginRun();
    const std::uint64_t sequenceID = m_parts.bracket.beginDesktopGagBase();
    CompanionRuntimeState state = m_parts.scene.state();
    state.lastEmote = QStringLiteral("scared");
    m_parts.scene.setState(state);
    m_parts.playback.setCompanionPlayback(QString::fromLatin1(scareClip), false, {}, {}, true, 1.0f);
    setPhase({Phase::Kind::scaring, sequenceID});
    const double hold = scareHold(scareSeconds);
    m_run.recordStarted(isDev);
    m_run.start(
        QStringLiteral("doru job chase"),
        [this, hold, generation, sequenceID, flightTarget, chase](TaskContext context) -> QCoro::Task<> {
            co_await run(context, hold, generation, sequenceID, flightTarget, chase);
        });
}

QCoro::Task<> DoruJobChaseSession::run(TaskContext context, double scareHold, GagRun::Generation generation,
                                       std::uint64_t sequenceID, double flightTarget, Chase chase)
{
    co_await context.sleepTolerant(seconds(scareHold));
    if (!m_run.isCurrent(generation))
        co_return;
    if (!stillValid(sequenceID)) {
        // Something else took the figure during the scare: the run ends where it stands, with
        // no completion, so roaming and the next chase are free again.
        m_run.recordSkipped(QStringLiteral("interrupted"));
        m_run.dropTask();
        setChase(std::nullopt);
        setPhase({});
        co_return;
    }

    setPhase({Phase::Kind::fleeing, sequenceID});
    // Toward the pursuer, as at the start: the figure runs backwards from it.
    m_parts.stage.setDesktopCompanionFacing(flightTarget < 0.5 ? DesktopCompanionFacing::right
                                                               : DesktopCompanionFacing::left);
    const double start = m_parts.stage.currentDesktopProgress(m_parts.clock.now());
    std::optional<double> variantSpeed;
    if (m_parts.animations)
        if (const auto variants = m_parts.animations->movementVariants(DesktopTravelPace::run);
            !variants.empty())
            variantSpeed = variants.front().speed;
    const double runDuration = JobChaseGeometry::runDuration(start, flightTarget, variantSpeed);
    chase.startedAt = m_parts.clock.now();
    chase.slideDuration = JobChaseGeometry::slideDuration(runDuration);
    setChase(chase);

    const DesktopTravelPlan flight{.targetProgress = flightTarget,
                                   .pace = DesktopTravelPace::run,
                                   .duration = runDuration,
                                   .animationName = QString::fromLatin1(runClip)};
    co_await m_parts.locomotion.performDesktopWalkCycle(context, flight, true);
    if (!m_run.isCurrent(generation))
        co_return;
    if (const double remaining = chase.slideDuration - runDuration; remaining > 0) {
        co_await context.sleepTolerant(seconds(remaining));
        if (!m_run.isCurrent(generation))
            co_return;
    }

    setPhase({Phase::Kind::returning, sequenceID});
    setChase(std::nullopt);
    co_await context.sleepTolerant(seconds(waitBeyondEdge));
    if (!m_run.isCurrent(generation))
        co_return;
    if (!figureOnTheFloor()) {
        finish();
        co_return;
    }
    const DesktopTravelPlan back = m_parts.planner.desktopTravelPlan(
        flightTarget < 0.5 ? returnLeft : returnRight, DesktopTravelPace::walk, kWalkBackVariance);
    co_await m_parts.locomotion.performDesktopWalkCycle(context, back, false);
    if (m_run.isCurrent(generation))
        finish();
}

bool DoruJobChaseSession::figureOnTheFloor() const
{
    return m_parts.scene.activePlacement() == CompanionPlacement::desktop &&
           !m_parts.stage.desktopIsDragging() && !m_parts.stage.desktopIsAirborne();
}

bool DoruJobChaseSession::stillValid(std::uint64_t sequenceID) const
{
    return m_parts.stage.desktopMotionSequenceID() == sequenceID && figureOnTheFloor();
}

void DoruJobChaseSession::finish()
{
    m_run.dropTask();
    setChase(std::nullopt);
    if (!active())
        return;
    setPhase({});
    if (figureOnTheFloor())
        m_parts.settling.restoreDesktopIdlePose(false, false);
    m_run.recordCompleted(QStringLiteral("completed"));
}

void DoruJobChaseSession::cancelIfActive()
{
    m_run.invalidate();
    setChase(std::nullopt);
    if (!active())
        return;
    setPhase({});
    if (figureOnTheFloor())
        m_parts.settling.restoreDesktopIdlePose(false, false);
    m_run.recordCompleted(QStringLiteral("cancelled"));
}

void DoruJobChaseSession::setPhase(const Phase& phase)
{
    if (phase == m_phase)
        return;
    const bool wasActive = active();
    m_phase = phase;
    if (wasActive != active())
        Q_EMIT activeChanged();
}

void DoruJobChaseSession::setChase(std::optional<Chase> chase)
{
    if (!chase && !m_chase)
        return;
    m_chase = std::move(chase);
    Q_EMIT chaseChanged();
}

} // namespace plumora
