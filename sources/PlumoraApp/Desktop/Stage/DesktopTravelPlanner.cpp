#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

const std::vector<CompanionMovementVariantManifest>* movementVariantsFor(const CompanionPack* pack,
                                                                         DesktopTravelPace pace)
{
    if (!pack || !pack->manifest().animations)
        return nullptr;
    const auto& movement = pack->manifest().animations->movement;
    switch (pace) {
    case DesktopTravelPace::walk:
        return &movement.walk;
    case DesktopTravelPace::trot:
        return &movement.trot;
    case DesktopTravelPace::run:
        return &movement.run;
    }
    return nullptr;
}

// Weighted by each variant's weight, uniform when none weighs anything; none without variants.
std::optional<CompanionMovementVariantManifest>
pickMovementVariant(const std::vector<CompanionMovementVariantManifest>* variants, RandomSource& random)
{
    if (!variants)
        return std::nullopt;
    return weightedChoice(
        *variants, [](const auto& variant) { return variant.weight; }, random);
}

} // namespace

DesktopTravelPlanner::DesktopTravelPlanner(DesktopStageModel& stage, const CompanionSceneModel& scene,
                                           RandomSource& random)
    : m_stage(stage), m_scene(scene), m_random(random)
{
}

DesktopTravelPlan DesktopTravelPlanner::desktopTravelPlan(double toProgress,
                                                          std::optional<DesktopTravelPace> paceOverride,
                                                          std::pair<double, double> durationVariance) const
{
    const auto& neighbours = m_stage.neighbours();
    const double current = m_stage.currentDesktopProgress(m_stage.clock().now());
    const double distance = std::abs(toProgress - current);

    DesktopTravelPace pace = DesktopTravelPace::walk;
    if (paceOverride) {
        pace = *paceOverride;
    } else if (neighbours.orchestration) {
        const auto category = m_stage.autonomy() ? m_stage.autonomy()->currentContextCategory()
                                                 : CompanionContextCategory::unknown;
        pace = neighbours.orchestration->preferredTravelPace(distance, category);
    }

    const auto variant = pickMovementVariant(movementVariantsFor(m_scene.selectedPack(), pace), m_random);
    const auto [low, high] = durationVariance;
    const double variance = low + (high - low) * m_random.nextUnit();

    DesktopTravelPlan plan;
    plan.targetProgress = toProgress;
    plan.pace = pace;
    plan.duration = DesktopTravelPlan::travelDuration(
        distance, pace, variant ? std::optional<double>(variant->speed) : std::nullopt, variance);
    if (variant)
        plan.animationName = variant->animation;
    return plan;
}

} // namespace plumora
