#pragma once

#include <QStringList>

#include <array>

namespace plumora {

// The developer tab's cards, top to bottom, by the name the page's view places each by.
inline constexpr std::array<const char*, 10> developerTabCards = {
    "engagementLab", "journeyLab", "giftLab",          "runtime",     "conversationGestures",
    "tuning",        "jumpLab",    "browserAwareness", "proactivity", "diagnostics"};

// The cards' names, in table order.
QStringList developerTabCardKeys();

} // namespace plumora
