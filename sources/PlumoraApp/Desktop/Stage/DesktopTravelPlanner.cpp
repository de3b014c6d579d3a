#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopContextMemory.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraCore/Stage/DesktopTravelChoice.h"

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

DesktopTravelPlanner::DesktopTravelPlanner(const Parts& parts)
    : m_stage(parts.stage), m_scene(parts.scene), m_random(parts.random), m_autonomy(parts.autonomy),
      m_memory(parts.memory)
{
}

DesktopTravelPace DesktopTravelPlanner::preferredTravelPace(double distance) const
{
    using namespace DesktopTravelChoice;
    const auto category = m_autonomy.currentContextCategory();
    bool recentShift = false;
    if (const auto shift = m_memory.latestContextShift())
        recentShift =
            shift->switchedAt.msecsTo(m_stage.clock().now()) < qint64(recentContextShiftSeconds * 1000);
    return paceForDraw(paceChances(distance, category, recentShift), closedUnit(m_random.nextUnit()));
}

DesktopTravelPlan DesktopTravelPlanner::desktopTravelPlan(double toProgress,
                                                          std::optional<DesktopTravelPace> paceOverride,
                                                          std::pair<double, double> durationVariance) const
{
    const double current = m_stage.currentDesktopProgress(m_stage.clock().now());
    const double distance = std::abs(toProgress - current);

    const DesktopTravelPace pace = paceOverride ? *paceOverride : preferredTravelPace(distance);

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
