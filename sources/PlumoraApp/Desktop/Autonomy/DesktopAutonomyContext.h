#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"

#include <QDateTime>

#include <optional>

namespace plumora {

class CompanionSceneModel;
class DesktopAutonomyGates;
struct DesktopAutonomyNeighbours;

// The front context as autonomy's parts read it from the context monitor (unknown without one),
// and the music marks: the last dance, the settled-to-music start and a pending dance boost. The
// monitor owns those marks and arms a boost on entering music; this keeps its own only while
// there is no monitor. It answers the animation parts too, with the needs' energy deficit and the
// creator run a moment must not cut into. Main thread.
class DesktopAutonomyContext final : public CompanionAutonomyContext
{
public:
    // All outlive it; `neighbours` is the controller's table, read at each call.
    DesktopAutonomyContext(const CompanionSceneModel& scene, const DesktopAutonomyGates& gates,
                           const DesktopAutonomyNeighbours& neighbours);

    CompanionContextCategory currentContextCategory() const override;
    // When the current front context began; none without a monitor.
    std::optional<QDateTime> currentContextStartedAt() const override;
    // The drive's, 0 without one.
    double energyDeficit() const override;
    std::optional<std::uint64_t> creatorActivitySequenceID() const override;
    std::optional<ContextShift> latestContextShift() const;
    // The perch or watch plan for the last front context, when it has one.
    std::optional<DesktopContextExcursionPlan>
    currentContextExcursionPlan(CompanionContextCategory category) const;

    QDateTime desktopLastMusicDanceAt() const;
    void setDesktopLastMusicDanceAt(const QDateTime& at);
    std::optional<QDateTime> desktopMusicSettledStartedAt() const;
    void setDesktopMusicSettledStartedAt(const std::optional<QDateTime>& at);
    std::optional<QDateTime> pendingMusicDanceBoostArmedAt() const;
    void setPendingMusicDanceBoostArmedAt(const std::optional<QDateTime>& at);
    // Outside music, a pending boost and the settled mark are dropped.
    void clearMusicMarksOutsideMusic();

private:
    const CompanionSceneModel& m_scene;
    const DesktopAutonomyGates& m_gates;
    const DesktopAutonomyNeighbours& m_neighbours;
    QDateTime m_lastMusicDanceAt;
    std::optional<QDateTime> m_musicSettledStartedAt;
    std::optional<QDateTime> m_musicDanceBoostArmedAt;
};

} // namespace plumora
