#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QDateTime>

namespace plumora {

// The kind of an autonomous behaviour. Raw values are the case names; they appear in the
// behaviour events.
enum class BehaviorArchetype {
    restNap,
    calmHobby,
    focusHobby,
    playfulHobby,
    watchHobby,
    groomHobby,
    idleVariant,
    sit,
    hop,
    expressiveHold,
    shortStroll,
    freeRoam,
    windowPerch,
    contextExcursion,
    specialEvent
};
PLUMORA_JSON_TEXT_ENUM(
    BehaviorArchetype, {BehaviorArchetype::restNap, "restNap"}, {BehaviorArchetype::calmHobby, "calmHobby"},
    {BehaviorArchetype::focusHobby, "focusHobby"}, {BehaviorArchetype::playfulHobby, "playfulHobby"},
    {BehaviorArchetype::watchHobby, "watchHobby"}, {BehaviorArchetype::groomHobby, "groomHobby"},
    {BehaviorArchetype::idleVariant, "idleVariant"}, {BehaviorArchetype::sit, "sit"},
    {BehaviorArchetype::hop, "hop"}, {BehaviorArchetype::expressiveHold, "expressiveHold"},
    {BehaviorArchetype::shortStroll, "shortStroll"}, {BehaviorArchetype::freeRoam, "freeRoam"},
    {BehaviorArchetype::windowPerch, "windowPerch"},
    {BehaviorArchetype::contextExcursion, "contextExcursion"},
    {BehaviorArchetype::specialEvent, "specialEvent"})

// Where a behaviour happens: on the spot, a short walk away, anywhere along the floor, perched on
// a surface chosen for the context, on a window edge.
enum class BehaviorPlace { inPlace, nearby, roaming, perch, windowPerch };
PLUMORA_JSON_TEXT_ENUM(BehaviorPlace, {BehaviorPlace::inPlace, "inPlace"}, {BehaviorPlace::nearby, "nearby"},
                       {BehaviorPlace::roaming, "roaming"}, {BehaviorPlace::perch, "perch"},
                       {BehaviorPlace::windowPerch, "windowPerch"})

// How recently the user touched the keyboard or pointer (thresholds in the tuning).
enum class UserPresence { active, idle, away };
PLUMORA_JSON_TEXT_ENUM(UserPresence, {UserPresence::active, "active"}, {UserPresence::idle, "idle"},
                       {UserPresence::away, "away"})

enum class TimeOfDayPhase { morning, midday, evening, night };
PLUMORA_JSON_TEXT_ENUM(TimeOfDayPhase, {TimeOfDayPhase::morning, "morning"},
                       {TimeOfDayPhase::midday, "midday"}, {TimeOfDayPhase::evening, "evening"},
                       {TimeOfDayPhase::night, "night"})

namespace TimeOfDayPhases {

// By the hour of `date` in the user's time zone: 5-10 morning, 11-16 midday, 17-21 evening,
// 22-4 night.
TimeOfDayPhase resolve(const QDateTime& date);

} // namespace TimeOfDayPhases

} // namespace plumora
