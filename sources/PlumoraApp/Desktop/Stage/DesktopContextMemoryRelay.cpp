#include "PlumoraApp/Desktop/Stage/DesktopContextMemoryRelay.h"

namespace plumora {

DesktopContextMemoryRelay::Joined::Joined(DesktopContextMemoryRelay& relay,
                                          const DesktopContextMemory& memory)
    : m_relay(relay), m_previous(relay.m_memory)
{
    relay.m_memory = &memory;
}

DesktopContextMemoryRelay::Joined::~Joined()
{
    m_relay.m_memory = m_previous;
}

std::optional<ContextReferencePoint> DesktopContextMemoryRelay::lastContextReferencePoint() const
{
    return m_memory ? m_memory->lastContextReferencePoint() : std::nullopt;
}

std::optional<ContextShift> DesktopContextMemoryRelay::latestContextShift() const
{
    return m_memory ? m_memory->latestContextShift() : std::nullopt;
}

std::optional<QString> DesktopContextMemoryRelay::contextCue(const ContextSnapshot& snapshot) const
{
    return m_memory ? m_memory->contextCue(snapshot) : std::nullopt;
}

CompanionContextCategory DesktopContextMemoryRelay::contextCategory(const ContextSnapshot& snapshot) const
{
    return m_memory ? m_memory->contextCategory(snapshot) : CompanionContextCategory::unknown;
}

} // namespace plumora
