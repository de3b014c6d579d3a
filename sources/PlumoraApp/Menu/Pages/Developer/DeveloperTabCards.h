#pragma once

#include <QStringList>

#include <array>

namespace plumora {

// The developer tab's cards, top to bottom. A card whose owner is not built yet is left out of
// the tab, not drawn as an empty frame; its row turns on when the owner lands.
enum class DeveloperTabCard {
    engagementLab,
    journeyLab,
    giftAnimationLab,
    runtime,
    conversationGestures,
    tuning,
    jumpLab,
    browserAwareness,
    proactivity,
    diagnostics,
};

struct DeveloperTabCardRow
{
    DeveloperTabCard card;
    // The name the page's view places the card by.
    const char* key;
    bool built;
};

inline constexpr std::array<DeveloperTabCardRow, 10> developerTabCards = {{
    {DeveloperTabCard::engagementLab, "engagementLab", false},
    {DeveloperTabCard::journeyLab, "journeyLab", false},
    {DeveloperTabCard::giftAnimationLab, "giftAnimationLab", false},
    {DeveloperTabCard::runtime, "runtime", true},
    {DeveloperTabCard::conversationGestures, "conversationGestures", false},
    {DeveloperTabCard::tuning, "tuning", true},
    {DeveloperTabCard::jumpLab, "jumpLab", false},
    {DeveloperTabCard::browserAwareness, "browserAwareness", false},
    {DeveloperTabCard::proactivity, "proactivity", true},
    {DeveloperTabCard::diagnostics, "diagnostics", false},
}};

// The keys of the built cards, in table order.
QStringList builtDeveloperTabCardKeys();

} // namespace plumora
