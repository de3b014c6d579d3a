#pragma once

#include "PlumoraServices/ReleaseNotes/PlumoraReleaseNotes.h"

#include <QColor>
#include <QString>

namespace plumora::MenuReleaseNotesText {

// The notes card's heading, before the eyebrow upper-cases it.
QString heading(PlumoraReleaseNotesSource source);
// The status card's sentence once no load runs and none failed. Versions compare as written.
QString footer(const PlumoraReleaseNotesDocument& document, const QString& appVersionLabel);
// A live companion's pill title: the id with each "_" read as a space, case kept.
QString companionTitle(const QString& companionID);
// Highlights cycle through the three accents by position: A, B, C, A, ...
QColor highlightAccent(int position);

} // namespace plumora::MenuReleaseNotesText
