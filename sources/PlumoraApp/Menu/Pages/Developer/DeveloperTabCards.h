#pragma once

#include <QStringList>

#include <array>

namespace plumora {

// The developer tab's cards, top to bottom, by the name the page's view places each by. The full
// tab runs engagement lab, journey lab, gift animation lab, runtime, conversation gestures,
// tuning, jump lab, browser awareness, proactivity, diagnostics; a card joins this table, in that
// order, when it is built, so the tab never draws an empty frame. The gift animation lab waits
// below the others until the cards above it are built: the runtime card's tiles keep their place.
// The engagement and journey labs wait above it for the same reason.
inline constexpr std::array<const char*, 7> developerTabCards = {
    "runtime", "tuning", "jumpLab", "proactivity", "engagementLab", "journeyLab", "giftLab"};

// The cards' names, in table order.
QStringList developerTabCardKeys();

} // namespace plumora
