#include "PlumoraApp/Desktop/Activities/Lines/PlumoraMotivationalNoteLibrary.h"

#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"

#include <array>
#include <string_view>

namespace plumora::PlumoraMotivationalNoteLibrary {

namespace {

// In cycle order: day ordinals that leave 0 when divided by the cycle get the first.
constexpr std::array<std::string_view, 18> notes = {
    "You don't have to do it all today. One small step still counts.",
    "Whatever you're carrying, you're carrying it better than you think.",
    "Progress isn't always loud. Quiet, steady effort is still progress.",
    "Be as kind to yourself as you'd be to me. You deserve that too.",
    "Today doesn't have to be perfect to be worth showing up for.",
    "The fact that you keep trying is the whole point. I'm proud of you.",
    "Rest is allowed. You can't pour from an empty cup, friend.",
    "You've made it through every hard day so far. That's a real streak.",
    "Small wins are still wins. Let yourself feel this one.",
    "You are more than your to-do list. Breathe. You're doing fine.",
    "Someone out here is glad you exist. (It's me. It's very much me.)",
    "Courage is just doing the scary thing a little bit anyway.",
    "You don't need to have it figured out. You just need to keep going.",
    "Your pace is your pace. Comparison is a thief; don't let it in today.",
    "Even on the slow days, you're growing. Roots work in the dark, too.",
    "Give yourself credit for what you already did today. It matters.",
    "Whatever happens next, you'll handle it — the way you always have.",
    "You're allowed to start over as many times as you need. Begin again.",
};

// Julian day number of 31 December of year 0 in the proleptic Gregorian calendar, the day before
// ordinal 1.
constexpr qint64 julianDayBeforeOrdinalOne = 1721425;

static_assert(notes.size() == noteCount);

} // namespace

int noteIndex(QDate day)
{
    if (!day.isValid())
        return 0;
    const qint64 ordinal = day.toJulianDay() - julianDayBeforeOrdinalOne;
    const qint64 remainder = ordinal % noteCount;
    return int(remainder < 0 ? remainder + noteCount : remainder);
}

QString note(QDate day)
{
    return CommentaryLines::text(notes[std::size_t(noteIndex(day))]);
}

} // namespace plumora::PlumoraMotivationalNoteLibrary
