#pragma once

#include "PlumoraCore/Models/CompanionContextCategory.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

// The lines the companion says while it sits in the notch: watch lines, greetings when the user
// comes back to it, and short glance lines. The contextual lists may insert a cue (the current
// application or title): its first `cueLength` characters exactly as passed, untrimmed; without a
// cue those lines use their plain form. Lists come uncleaned; `cleaned` trims them and, unlike the
// ambient rule, keeps repeated lines. Pure; any thread.
namespace NotchCommentaryLibrary {

inline constexpr qsizetype cueLength = 16;

QStringList contextualWatchCandidates(CompanionContextCategory category, const std::optional<QString>& cue);
QStringList authoredGreetingCandidates(CompanionContextCategory category, const std::optional<QString>& cue);

// Every line trimmed, blank lines dropped, order and repeats kept.
QStringList cleaned(const QStringList& lines);

const QStringList& genericWatchCandidates();
const QStringList& genericGreetingCandidates();
const QStringList& glanceCues();

} // namespace NotchCommentaryLibrary

} // namespace plumora
