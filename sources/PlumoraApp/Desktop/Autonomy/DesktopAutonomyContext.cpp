#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyContext.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextExcursionPlanner.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"

namespace plumora {

DesktopAutonomyContext::DesktopAutonomyContext(const Parts& parts)
    : m_scene(parts.scene), m_gates(parts.gates), m_monitor(parts.monitor), m_drive(parts.drive),
      m_excursions(parts.excursions), m_lastMusicDanceAt(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC))
{
}

CompanionContextCategory DesktopAutonomyContext::currentContextCategory() const
{
    return m_monitor.currentContextCategory();
}

std::optional<QDateTime> DesktopAutonomyContext::currentContextStartedAt() const
{
    const auto point = m_monitor.lastContextReferencePoint();
    return point ? std::optional<QDateTime>(point->startedAt) : std::nullopt;
}

double DesktopAutonomyContext::energyDeficit() const
{
    return m_drive.energyDeficit();
}

std::optional<std::uint64_t> DesktopAutonomyContext::creatorActivitySequenceID() const
{
    return m_gates.creatorActivitySequenceID();
}

std::optional<ContextShift> DesktopAutonomyContext::latestContextShift() const
{
    return m_monitor.latestContextShift();
}

std::optional<DesktopContextExcursionPlan>
DesktopAutonomyContext::currentContextExcursionPlan(CompanionContextCategory category) const
{
    const auto& context = m_scene.state().lastContext;
    if (!context)
        return std::nullopt;
    return m_excursions.contextExcursionPlan(*context, category);
}

QDateTime DesktopAutonomyContext::desktopLastMusicDanceAt() const
{
    return m_monitor.desktopLastMusicDanceAt().value_or(m_lastMusicDanceAt);
}

void DesktopAutonomyContext::setDesktopLastMusicDanceAt(const QDateTime& at)
{
    m_monitor.setDesktopLastMusicDanceAt(at);
}

std::optional<QDateTime> DesktopAutonomyContext::desktopMusicSettledStartedAt() const
{
    return m_monitor.desktopMusicSettledStartedAt();
}

void DesktopAutonomyContext::setDesktopMusicSettledStartedAt(const std::optional<QDateTime>& at)
{
    m_monitor.setDesktopMusicSettledStartedAt(at);
}

std::optional<QDateTime> DesktopAutonomyContext::pendingMusicDanceBoostArmedAt() const
{
    return m_monitor.pendingMusicDanceBoostArmedAt();
}

void DesktopAutonomyContext::setPendingMusicDanceBoostArmedAt(const std::optional<QDateTime>& at)
{
    m_monitor.setPendingMusicDanceBoostArmedAt(at);
}

void DesktopAutonomyContext::clearMusicMarksOutsideMusic()
{
    if (currentContextCategory() == CompanionContextCategory::music)
        return;
    setPendingMusicDanceBoostArmedAt(std::nullopt);
    setDesktopMusicSettledStartedAt(std::nullopt);
}

} // namespace plumora
