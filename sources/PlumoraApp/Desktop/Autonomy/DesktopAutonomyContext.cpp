#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyContext.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"

namespace plumora {

DesktopAutonomyContext::DesktopAutonomyContext(const CompanionSceneModel& scene,
                                               const DesktopAutonomyGates& gates,
                                               const DesktopAutonomyNeighbours& neighbours)
    : m_scene(scene), m_gates(gates), m_neighbours(neighbours),
      m_lastMusicDanceAt(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC))
{
}

CompanionContextCategory DesktopAutonomyContext::currentContextCategory() const
{
    return m_neighbours.context ? m_neighbours.context->currentContextCategory()
                                : CompanionContextCategory::unknown;
}

std::optional<QDateTime> DesktopAutonomyContext::currentContextStartedAt() const
{
    if (!m_neighbours.context)
        return std::nullopt;
    const auto point = m_neighbours.context->lastContextReferencePoint();
    return point ? std::optional<QDateTime>(point->startedAt) : std::nullopt;
}

double DesktopAutonomyContext::energyDeficit() const
{
    return m_neighbours.drive ? m_neighbours.drive->energyDeficit() : 0;
}

std::optional<std::uint64_t> DesktopAutonomyContext::creatorActivitySequenceID() const
{
    return m_gates.creatorActivitySequenceID();
}

std::optional<ContextShift> DesktopAutonomyContext::latestContextShift() const
{
    return m_neighbours.context ? m_neighbours.context->latestContextShift() : std::nullopt;
}

std::optional<DesktopContextExcursionPlan>
DesktopAutonomyContext::currentContextExcursionPlan(CompanionContextCategory category) const
{
    const auto& context = m_scene.state().lastContext;
    if (!m_neighbours.context || !context)
        return std::nullopt;
    return m_neighbours.context->contextExcursionPlan(*context, category);
}

// The music marks live with the context monitor, which arms a boost on entering music; the
// controller keeps its own only while it has no monitor.
QDateTime DesktopAutonomyContext::desktopLastMusicDanceAt() const
{
    if (m_neighbours.context)
        return m_neighbours.context->desktopLastMusicDanceAt().value_or(m_lastMusicDanceAt);
    return m_lastMusicDanceAt;
}

void DesktopAutonomyContext::setDesktopLastMusicDanceAt(const QDateTime& at)
{
    m_lastMusicDanceAt = at;
    if (m_neighbours.context)
        m_neighbours.context->setDesktopLastMusicDanceAt(at);
}

std::optional<QDateTime> DesktopAutonomyContext::desktopMusicSettledStartedAt() const
{
    return m_neighbours.context ? m_neighbours.context->desktopMusicSettledStartedAt()
                                : m_musicSettledStartedAt;
}

void DesktopAutonomyContext::setDesktopMusicSettledStartedAt(const std::optional<QDateTime>& at)
{
    m_musicSettledStartedAt = at;
    if (m_neighbours.context)
        m_neighbours.context->setDesktopMusicSettledStartedAt(at);
}

std::optional<QDateTime> DesktopAutonomyContext::pendingMusicDanceBoostArmedAt() const
{
    return m_neighbours.context ? m_neighbours.context->pendingMusicDanceBoostArmedAt()
                                : m_musicDanceBoostArmedAt;
}

void DesktopAutonomyContext::setPendingMusicDanceBoostArmedAt(const std::optional<QDateTime>& at)
{
    m_musicDanceBoostArmedAt = at;
    if (m_neighbours.context)
        m_neighbours.context->setPendingMusicDanceBoostArmedAt(at);
}

void DesktopAutonomyContext::clearMusicMarksOutsideMusic()
{
    if (currentContextCategory() == CompanionContextCategory::music)
        return;
    setPendingMusicDanceBoostArmedAt(std::nullopt);
    setDesktopMusicSettledStartedAt(std::nullopt);
}

} // namespace plumora
