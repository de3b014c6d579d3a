#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// Where the selector island's keyboard focus rests: a card (its pack's ID) or the close button.
struct CompanionSelectorFocusTarget
{
    std::optional<QString> packID; // none: the close button

    static CompanionSelectorFocusTarget close() { return {}; }
    static CompanionSelectorFocusTarget pack(const QString& id) { return {id}; }
    bool isClose() const { return !packID.has_value(); }
    friend bool operator==(const CompanionSelectorFocusTarget&,
                           const CompanionSelectorFocusTarget&) = default;
};

// The island's focus rules over its cards, in list order.
class CompanionSelectorFocus
{
public:
    struct Card
    {
        QString packID;
        bool available = false;
    };
    enum class Move { up, down, left, right };

    CompanionSelectorFocus(std::vector<Card> cards, std::optional<QString> selectedPackID);

    // The selected pack when listed (available or not), else the first available card, else the
    // first card, else the close button.
    CompanionSelectorFocusTarget initialTarget() const;
    // The close button always; a card while its pack is listed.
    bool isValid(const CompanionSelectorFocusTarget& target) const;
    // Through the cards in list order without wrapping: one step past either end is the close
    // button, from which right enters at the first card and left at the last. From nowhere, as
    // from the close button; from a card no longer listed, the initial target.
    CompanionSelectorFocusTarget movedHorizontally(const std::optional<CompanionSelectorFocusTarget>& from,
                                                   int step) const;
    // Up is the close button, down the initial target.
    CompanionSelectorFocusTarget moved(const std::optional<CompanionSelectorFocusTarget>& from,
                                       Move move) const;

private:
    std::vector<Card> m_cards;
    std::optional<QString> m_selectedPackID;
};

} // namespace plumora
