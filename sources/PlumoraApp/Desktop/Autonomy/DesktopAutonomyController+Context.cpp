#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"

namespace plumora {

void DesktopAutonomyController::startContextMonitoring()
{
    if (m_neighbours.context)
        m_neighbours.context->startContextMonitoring();
}

void DesktopAutonomyController::startBrowserAwarenessMonitoring()
{
    if (m_neighbours.context)
        m_neighbours.context->startBrowserAwarenessMonitoring();
}

void DesktopAutonomyController::startRenderClock()
{
    if (m_neighbours.context)
        m_neighbours.context->startRenderClock();
}

CompanionContextCategory DesktopAutonomyController::currentContextCategory() const
{
    return m_neighbours.context ? m_neighbours.context->currentContextCategory()
                                : CompanionContextCategory::unknown;
}

std::optional<QDateTime> DesktopAutonomyController::currentContextStartedAt() const
{
    if (!m_neighbours.context)
        return std::nullopt;
    const auto point = m_neighbours.context->lastContextReferencePoint();
    return point ? std::optional<QDateTime>(point->startedAt) : std::nullopt;
}

QCoro::Task<> DesktopAutonomyController::refreshContext(bool interactive)
{
    if (m_neighbours.context)
        co_await m_neighbours.context->refreshContext(interactive);
}

std::optional<ContextShift> DesktopAutonomyController::latestContextShift() const
{
    return m_neighbours.context ? m_neighbours.context->latestContextShift() : std::nullopt;
}

std::optional<DesktopContextExcursionPlan>
DesktopAutonomyController::currentContextExcursionPlan(CompanionContextCategory category) const
{
    const auto& context = m_parts.scene.state().lastContext;
    if (!m_neighbours.context || !context)
        return std::nullopt;
    return m_neighbours.context->contextExcursionPlan(*context, category);
}

// The music marks live with the context monitor, which arms a boost on entering music; the
// controller keeps its own only while it has no monitor.
QDateTime DesktopAutonomyController::desktopLastMusicDanceAt() const
{
    if (m_neighbours.context)
        return m_neighbours.context->desktopLastMusicDanceAt().value_or(m_lastMusicDanceAt);
    return m_lastMusicDanceAt;
}

void DesktopAutonomyController::setDesktopLastMusicDanceAt(const QDateTime& at)
{
    m_lastMusicDanceAt = at;
    if (m_neighbours.context)
        m_neighbours.context->setDesktopLastMusicDanceAt(at);
}

std::optional<QDateTime> DesktopAutonomyController::desktopMusicSettledStartedAt() const
{
    return m_neighbours.context ? m_neighbours.context->desktopMusicSettledStartedAt()
                                : m_musicSettledStartedAt;
}

void DesktopAutonomyController::setDesktopMusicSettledStartedAt(const std::optional<QDateTime>& at)
{
    m_musicSettledStartedAt = at;
    if (m_neighbours.context)
        m_neighbours.context->setDesktopMusicSettledStartedAt(at);
}

std::optional<QDateTime> DesktopAutonomyController::pendingMusicDanceBoostArmedAt() const
{
    return m_neighbours.context ? m_neighbours.context->pendingMusicDanceBoostArmedAt()
                                : m_musicDanceBoostArmedAt;
}

void DesktopAutonomyController::setPendingMusicDanceBoostArmedAt(const std::optional<QDateTime>& at)
{
    m_musicDanceBoostArmedAt = at;
    if (m_neighbours.context)
        m_neighbours.context->setPendingMusicDanceBoostArmedAt(at);
}

} // namespace plumora
