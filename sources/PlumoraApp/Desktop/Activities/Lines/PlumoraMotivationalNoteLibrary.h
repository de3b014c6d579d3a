#pragma once

#include <QDate>
#include <QString>

namespace plumora {

// The motivational note of a day: the same note all day, the next one the next day, through a
// fixed cycle of eighteen notes.
namespace PlumoraMotivationalNoteLibrary {

inline constexpr int noteCount = 18;

// The position of the day's note: the day's proleptic Gregorian ordinal (1 January of year 1 is
// day 1) modulo the cycle, never negative; 0 for an invalid date. Pass the local calendar day of
// the clock's time, so the note changes at local midnight.
int noteIndex(QDate day);
QString note(QDate day);

} // namespace PlumoraMotivationalNoteLibrary

} // namespace plumora
