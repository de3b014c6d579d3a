#include "PlumoraApp/Desktop/Selector/CompanionSelectorFocus.h"

#include <algorithm>

namespace plumora {

using Target = CompanionSelectorFocusTarget;

CompanionSelectorFocus::CompanionSelectorFocus(std::vector<Card> cards, std::optional<QString> selectedPackID)
    : m_cards(std::move(cards)), m_selectedPackID(std::move(selectedPackID))
{
}

Target CompanionSelectorFocus::initialTarget() const
{
    if (m_selectedPackID && isValid(Target::pack(*m_selectedPackID)))
        return Target::pack(*m_selectedPackID);
    const auto available =
        std::find_if(m_cards.begin(), m_cards.end(), [](const Card& c) { return c.available; });
    if (available != m_cards.end())
        return Target::pack(available->packID);
    if (!m_cards.empty())
        return Target::pack(m_cards.front().packID);
    return Target::close();
}

bool CompanionSelectorFocus::isValid(const Target& target) const
{
    if (target.isClose())
        return true;
    return std::any_of(m_cards.begin(), m_cards.end(),
                       [&](const Card& c) { return c.packID == *target.packID; });
}

Target CompanionSelectorFocus::movedHorizontally(const std::optional<Target>& from, int step) const
{
    if (m_cards.empty())
        return Target::close();
    if (!from || from->isClose())
        return Target::pack(step < 0 ? m_cards.back().packID : m_cards.front().packID);
    const auto found = std::find_if(m_cards.begin(), m_cards.end(),
                                    [&](const Card& c) { return c.packID == *from->packID; });
    if (found == m_cards.end())
        return initialTarget();
    const auto next = (found - m_cards.begin()) + step;
    if (next < 0 || next >= static_cast<std::ptrdiff_t>(m_cards.size()))
        return Target::close();
    return Target::pack(m_cards[static_cast<std::size_t>(next)].packID);
}

Target CompanionSelectorFocus::moved(const std::optional<Target>& from, Move move) const
{
    switch (move) {
    case Move::up:
        return Target::close();
    case Move::down:
        return initialTarget();
    case Move::left:
        return movedHorizontally(from, -1);
    case Move::right:
        return movedHorizontally(from, 1);
    }
    return initialTarget();
}

} // namespace plumora
