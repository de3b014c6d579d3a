#pragma once

#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopLandingResponseContext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

// The lines the companion says on its own while it lives on the desktop: presence, waking,
// welcome-back, swap, routine and reaction lines. Every operation returns the ordered candidates,
// cleaned (trimmed, blank and repeated lines dropped, too-long lines dropped); callers draw one
// and say nothing for an empty list. Pure; any thread.
//
// A cue names what the user is doing (an application or window title). It is trimmed, a blank
// cue counts as none, and a long one is cut to a fixed number of characters; lines that name the
// cue are left out, or replaced by their plain form, when there is none.
//
// The tables are files named by what they hold: the presence, waking and swap lines with the
// cleaning rule here, `PlumoraAmbientContextLines.cpp` (the excursion beside the active window and
// the contextual moment), `PlumoraAmbientRoutineLines.cpp` (recharge, sit, hop, expressive hold)
// and `PlumoraAmbientReactionLines.cpp` (reactions, landings, being held up or shaken).
namespace PlumoraAmbientCommentaryLibrary {

// The library's cleaning rule, shared with other pools.
QStringList cleaned(const QList<std::optional<QString>>& lines,
                    std::optional<qsizetype> maximumLength = std::nullopt);

// The category's presence lines; a long stay on one context (more than 480, 720 and 1200 s,
// each strictly) adds reminders to take a break after them.
QStringList desktopPresenceCandidates(CompanionContextCategory category, const std::optional<QString>& cue,
                                      double dwellSeconds);
const QStringList& genericDesktopPresenceCandidates();
// Lines after the user switched applications; one of them names the application.
QStringList recentShiftDesktopPresenceCandidates(const QString& appName);

QStringList wakePresenceCandidates(CompanionContextCategory category, const std::optional<QString>& cue);
// Welcome-back lines after the screensaver: the contextual greeting (the caller's wake line) and
// the pack's personality greeting are inserted as given; lines with the personality greeting exist
// only when one is given, even an empty one.
QStringList screensaverWakeGreetingCandidates(const QString& contextualGreeting,
                                              const std::optional<QString>& personalityGreeting);

const QStringList& companionSwapFarewellLines();
const QStringList& companionSwapArrivalLines();

QStringList rechargeCandidates(CompanionContextCategory category);
QStringList sitCandidates(CompanionContextCategory category);
QStringList hopCandidates(CompanionContextCategory category);
QStringList expressiveHoldCandidates(CompanionContextCategory category);
QStringList contextExcursionCandidates(CompanionContextCategory category, const std::optional<QString>& cue);
QStringList contextualMomentCandidates(CompanionContextCategory category, const std::optional<QString>& cue);

QStringList ambientReactionCandidates(CompanionReactionIntent intent);
QStringList surpriseReactionCandidates(CompanionReactionIntent intent);
QStringList landingReactionCandidates(CompanionLandingReactionContext context);
// While the companion is held up; `prolonged` once the user has held it for a while.
QStringList pickupHangCandidates(bool prolonged);
QStringList pickupShakeCandidates();

// Maximum line lengths, in characters.
inline constexpr qsizetype presenceMaximumLength = 88;
inline constexpr qsizetype greetingMaximumLength = 112;
inline constexpr qsizetype routineMaximumLength = 96;
// How many characters of a cue the lines insert.
inline constexpr qsizetype presenceCueLength = 30;
inline constexpr qsizetype momentCueLength = 28;

} // namespace PlumoraAmbientCommentaryLibrary

} // namespace plumora
