#pragma once

#include <QStringList>

#include <array>

namespace plumora {

// The developer tab's cards, top to bottom, by the name the page's view places each by. The
// runtime card's tiles keep their place at the top and the gift animation lab the end, where the
// tiles are reached from; the cards built after them sit between.
inline constexpr std::array<const char*, 10> developerTabCards = {
    "runtime",       "tuning",     "jumpLab",     "conversationGestures", "browserAwareness",
    "engagementLab", "journeyLab", "proactivity", "diagnostics",          "giftLab"};

// The cards' names, in table order.
QStringList developerTabCardKeys();

} // namespace plumora
