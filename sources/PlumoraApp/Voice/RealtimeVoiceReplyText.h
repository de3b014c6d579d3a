#pragma once

#include "PlumoraCompanionKit/Models/CompanionTimedTextAlignment.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace plumora {

// How the companion's spoken reply reads over its head: the words of each audio chunk with the
// moments they sound, and the reply text cut into bubbles of at most two lines. Pure functions.
namespace RealtimeVoiceReplyText {

// Whether a text fits one reply bubble (fewer than three lines).
using BubbleFit = std::function<bool(const QString& text)>;

struct TimedWord
{
    QString text;
    QDateTime startAt;
    QDateTime endAt;
    bool operator==(const TimedWord&) const = default;
};

// Runs of whitespace become one space, none before ". , ! ?", nothing at either end.
QString normalizedWhitespace(const QString& text);
// Cut after every ". ! ?", trimmed; the text itself when nothing else remains.
QStringList sentenceFragments(const QString& text);
// Words packed greedily into bubbles; a word too long for one still gets its own.
QStringList wordChunks(const QString& text, const BubbleFit& fits);
// The reply (display tags stripped) in bubbles: whole when it fits, else by sentences, and a
// sentence too long by itself by words.
QStringList bubbleChunks(const QString& text, const BubbleFit& fits);
// A word added to a bubble's text: punctuation joins without a space.
QString combined(const QString& bubbleText, const QString& word);
// How long a bubble of `text` stays, in seconds: longer for more words, 2.2 to 5.2.
double holdSeconds(const QString& text);
// The words of an audio chunk, display tags and surplus spaces left out, each with the moments
// its first character starts and its last ends.
std::vector<TimedWord> timedWords(const CompanionTimedTextAlignment& alignment, const QDateTime& startsAt);

} // namespace RealtimeVoiceReplyText

} // namespace plumora
