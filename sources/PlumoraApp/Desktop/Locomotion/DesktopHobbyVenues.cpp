#include "PlumoraApp/Desktop/Locomotion/DesktopHobbyVenues.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"
#include "PlumoraCore/Behavior/CompanionBehaviorTuning.h"
#include "PlumoraCore/Stage/DesktopPlacementPolicy.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <algorithm>
#include <vector>

namespace plumora {

namespace {

constexpr DesktopProgressBand kHobbyLeftShuffleBand{0.03, 0.12};
constexpr DesktopProgressBand kHobbyRightShuffleBand{0.88, 0.97};
constexpr DesktopProgressBand kHobbyCentreBand{1.0 / 3.0, 2.0 / 3.0};

} // namespace

DesktopHobbyVenues::DesktopHobbyVenues(Parts parts, QObject* parent) : QObject(parent), m_parts(parts) {}

double DesktopHobbyVenues::windowVenueSustain(const QString& familyID, double holdSeconds) const
{
    double scale = CompanionBehaviorTuning::standard().activityHoldScale;
    if (const CompanionPack* pack = m_parts.scene.selectedPack()) {
        const auto& shortHold = ReviewedBriskoDesktopActivities::shortHoldDesktopActivityFamilies();
        const auto families = shortHold.find(pack->id());
        if (families != shortHold.end() && families->second.contains(familyID))
            scale = 1.0;
    }
    return std::min(sustainCapSeconds, scale * holdSeconds);
}

bool DesktopHobbyVenues::beginHobbyWindowVenue(const ReviewedBriskoDesktopActivityDescriptor& descriptor)
{
    const double hold = m_parts.random.uniform(descriptor.holdRange.lower, descriptor.holdRange.upper);
    const double sustain = windowVenueSustain(descriptor.familyID, hold);
    if (!m_parts.perching.beginAutonomousHobbyPerch(descriptor, sustain))
        return false;

    const QDateTime now = m_parts.clock.now();
    m_parts.perching.setDesktopLastAutonomousPerchAt(now);
    const BehaviorCandidate hobby{
        CompanionBehaviorTuning::standard().archetype(descriptor.familyID, descriptor.emote),
        BehaviorPlace::windowPerch, BehaviorCandidate::Dispatch::reviewedFamily(descriptor.familyID, true)};
    m_parts.autonomy.applyDriveOutcome(hobby, now);
    m_parts.autonomy.markDesktopIdleActivityCooldown(QStringLiteral("reviewed:") + descriptor.familyID, now);
    m_parts.status.setStatusMessage(descriptor.status);
    if (m_parts.diagnostics) {
        m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("behavior"),
                                    QStringLiteral("behavior_beat_window_venue"),
                                    DiagnosticsMetadata{{QStringLiteral("family"), descriptor.familyID}});
    }
    return true;
}

std::optional<double> DesktopHobbyVenues::hobbySideShuffleTarget(double start, double lower, double upper,
                                                                 RandomSource& random)
{
    std::vector<DesktopProgressBand> segments;
    if (lower <= start - leastShuffleDistance)
        segments.push_back({lower, std::min(upper, start - leastShuffleDistance)});
    if (upper >= start + leastShuffleDistance)
        segments.push_back({std::max(lower, start + leastShuffleDistance), upper});
    if (segments.empty())
        return std::nullopt;
    const DesktopProgressBand& segment =
        segments[std::min(segments.size() - 1, std::size_t(random.nextUnit() * double(segments.size())))];
    return random.uniform(segment.lower, segment.upper);
}

QCoro::Task<bool> DesktopHobbyVenues::performHobbySideShuffle(TaskContext context, double progress)
{
    const DesktopProgressBand band = progress < 0.5 ? kHobbyLeftShuffleBand : kHobbyRightShuffleBand;
    std::optional<double> target = hobbySideShuffleTarget(progress, band.lower, band.upper, m_parts.random);
    if (!target)
        co_return true;

    const auto metrics = m_parts.locomotion.metrics().desktopStageMetrics();
    std::vector<DesktopProgressBand> excluded{kHobbyCentreBand};
    const std::optional<ContextSnapshot>& lastContext = m_parts.scene.state().lastContext;
    if (lastContext && lastContext->frontmostWindowFrame && lastContext->frontmostWindowFrame->width > 0) {
        const ContextScreenRect& front = *lastContext->frontmostWindowFrame;
        const double half = front.width / 6;
        const double midX = front.x + front.width / 2 - metrics.visibleFrame.left();
        const double low = DesktopStageMath::progress(midX - half, metrics.stageSize, metrics.avatarSize);
        const double high = DesktopStageMath::progress(midX + half, metrics.stageSize, metrics.avatarSize);
        const double lowerBound = std::max(0.05, low);
        const double upperBound = std::min(0.95, high);
        if (upperBound > lowerBound)
            excluded.push_back({lowerBound, upperBound});
    }
    const bool insideExcluded = std::any_of(
        excluded.begin(), excluded.end(), [&](const DesktopProgressBand& b) { return b.contains(*target); });
    if (insideExcluded) {
        target = DesktopPlacementPolicy::nearestAllowed(*target, progress,
                                                        m_parts.stage.desktopCompanionFacing(), 0, excluded);
    }

    const DesktopTravelPlan plan = m_parts.planner.desktopTravelPlan(*target, std::nullopt, {0.82, 1.22});
    co_await m_parts.locomotion.performDesktopWalkCycle(context, plan, false);
    co_return companionIsStillFree();
}

bool DesktopHobbyVenues::companionIsStillFree() const
{
    if (m_parts.autonomy.desktopAutonomyBlockedByUserInteraction())
        return false;
    const std::optional<QDateTime>& response = m_parts.stage.desktopResponseAnimationExpiresAt();
    if (response && *response > m_parts.clock.now())
        return false;
    return m_parts.scene.activePlacement() == CompanionPlacement::desktop &&
           !m_parts.stage.desktopIsDragging() && !m_parts.stage.desktopIsAirborne();
}

} // namespace plumora
