#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"

#include <QDateTime>

#include <optional>

namespace plumora {

class CompanionDriveStore;
class CompanionSceneModel;
class DesktopAutonomyGates;
class DesktopContextExcursionPlanner;
class DesktopContextMonitor;

// The front context as autonomy's parts read it from the context monitor, and the music marks:
// the last dance, the settled-to-music start and a pending dance boost. The monitor owns those
// marks and arms a boost on entering music. It answers the animation parts too, with the needs' energy
// deficit and the creator run a moment must not cut into. Main thread.
class DesktopAutonomyContext final : public CompanionAutonomyContext
{
public:
    // All outlive it.
    struct Parts
    {
        const CompanionSceneModel& scene;
        const DesktopAutonomyGates& gates;
        DesktopContextMonitor& monitor;
        const CompanionDriveStore& drive;
        // The perch plans onto the front window.
        const DesktopContextExcursionPlanner& excursions;
    };
    explicit DesktopAutonomyContext(const Parts& parts);

    CompanionContextCategory currentContextCategory() const override;
    // When the current front context began; none before the first.
    std::optional<QDateTime> currentContextStartedAt() const override;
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
    DesktopContextMonitor& m_monitor;
    const CompanionDriveStore& m_drive;
    const DesktopContextExcursionPlanner& m_excursions;
    // Before the first dance the monitor has none: the distant past.
    QDateTime m_lastMusicDanceAt;
};

} // namespace plumora
