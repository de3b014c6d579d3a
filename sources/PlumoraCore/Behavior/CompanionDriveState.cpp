#include "PlumoraCore/Behavior/CompanionDriveState.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

// Seconds over which the needs relax toward the set points of the time of day.
constexpr double kRelaxationTimeConstant = 1800;
// What a change of front context does to the needs.
constexpr double kContextChangeNudge = 3;

double secondsBetween(const QDateTime& from, const QDateTime& to)
{
    return static_cast<double>(from.msecsTo(to)) / 1000.0;
}

QDateTime dateOf(const ReferenceDate& date)
{
    return date.toDateTime();
}

} // namespace

CompanionDriveState CompanionDriveState::initial(const QDateTime& now, const CompanionBehaviorTuning& tuning)
{
    return CompanionDriveState(CompanionNeeds{}, BehaviorLine::neutral, now, now, tuning);
}

CompanionDriveState CompanionDriveState::restored(const CompanionBehaviorNeedsSnapshot& snapshot,
                                                  const QDateTime& now, const CompanionBehaviorTuning& tuning)
{
    const CompanionNeeds needs = CompanionNeeds{snapshot.energyDeficit, snapshot.playDeficit,
                                                snapshot.curiosityDeficit, snapshot.comfortDeficit}
                                     .clamped();
    const BehaviorLine line = fromRawValue<BehaviorLine>(snapshot.line).value_or(BehaviorLine::neutral);
    CompanionDriveState state(needs, line, dateOf(snapshot.lastDecayAt), now, tuning);
    state.advance(now, UserPresence::active, tuning);
    return state;
}

CompanionDriveState::CompanionDriveState(CompanionNeeds needs, BehaviorLine line, QDateTime lastDecayAt,
                                         QDateTime now, const CompanionBehaviorTuning& tuning)
    : m_needs(needs.clamped()), m_line(line), m_lineStartedAt(std::move(now)),
      m_lastDecayAt(std::move(lastDecayAt)), m_tuning(&tuning)
{
}

void CompanionDriveState::advance(const QDateTime& to, UserPresence, const CompanionBehaviorTuning& tuning)
{
    const double elapsed = std::max(0.0, secondsBetween(m_lastDecayAt, to));
    const CompanionNeeds grown = m_needs.decayed(m_lastDecayAt, to, tuning.growthRates);
    const CompanionNeedsVector target = tuning.setPoints(TimeOfDayPhases::resolve(to));
    const double alpha = elapsed > 0 ? 1 - std::exp(-elapsed / kRelaxationTimeConstant) : 0;
    const auto relax = [alpha](double value, double setPoint) { return value + (setPoint - value) * alpha; };
    m_needs = CompanionNeeds{relax(grown.energyDeficit, target.energy), relax(grown.playDeficit, target.play),
                             relax(grown.curiosityDeficit, target.curiosity),
                             relax(grown.comfortDeficit, target.comfort)}
                  .clamped();
    m_lastDecayAt = to;
}

void CompanionDriveState::beginBehavior(const BehaviorCandidate& candidate, const QDateTime& now)
{
    m_lastArchetype = candidate.archetype;
    setLine(startLine(candidate.archetype), now);
}

void CompanionDriveState::applyOutcome(const BehaviorCandidate& candidate, const QDateTime& now)
{
    const auto profile = m_tuning->archetypeProfiles.find(candidate.archetype);
    if (profile != m_tuning->archetypeProfiles.end())
        m_needs = m_needs.adding(profile->second.advertisement);
    m_lastArchetype = candidate.archetype;
    setLine(outcomeLine(candidate.archetype), now);
}

void CompanionDriveState::nudgeForContextChange()
{
    m_needs = m_needs.adding({-kContextChangeNudge, 0, kContextChangeNudge, 0});
}

CompanionBehaviorNeedsSnapshot CompanionDriveState::snapshot() const
{
    return {m_needs.energyDeficit,  m_needs.playDeficit, m_needs.curiosityDeficit,
            m_needs.comfortDeficit, rawValue(m_line),    ReferenceDate(m_lastDecayAt)};
}

void CompanionDriveState::setLine(BehaviorLine line, const QDateTime& now)
{
    m_line = line;
    m_lineStartedAt = now;
}

CompanionDriveState::BehaviorLine CompanionDriveState::startLine(BehaviorArchetype archetype)
{
    switch (archetype) {
    case BehaviorArchetype::restNap:
        return BehaviorLine::resting;
    case BehaviorArchetype::calmHobby:
    case BehaviorArchetype::groomHobby:
    case BehaviorArchetype::sit:
    case BehaviorArchetype::expressiveHold:
        return BehaviorLine::settling;
    case BehaviorArchetype::focusHobby:
        return BehaviorLine::focusedHobby;
    case BehaviorArchetype::playfulHobby:
    case BehaviorArchetype::hop:
        return BehaviorLine::playing;
    case BehaviorArchetype::watchHobby:
    case BehaviorArchetype::windowPerch:
    case BehaviorArchetype::contextExcursion:
        return BehaviorLine::watching;
    case BehaviorArchetype::shortStroll:
    case BehaviorArchetype::freeRoam:
        return BehaviorLine::roaming;
    case BehaviorArchetype::idleVariant:
    case BehaviorArchetype::specialEvent:
        break;
    }
    return BehaviorLine::neutral;
}

CompanionDriveState::BehaviorLine CompanionDriveState::outcomeLine(BehaviorArchetype archetype)
{
    switch (archetype) {
    case BehaviorArchetype::restNap:
        return BehaviorLine::waking;
    case BehaviorArchetype::playfulHobby:
    case BehaviorArchetype::hop:
        return BehaviorLine::windingDown;
    default:
        return startLine(archetype);
    }
}

} // namespace plumora
