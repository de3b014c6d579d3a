#pragma once

#include "PlumoraLocalBackend/SpeechEspeak/EspeakSynthesisLibrary.h"

#include <QString>

#include <vector>

namespace plumora {

// The timing of a text in the form the voice vendor answers with: one entry per code point
// of the text (spaces and punctuation included), each with a start and an end second.
struct LocalCharacterTimings
{
    std::vector<QString> characters;
    std::vector<double> startSeconds;
    std::vector<double> endSeconds;
};

// Spreads each word's time evenly over its characters; a word ends where the next starts or
// where a silence begins, whichever comes first. Characters between words (spaces,
// punctuation) share the time between them, so starts never go back and every character lies
// within [0, durationSeconds]. Words may come in any order and overlap (espeak-ng reports a
// number it reads as several words at neighbouring positions).
LocalCharacterTimings localCharacterTimings(const QString& text, std::vector<LocalSpokenWord> words,
                                            std::vector<double> silenceStarts, double durationSeconds);

} // namespace plumora
