#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Locomotion/PerchApplicationClassifier.h"
#include "PlumoraApp/Desktop/Locomotion/PerchFlightRules.h"
#include "PlumoraApp/Desktop/Locomotion/WalkablePlatformRules.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraPlatformKit/ElementScanner/FocusedWindowElementScanner.h"
#include "PlumoraPlatformKit/Logging.h"

#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcSpatialPerch, "com.plumora.app.spatial.perch")

namespace plumora {

namespace {

QRectF perchTargetRect(const WindowSnapTarget& target)
{
    return {target.screenRect.x, target.screenRect.y, target.screenRect.width, target.screenRect.height};
}

// The stage to fall back on when the walk part gives none.
PerchStageMetrics perchFallbackMetrics(const DesktopStageModel&)
{
    return {QRectF(0, 0, 1440, 900), QSizeF(1440, 900), QSizeF(0, 0)};
}

QSet<QString> platformIDsOf(const std::vector<WalkablePlatform>& platforms)
{
    QSet<QString> ids;
    for (const auto& platform : platforms)
        ids.insert(platform.id);
    return ids;
}

} // namespace

DesktopSnapPerchController::DesktopSnapPerchController(const Parts& parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_autonomy(parts.autonomy), m_scene(parts.scene),
      m_chat(parts.chat), m_playback(parts.playback), m_resolution(parts.resolution),
      m_catalog(parts.catalog), m_flight(parts.flight), m_random(parts.random), m_status(parts.status),
      m_settling(parts.settling), m_responses(parts.responses), m_landing(parts.landing),
      m_motion(parts.motion), m_access(parts.accessibility),
      m_perchTask(parts.stage.clock(), this, QStringLiteral("snap perch"))
{
}

DesktopSnapPerchController::~DesktopSnapPerchController()
{
    // The running perch wakes once more as its task is cancelled; by now the neighbours built
    // after it may be gone, so it touches only the parts built before it.
    m_tearingDown = true;
    m_perchTask.cancel();
}

bool DesktopSnapPerchController::isPerched() const
{
    return m_stage.desktopActivePerchPlatformID().has_value();
}

bool DesktopSnapPerchController::onDesktop() const
{
    return m_scene.activePlacement() == CompanionPlacement::desktop;
}

std::optional<PerchStageMetrics> DesktopSnapPerchController::stageMetrics() const
{
    return m_catalog.currentStageMetrics();
}

bool DesktopSnapPerchController::ownsPerch(const TaskContext& context, const QString& platformID) const
{
    return !context.isCancelled() && m_stage.desktopActivePerchPlatformID() == platformID;
}

void DesktopSnapPerchController::clearPerchState()
{
    m_stage.setDesktopActivePerchPlatformID(std::nullopt);
    m_enteredAt.reset();
    m_elementRelRect.reset();
}

bool DesktopSnapPerchController::commitSnapToPlatform(const QString& platformID, double dropProgress,
                                                      bool includeTakeoff, bool creatorOwned,
                                                      double arcEmphasis,
                                                      std::optional<HobbyPerchPerformance> hobby)
{
    const auto& platforms = m_stage.desktopWalkablePlatforms();
    const auto platform =
        std::find_if(platforms.begin(), platforms.end(),
                     [&platformID](const WalkablePlatform& p) { return p.id == platformID; });
    if (platform == platforms.end()) {
        qCInfo(lcSpatialPerch).noquote() << "Snap commit aborted (platform vanished):" << platformID;
        return false;
    }
    const WindowSnapTarget* target = m_catalog.cachedTarget(platformID);
    if (!target || !target->ownerProcessID) {
        qCInfo(lcSpatialPerch).noquote() << "Snap commit aborted (target not in cache):" << platformID;
        return false;
    }
    // Copied before the running perch is cancelled: its recovery may change the stage.
    const WalkablePlatform chosen = *platform;
    const WindowSnapTarget window = *target;
    const auto generation = m_perchGeneration.advance();
    cancelActiveSnapPerch(SnapPerchExitReason::replaced);

    const double progress =
        std::max(chosen.leadingEdgeProgress, std::min(chosen.trailingEdgeProgress, dropProgress));
    m_stage.setDesktopActivePerchPlatformID(platformID);
    m_enteredAt = m_stage.clock().now();
    m_elementRelRect.reset();
    qCInfo(lcSpatialPerch).noquote() << QStringLiteral("Snap commit %1 at progress %2 ownerPID=%3")
                                            .arg(platformID)
                                            .arg(progress, 0, 'f', 2)
                                            .arg(*window.ownerProcessID);
    startLifecycle(Commit{platformID, *window.ownerProcessID, window.ownerBundleIdentifier,
                          window.ownerApplicationName, perchTargetRect(window), progress, chosen.height,
                          includeTakeoff, creatorOwned, arcEmphasis, std::move(hobby), generation});
    return true;
}

void DesktopSnapPerchController::startLifecycle(Commit commit)
{
    m_perchTask.start([this, commit = std::move(commit)](TaskContext context) -> QCoro::Task<> {
        return runSnapPerchLifecycle(context, commit);
    });
}

void DesktopSnapPerchController::cancelActiveSnapPerch(SnapPerchExitReason reason)
{
    if (!m_perchTask.isRunning() && !isPerched())
        return;
    qCInfo(lcSpatialPerch).noquote() << "Cancel perch:" << rawValue(reason);
    m_perchTask.cancel();
    clearPerchState();
}

QCoro::Task<> DesktopSnapPerchController::runSnapPerchLifecycle(TaskContext context, Commit commit)
{
    const auto metrics = stageMetrics().value_or(perchFallbackMetrics(m_stage));
    const double stageWidth = metrics.stageSize.width();
    const double stageHeight = metrics.stageSize.height();
    const double avatarHeight = metrics.avatarSize.height();

    std::optional<CompanionJumpVariantManifest> variant;
    if (const auto* pack = m_scene.selectedPack(); pack && pack->manifest().animations)
        variant = weightedChoice(
            pack->manifest().animations->jump, [](const CompanionJumpVariantManifest& v) { return v.weight; },
            m_random);

    const std::uint64_t sequence = m_stage.beginDesktopMotionSequence();
    if (commit.creatorOwned)
        m_autonomy.setCreatorActivitySequenceID(sequence);

    PerchFlightRules::FlightShape shape;
    if (commit.includeTakeoff) {
        const double rise = std::max(0.0, commit.targetLift - m_stage.desktopCompanionLift());
        const double horizontal =
            stageWidth *
            std::abs(commit.targetProgress - m_stage.currentDesktopProgress(m_stage.clock().now()));
        shape = PerchFlightRules::takeoffFlight(rise, horizontal, stageHeight, avatarHeight,
                                                commit.targetLift, commit.arcEmphasis);
    } else {
        shape = PerchFlightRules::dropFlight(stageHeight, avatarHeight, commit.targetLift);
    }
    const auto clip = [](const QString& name) {
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    };
    DesktopArcTraversalRequest request{sequence,
                                       commit.targetProgress,
                                       commit.targetLift,
                                       shape.peakAdditionalLift,
                                       shape.duration,
                                       variant ? clip(variant->phase1) : std::nullopt,
                                       variant ? clip(variant->phase2) : std::nullopt,
                                       variant ? clip(variant->phase3) : std::nullopt,
                                       QStringLiteral("perch"),
                                       commit.includeTakeoff};
    const bool landed = co_await m_flight.performDesktopArcTraversal(context, std::move(request));
    if (commit.creatorOwned && m_autonomy.creatorActivitySequenceID() == sequence)
        m_autonomy.setCreatorActivitySequenceID(std::nullopt);

    if (!landed || !ownsPerch(context, commit.platformID)) {
        co_await recoverFromUnsettledFlight(context, commit);
        Q_EMIT perchLifecycleEnded(commit.platformID);
        co_return;
    }

    const bool music = PerchApplicationClassifier::isMusicApplication(commit.ownerIdentity, commit.ownerName);
    if (music) {
        const CompanionAnimationPlayback dance =
            dogeMusicPerchEntryPlayback().value_or(excursionPlayback(true));
        setLastEmote(dance.emote);
        m_playback.applyCompanionPlayback(dance, true);
        qCInfo(lcSpatialPerch).noquote()
            << QStringLiteral("Music-app perch detected (bundle=%1, name=%2) — dancing")
                   .arg(commit.ownerIdentity.value_or(QStringLiteral("?")),
                        spatialDebugNamesAllowed() ? commit.ownerName.value_or(QStringLiteral("?"))
                                                   : QStringLiteral("…"));
        scheduleMusicPerchDanceWindDown(commit.platformID);
    } else if (commit.hobby) {
        co_await applyHobbyPerchPlayback(context, *commit.hobby, commit.platformID);
    } else {
        co_await applyQuietSnapPerchPlayback(context, commit.platformID);
    }

    std::optional<PerchHoldRange> hold;
    if (commit.includeTakeoff) {
        if (commit.hobby)
            hold = PerchHoldRange{commit.hobby->sustainSeconds, commit.hobby->sustainSeconds};
        else
            hold = music ? PerchHoldRange{35, 60} : PerchHoldRange{15, 45};
    }
    co_await runSlowFollowTracker(context, commit.platformID, commit.initialRect, hold, commit.hobby);
    Q_EMIT perchLifecycleEnded(commit.platformID);
}

QCoro::Task<> DesktopSnapPerchController::recoverFromUnsettledFlight(TaskContext context,
                                                                     const Commit& commit)
{
    qCInfo(lcSpatialPerch).noquote()
        << QStringLiteral("Snap arc aborted before settle (%1) — recovering").arg(commit.platformID);
    // A newer perch owns the figure and the perch state; this flight leaves both to it.
    if (m_tearingDown || !m_perchGeneration.isCurrent(commit.generation))
        co_return;
    const bool recoverInPlace = ownsPerch(context, commit.platformID) && onDesktop();
    clearPerchState();
    m_stage.setDesktopIsAirborne(false);
    if (recoverInPlace && !m_stage.desktopIsDragging() && m_stage.desktopCompanionLift() > 0) {
        const auto metrics = stageMetrics().value_or(perchFallbackMetrics(m_stage));
        m_landing.launchDesktopThrow(
            DesktopThrowRelease{false, 0, 0, 0, metrics.stageSize, metrics.avatarSize});
        co_return;
    }
    m_stage.setDesktopCompanionLift(0);
    m_settling.restoreDesktopIdlePose(true, false);
}

std::optional<QString> DesktopSnapPerchController::perchHopAnimationName()
{
    const auto* pack = m_scene.selectedPack();
    if (pack && pack->manifest().animations) {
        const auto& animations = *pack->manifest().animations;
        const auto variant = weightedChoice(
            animations.jump, [](const CompanionJumpVariantManifest& v) { return v.weight; }, m_random);
        if (variant && !variant->phase3.isEmpty())
            return variant->phase3;
        if (!animations.idle.empty())
            return animations.idle.front().animation;
    }
    return m_playback.randomIdleAnimationName(nullptr, false);
}

void DesktopSnapPerchController::setLastEmote(const QString& emote)
{
    m_scene.updateState([&emote](CompanionRuntimeState& state) { state.lastEmote = emote; });
}

std::vector<WindowSnapTarget> DesktopSnapPerchController::autonomousPerchCandidates() const
{
    const QSet<QString> platformIDs = platformIDsOf(m_stage.desktopWalkablePlatforms());
    std::vector<WindowSnapTarget> candidates;
    for (const auto& target : m_catalog.desktopCachedSnapTargets()) {
        if (target.kind == WindowSnapTarget::Kind::windowTopEdge && target.ownerProcessID &&
            platformIDs.contains(target.id))
            candidates.push_back(target);
    }
    return candidates;
}

std::optional<WindowSnapTarget>
DesktopSnapPerchController::chooseAutonomousPerchTarget(const std::vector<WindowSnapTarget>& candidates)
{
    if (candidates.empty())
        return std::nullopt;
    const auto frontmost = std::find_if(candidates.begin(), candidates.end(),
                                        [](const WindowSnapTarget& target) { return target.isFrontmost; });
    if (frontmost != candidates.end() && frontmost->ownerProcessID)
        FocusedWindowElementScanner::enableWebAccessibility(*frontmost->ownerProcessID);
    return weightedChoice(
        candidates,
        [](const WindowSnapTarget& target) {
            const double base = std::max(0.08, target.relevance);
            return target.isFrontmost ? base * 8 : base;
        },
        m_random);
}

std::optional<WindowSnapTarget>
DesktopSnapPerchController::selectAutonomousPerchTarget(const QString& matchingBundleID)
{
    std::vector<WindowSnapTarget> matching;
    for (auto& target : autonomousPerchCandidates()) {
        if (target.ownerBundleIdentifier == matchingBundleID)
            matching.push_back(std::move(target));
    }
    return chooseAutonomousPerchTarget(matching);
}

bool DesktopSnapPerchController::perchBlocked() const
{
    return isPerched() || m_stage.desktopIsDragging() || m_stage.desktopIsAirborne();
}

std::optional<QString>
DesktopSnapPerchController::selectAutonomousPerchTargetID(const QString& matchingBundleID)
{
    const std::optional<WindowSnapTarget> target = selectAutonomousPerchTarget(matchingBundleID);
    return target ? std::optional<QString>(target->id) : std::nullopt;
}

bool DesktopSnapPerchController::beginAutonomousSnapPerch()
{
    if (perchBlocked())
        return false;
    const auto target = chooseAutonomousPerchTarget(autonomousPerchCandidates());
    return target && beginAutonomousSnapPerch(target->id);
}

bool DesktopSnapPerchController::beginAutonomousSnapPerch(const QString& targetID)
{
    if (perchBlocked())
        return false;
    return commitSnapToPlatform(targetID, m_stage.currentDesktopProgress(m_stage.clock().now()), true, false,
                                1.0, std::nullopt);
}

bool DesktopSnapPerchController::beginAutonomousHobbyPerch(
    const ReviewedBriskoDesktopActivityDescriptor& descriptor, double sustainSeconds)
{
    if (descriptor.phase2Loops.empty() || isPerched() || !onDesktop() || m_stage.desktopIsDragging() ||
        m_stage.desktopIsAirborne())
        return false;
    const QDateTime now = m_stage.clock().now();
    if (m_lastAutonomousPerchAt &&
        m_lastAutonomousPerchAt->msecsTo(now) <= qint64(autonomousPerchSpacing * 1000))
        return false;
    const auto target = selectHobbyPerchTarget();
    if (!target)
        return false;
    return commitSnapToPlatform(target->id, m_stage.currentDesktopProgress(now), true, false, 1.0,
                                HobbyPerchPerformance{descriptor, sustainSeconds});
}

std::optional<WindowSnapTarget> DesktopSnapPerchController::selectHobbyPerchTarget()
{
    const auto metrics = stageMetrics();
    const double limit = metrics ? 0.55 * metrics->stageSize.height() : 0;
    if (!(limit > 0))
        return std::nullopt;
    QSet<QString> lowEnough;
    for (const auto& platform : m_stage.desktopWalkablePlatforms()) {
        if (platform.height <= limit)
            lowEnough.insert(platform.id);
    }
    std::vector<WindowSnapTarget> candidates;
    for (auto& target : autonomousPerchCandidates()) {
        if (lowEnough.contains(target.id) && !PerchApplicationClassifier::isMusicApplication(
                                                 target.ownerBundleIdentifier, target.ownerApplicationName))
            candidates.push_back(std::move(target));
    }
    return chooseAutonomousPerchTarget(candidates);
}

QCoro::Task<bool> DesktopSnapPerchController::beginAutonomousElementPerch()
{
    if (perchBlocked() || !m_access)
        co_return false;
    const QSet<QString> platformIDs = platformIDsOf(m_stage.desktopWalkablePlatforms());
    std::optional<WindowSnapTarget> window;
    for (const auto& target : m_catalog.desktopCachedSnapTargets()) {
        if (target.kind == WindowSnapTarget::Kind::windowTopEdge && target.isFrontmost &&
            target.ownerProcessID && platformIDs.contains(target.id)) {
            window = target;
            break;
        }
    }
    if (!window)
        co_return false;
    FocusedWindowElementScanner::enableWebAccessibility(*window->ownerProcessID);
    // The scan runs on the accessibility worker; the guards are asked again after it.
    QPointer<DesktopSnapPerchController> self(this);
    const std::vector<PerchableElement> elements =
        co_await FocusedWindowElementScanner::scan(*m_access, *window->ownerProcessID);
    if (!self || perchBlocked() || elements.empty())
        co_return false;
    const auto index = uniformChoiceIndex(elements.size(), m_random);
    const PerchableElement& element = elements[*index];
    if (element.rect.width() < 30 || element.rect.height() < 8)
        co_return false;
    co_return commitElementPerch(*window, element.rect);
}

bool DesktopSnapPerchController::commitElementPerch(const WindowSnapTarget& window, const QRectF& elementRect)
{
    const auto generation = m_perchGeneration.advance();
    cancelActiveSnapPerch(SnapPerchExitReason::replaced);
    const QRectF windowRect = perchTargetRect(window);
    m_elementRelRect = QRectF(elementRect.x() - windowRect.x(), elementRect.y() - windowRect.y(),
                              elementRect.width(), elementRect.height());
    const auto metrics =
        stageMetrics().value_or(PerchStageMetrics{QRectF(0, 0, 1440, 900), QSizeF(1440, 900), {}});
    const auto stand = WalkablePlatformRules::elementStand(elementRect, metrics, 0.04);
    m_stage.setDesktopActivePerchPlatformID(window.id);
    m_enteredAt = m_stage.clock().now();
    qCInfo(lcSpatialPerch).noquote() << QStringLiteral("Element perch %1 lift=%2 progress=%3")
                                            .arg(window.id)
                                            .arg(qint64(stand.lift))
                                            .arg(stand.progress, 0, 'f', 2);
    startLifecycle(Commit{window.id, *window.ownerProcessID, window.ownerBundleIdentifier,
                          window.ownerApplicationName, windowRect, stand.progress, stand.lift, true, false,
                          1.0, std::nullopt, generation});
    return true;
}

void DesktopSnapPerchController::devTriggerAutonomousPerch()
{
    if (!onDesktop()) {
        const QString name = m_chat.companionName();
        if (m_status)
            m_status->setStatusMessage(QStringLiteral("Move ") + name +
                                       QStringLiteral(" to the desktop to autoperch"));
        return;
    }
    startTask(m_stage.clock(), this, QStringLiteral("developer autoperch"),
              [this](TaskContext) -> QCoro::Task<> {
                  bool started = co_await beginAutonomousElementPerch();
                  if (!started)
                      started = beginAutonomousSnapPerch();
                  const QDateTime now = m_stage.clock().now();
                  if (started) {
                      m_lastAutonomousPerchAt = now;
                      m_autonomy.recordWindowPerchOutcome(now);
                  } else if (m_status) {
                      m_status->setStatusMessage(QStringLiteral("No perchable window in view to autoperch"));
                  }
              });
}

} // namespace plumora
