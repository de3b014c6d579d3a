#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"

#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestPorts.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <cmath>

namespace plumora {

namespace {

constexpr std::pair<double, double> kBrainWalkVariance{0.82, 1.22};

} // namespace

DesktopBrainLocomotion::DesktopBrainLocomotion(Parts parts, QObject* parent) : QObject(parent), m_parts(parts)
{
}

void DesktopBrainLocomotion::requestBrainLocomotion(const BrainLocomotionRequest& request)
{
    m_pending = request;
    m_requestedAt = m_parts.clock.now();
}

std::optional<BrainLocomotionRequest>
DesktopBrainLocomotion::consumePendingBrainLocomotion(const QDateTime& referenceDate)
{
    if (!m_pending)
        return std::nullopt;
    std::optional<BrainLocomotionRequest> request = std::exchange(m_pending, std::nullopt);
    const double ageSeconds =
        m_requestedAt ? double(m_requestedAt->msecsTo(referenceDate)) / 1000.0 : INFINITY;
    if (ageSeconds <= freshnessSeconds)
        return request;
    return std::nullopt;
}

bool DesktopBrainLocomotion::figureIsInActivityWithExit() const
{
    const std::optional<ReviewedBriskoDesktopActivityDescriptor> activity =
        m_parts.activities.currentDesktopPhasedActivityDescriptor();
    return (activity && activity->phase3) || m_parts.activities.currentDesktopSitStandUpAnimationName();
}

QCoro::Task<> DesktopBrainLocomotion::performBrainLocomotion(TaskContext context,
                                                             BrainLocomotionRequest request)
{
    if (figureIsInActivityWithExit()) {
        m_parts.performer.windDownDesktopPhasedActivityForConversationIfNeeded();
        putBack(request);
        co_return;
    }
    switch (request.kind) {
    case BrainLocomotionRequest::Kind::wander: {
        const DesktopTravelPlan plan = m_parts.travelChooser.nextDesktopTravelPlan(
            std::nullopt, wanderMinimumDistance, kBrainWalkVariance);
        if (m_parts.diagnostics)
            m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("behavior"),
                                        QStringLiteral("brain_wander_started"));
        co_await m_parts.locomotion.performDesktopWalkCycle(context, plan, false);
        break;
    }
    case BrainLocomotionRequest::Kind::returnToSpot:
        co_await performReturnToSpot(context);
        break;
    case BrainLocomotionRequest::Kind::perchOnApp:
        performPerchOnApp(request);
        break;
    }
}

QCoro::Task<> DesktopBrainLocomotion::performReturnToSpot(TaskContext context)
{
    const std::optional<double> spot = m_parts.autonomy.userHotspotProgress();
    if (!spot)
        co_return;
    const double progress = m_parts.locomotion.currentDesktopProgress(m_parts.clock.now());
    if (std::abs(*spot - progress) <= spotTolerance)
        co_return;
    const DesktopTravelPlan plan = m_parts.planner.desktopTravelPlan(*spot, std::nullopt, kBrainWalkVariance);
    co_await m_parts.locomotion.performDesktopWalkCycle(context, plan, false);
}

void DesktopBrainLocomotion::performPerchOnApp(const BrainLocomotionRequest& request)
{
    const std::optional<QString> target = m_parts.perching.selectAutonomousPerchTargetID(request.bundleID);
    if (!target) {
        // The application has no usable window yet; later passes try again within the 30 s.
        putBack(request);
        return;
    }
    if (!m_parts.perching.beginAutonomousSnapPerch(*target))
        return;
    const QDateTime now = m_parts.clock.now();
    m_parts.perching.setDesktopLastAutonomousPerchAt(now);
    const BehaviorCandidate perch{
        BehaviorArchetype::windowPerch, BehaviorPlace::windowPerch,
        BehaviorCandidate::Dispatch::of(BehaviorCandidate::Dispatch::Kind::windowPerch)};
    m_parts.autonomy.applyDriveOutcome(perch, now);
    if (m_parts.diagnostics) {
        m_parts.diagnostics->record(
            PlumoraDiagnosticsLogLevel::info, QStringLiteral("behavior"),
            QStringLiteral("brain_perch_committed"),
            DiagnosticsMetadata{{QStringLiteral("result"), QStringLiteral("committed")}});
    }
}

} // namespace plumora
