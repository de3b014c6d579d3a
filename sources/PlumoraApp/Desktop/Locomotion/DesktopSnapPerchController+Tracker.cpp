#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Locomotion/PerchFlightRules.h"
#include "PlumoraApp/Desktop/Locomotion/WalkablePlatformRules.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcSpatialPerch)

namespace plumora {

namespace {

// Above this speed (points per second) a window move counts as fast.
constexpr double trackerFastSpeed = 1400;
constexpr double trackerFastRunSeconds = 0.12;
constexpr double trackerFastRunDistance = 200;

QRectF trackerTargetRect(const WindowSnapTarget& target)
{
    return {target.screenRect.x, target.screenRect.y, target.screenRect.width, target.screenRect.height};
}

double trackerSecondsBetween(const QDateTime& from, const QDateTime& to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

} // namespace

QCoro::Task<> DesktopSnapPerchController::runSlowFollowTracker(TaskContext context, QString platformID,
                                                               QRectF initialRect,
                                                               std::optional<PerchHoldRange> holdRange,
                                                               std::optional<HobbyPerchPerformance> hobby)
{
    const auto windowNumber = PerchFlightRules::windowNumber(platformID);
    if (!windowNumber) {
        qCInfo(lcSpatialPerch).noquote()
            << QStringLiteral("Tracker: malformed platformID %1 — exiting").arg(platformID);
        co_await exitSnapPerchGracefully(context, SnapPerchExitReason::windowVanished, hobby);
        co_return;
    }
    Clock& clock = m_stage.clock();
    double initialOffset = 0;
    for (const auto& platform : m_stage.desktopWalkablePlatforms()) {
        if (platform.id == platformID) {
            initialOffset =
                std::max(0.0, m_stage.currentDesktopProgress(clock.now()) - platform.leadingEdgeProgress);
            break;
        }
    }
    m_catalog.setSpatialCatalogBurstMode(SpatialBurstUser::perchTracker, true);
    // Burst polling ends with the tracker, whichever way it stops.
    struct BurstRelease
    {
        DesktopSpatialCatalog& catalog;
        ~BurstRelease() { catalog.setSpatialCatalogBurstMode(SpatialBurstUser::perchTracker, false); }
    } burstRelease{m_catalog};

    const QDateTime holdStart = clock.now();
    std::optional<double> hold;
    if (holdRange)
        hold = m_random.uniform(holdRange->lower, holdRange->upper);
    qCInfo(lcSpatialPerch).noquote() << QStringLiteral(
                                            "Polling perch tracker armed; hold=%1 windowID=%2 offset=%3")
                                            .arg(hold ? QStringLiteral("%1 s").arg(*hold, 0, 'f', 1)
                                                      : QStringLiteral("indefinite"))
                                            .arg(*windowNumber)
                                            .arg(initialOffset);
    QDateTime lastSample = clock.now();
    const QDateTime armedAt = clock.now();
    std::optional<QDateTime> fastStart;
    double fastTotal = 0;
    QPointF lastOrigin = initialRect.topLeft();
    int missingPolls = 0;

    while (true) {
        if (context.isCancelled())
            co_return;
        const QDateTime now = clock.now();
        const bool conversation = m_autonomy.conversationActive();
        if (hold && trackerSecondsBetween(holdStart, now) >= *hold && !conversation) {
            qCInfo(lcSpatialPerch).noquote()
                << QStringLiteral("Hold timer fired (%1 s)").arg(*hold, 0, 'f', 1);
            if (ownsPerch(context, platformID))
                co_await exitSnapPerchGracefully(context, SnapPerchExitReason::holdExpired, hobby);
            co_return;
        }
        if (!onDesktop()) {
            cancelActiveSnapPerch(SnapPerchExitReason::summoned);
            co_return;
        }
        if (m_stage.desktopActivePerchPlatformID() != platformID)
            co_return;
        m_responses.finishDesktopResponseIfNeeded();

        std::vector<QRectF> rects;
        for (const auto& target : m_catalog.desktopCachedSnapTargets()) {
            if (target.windowID == *windowNumber)
                rects.push_back(trackerTargetRect(target));
        }
        if (rects.empty()) {
            if (++missingPolls >= trackerMissingPollLimit) {
                qCInfo(lcSpatialPerch).noquote()
                    << QStringLiteral("Polling tracker: window %1 gone for %2 s — exiting")
                           .arg(*windowNumber)
                           .arg(trackerMissingPollLimit * trackerPollSeconds, 0, 'f', 1);
                co_await exitSnapPerchGracefully(context, SnapPerchExitReason::windowVanished, hobby);
                co_return;
            }
            co_await context.sleepTolerant(seconds(trackerPollSeconds));
            continue;
        }
        missingPolls = 0;
        QRectF chosen = rects.front();
        if (rects.size() > 1) {
            if (const auto metrics = stageMetrics()) {
                const double companionX = metrics->visibleFrame.left() +
                                          DesktopStageMath::originX(m_stage.desktopCompanionProgress(),
                                                                    metrics->stageSize, metrics->avatarSize) +
                                          metrics->avatarSize.width() / 2;
                double nearest = std::abs(chosen.center().x() - companionX);
                for (const auto& rect : rects) {
                    const double distance = std::abs(rect.center().x() - companionX);
                    if (distance < nearest) {
                        nearest = distance;
                        chosen = rect;
                    }
                }
            }
        }

        const double since = trackerSecondsBetween(armedAt, now);
        const double dx = chosen.x() - lastOrigin.x();
        const double dy = chosen.y() - lastOrigin.y();
        const double moved = std::abs(dx) + std::abs(dy);
        if (moved < 3 || since < trackerSettleSeconds) {
            fastStart.reset();
            fastTotal = 0;
            lastSample = now;
            if (since < trackerSettleSeconds || moved >= 1)
                applyWindowRectToCompanion(chosen, initialOffset);
        } else {
            const double distance = std::hypot(dx, dy);
            const double speed = distance / std::max(0.005, trackerSecondsBetween(lastSample, now));
            if (speed > trackerFastSpeed) {
                if (!fastStart) {
                    fastStart = now;
                    fastTotal = distance;
                } else {
                    fastTotal += distance;
                    if (trackerSecondsBetween(*fastStart, now) >= trackerFastRunSeconds &&
                        fastTotal >= trackerFastRunDistance) {
                        qCInfo(lcSpatialPerch).noquote()
                            << QStringLiteral("Polling fast-exit WOULD HAVE FIRED: v=%1 px/s, totalMotion=%2 "
                                              "px — suppressed")
                                   .arg(qint64(speed))
                                   .arg(qint64(fastTotal));
                        fastStart.reset();
                        fastTotal = 0;
                    }
                }
            } else {
                fastStart.reset();
                fastTotal = 0;
            }
            lastSample = now;
            applyWindowRectToCompanion(chosen, initialOffset);
        }
        lastOrigin = chosen.topLeft();
        co_await context.sleepTolerant(seconds(trackerPollSeconds));
    }
}

void DesktopSnapPerchController::applyWindowRectToCompanion(const QRectF& windowRect, double initialOffset)
{
    const auto metrics = stageMetrics();
    if (!metrics)
        return;
    if (const auto& rel = m_elementRelRect) {
        const QRectF element(windowRect.x() + rel->x(), windowRect.y() + rel->y(), rel->width(),
                             rel->height());
        const auto stand = WalkablePlatformRules::elementStand(element, *metrics, 0.02);
        m_stage.setDesktopCompanionPlace(stand.progress, stand.lift);
        return;
    }
    const auto platform =
        WalkablePlatformRules::windowTopEdgePlatform(QStringLiteral("follow-tracker"), windowRect, *metrics,
                                                     WalkablePlatformRules::TopEdgeReach::clampedToReach);
    if (!platform)
        return;
    m_stage.setDesktopCompanionProgress(
        std::min(platform->trailingEdgeProgress,
                 std::max(platform->leadingEdgeProgress, platform->leadingEdgeProgress + initialOffset)));
    m_stage.setDesktopCompanionLift(platform->height);
}

QCoro::Task<> DesktopSnapPerchController::exitSnapPerchGracefully(TaskContext context,
                                                                  SnapPerchExitReason reason,
                                                                  std::optional<HobbyPerchPerformance> hobby)
{
    qCInfo(lcSpatialPerch).noquote() << "Exit perch:" << rawValue(reason);
    Clock& clock = m_stage.clock();
    const double landing = PerchFlightRules::exitLandingProgress(m_stage.currentDesktopProgress(clock.now()));
    const auto metrics = stageMetrics();
    const double stageHeight = metrics ? metrics->stageSize.height() : 900;
    const double avatarHeight = metrics ? metrics->avatarSize.height() : 0;
    const std::uint64_t sequence = m_stage.beginDesktopMotionSequence();

    const auto* pack = m_scene.selectedPack();
    const auto& animations = pack ? pack->manifest().animations : std::nullopt;
    const auto scene = m_scene.companionScene();
    std::optional<QString> exitClip;
    if (hobby)
        exitClip = hobby->descriptor.phase3;
    else if (animations && !animations->sit.empty() && !animations->sit.front().phase3.isEmpty())
        exitClip = animations->sit.front().phase3;
    if (exitClip && scene && scene->containsAnimation(*exitClip)) {
        playOnce(*exitClip);
        const double wait = hobby ? std::clamp(sceneDuration(*exitClip, 0.82), 0.24, 18.0)
                                  : m_motion.sitExitDuration(exitClip);
        co_await context.sleepTolerant(seconds(wait));
    }

    std::optional<QString> landingClip;
    if (animations && !animations->jump.empty() && !animations->jump.front().phase3.isEmpty())
        landingClip = m_resolution.preferredLeapingSiblingAnimationName(animations->jump.front().phase3,
                                                                        QStringLiteral("phase3"));
    DesktopArcTraversalRequest hop{sequence,
                                   landing,
                                   0,
                                   PerchFlightRules::exitHopPeak(stageHeight, avatarHeight),
                                   0.8,
                                   std::nullopt,
                                   perchHopAnimationName(),
                                   landingClip,
                                   QStringLiteral("perch"),
                                   false};
    const bool landed = co_await m_flight.performDesktopArcTraversal(context, std::move(hop));
    // A hop the motion rules refused (a conversation began) leaves the figure in the air where
    // the window was: it falls to the surface below instead.
    if (!landed && !context.isCancelled() && m_stage.desktopCompanionLift() > 0 &&
        !m_stage.desktopIsDragging() && onDesktop() && m_stage.desktopMotionSequenceID() == sequence) {
        clearPerchState();
        const auto stage =
            metrics.value_or(PerchStageMetrics{QRectF(0, 0, 1440, 900), QSizeF(1440, 900), {}});
        m_landing.launchDesktopThrow(DesktopThrowRelease{false, 0, 0, 0, stage.stageSize, stage.avatarSize});
        co_return;
    }
    if (!context.isCancelled()) {
        m_settling.restoreDesktopIdlePose(true, false);
    }
    clearPerchState();
}

} // namespace plumora
