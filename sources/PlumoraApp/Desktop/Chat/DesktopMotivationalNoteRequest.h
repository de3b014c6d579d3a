#pragma once

#include <QString>

#include <optional>

namespace plumora {

// The rules of answering a request for the day's motivational note. Pure.
namespace DesktopMotivationalNoteRequest {

// The card's first dismissal, and the one after the spoken note has finished.
inline constexpr double presentingSeconds = 45;
inline constexpr double afterSpeechSeconds = 3;

// "motivational note", "motivation note" or "motivational message" as a whole phrase of the
// lower-cased message (typographic apostrophes made plain): no letter, digit, apostrophe or
// hyphen directly before or after it.
bool asksForMotivationalNote(const QString& message);
// Seconds to read `note` silently: 0.45 s a word (pieces between spaces and line feeds), at least
// 7 and at most 20.
double silentReadDuration(const QString& note);

} // namespace DesktopMotivationalNoteRequest

} // namespace plumora
