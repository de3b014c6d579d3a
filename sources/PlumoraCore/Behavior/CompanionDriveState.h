#pragma once

#include "PlumoraCore/Behavior/BehaviorArchetype.h"
#include "PlumoraCore/Behavior/BehaviorCandidate.h"
#include "PlumoraCore/Behavior/CompanionBehaviorLine.h"
#include "PlumoraCore/Behavior/CompanionBehaviorNeedsSnapshot.h"
#include "PlumoraCore/Behavior/CompanionBehaviorTuning.h"
#include "PlumoraCore/Behavior/CompanionNeeds.h"

#include <QDateTime>

#include <optional>

namespace plumora {

// The companion's slowly changing inner condition: its need deficits, advanced to a point in time,
// and the behaviour line it is in the middle of. A plain value: the drive store in the autonomy
// feature keeps one per signed-in user and writes it to the user defaults.
class CompanionDriveState
{
public:
    using BehaviorLine = CompanionBehaviorLine;

    // What the model starts with: deficits 50, line neutral, advanced up to `now`.
    static CompanionDriveState
    initial(const QDateTime& now,
            const CompanionBehaviorTuning& tuning = CompanionBehaviorTuning::standard());
    // A stored snapshot restored at `now`: deficits clamped, an unknown line read as neutral, then
    // caught up from its "lastDecayAt" to `now` (the time the program was closed included).
    static CompanionDriveState
    restored(const CompanionBehaviorNeedsSnapshot& snapshot, const QDateTime& now,
             const CompanionBehaviorTuning& tuning = CompanionBehaviorTuning::standard());

    // `lineStartedAt` is `now`; no last archetype.
    CompanionDriveState(CompanionNeeds needs, BehaviorLine line, QDateTime lastDecayAt, QDateTime now,
                        const CompanionBehaviorTuning& tuning = CompanionBehaviorTuning::standard());

    const CompanionNeeds& needs() const { return m_needs; }
    BehaviorLine line() const { return m_line; }
    const QDateTime& lineStartedAt() const { return m_lineStartedAt; }
    // The archetype last begun or completed; absent after creation and after every load.
    std::optional<BehaviorArchetype> lastArchetype() const { return m_lastArchetype; }
    // The instant up to which the needs have been advanced.
    const QDateTime& lastDecayAt() const { return m_lastDecayAt; }
    const CompanionBehaviorTuning& tuning() const { return *m_tuning; }

    // Catches the needs up to `to`: linear growth, then relaxation toward the set points of the
    // phase of `to` (time constant 1800 s). `lastDecayAt` becomes `to` even when it lies earlier.
    // `presence` does not enter the result.
    void advance(const QDateTime& to, UserPresence presence, const CompanionBehaviorTuning& tuning);
    // A chosen behaviour starts: its start line and archetype. The needs are unchanged.
    void beginBehavior(const BehaviorCandidate& candidate, const QDateTime& now);
    // A behaviour finished: its advertisement applied to the needs (clamped), its outcome line.
    // The needs are not advanced to `now`.
    void applyOutcome(const BehaviorCandidate& candidate, const QDateTime& now);
    // A change of front context: a little less tired, a little more curious. The line is kept.
    void nudgeForContextChange();

    // The stored form: needs, line and lastDecayAt.
    CompanionBehaviorNeedsSnapshot snapshot() const;

    static BehaviorLine startLine(BehaviorArchetype archetype);
    static BehaviorLine outcomeLine(BehaviorArchetype archetype);

private:
    void setLine(BehaviorLine line, const QDateTime& now);

    CompanionNeeds m_needs;
    BehaviorLine m_line;
    QDateTime m_lineStartedAt;
    std::optional<BehaviorArchetype> m_lastArchetype;
    QDateTime m_lastDecayAt;
    const CompanionBehaviorTuning* m_tuning;
};

} // namespace plumora
