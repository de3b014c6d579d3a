#pragma once

#include <QString>

#include <vector>

namespace plumora {

// Speech audio's timing of its text: every character as the voice service reports it (spaces
// and punctuation included) with the second it starts and ends at in the audio.
struct CompanionTimedTextAlignment
{
    std::vector<QString> characters;
    std::vector<double> characterStartTimesSeconds;
    std::vector<double> characterEndTimesSeconds;

    // The characters joined with no separator.
    QString text() const;
    // Some characters, and as many start and end times as characters.
    bool isValid() const;

    friend bool operator==(const CompanionTimedTextAlignment&, const CompanionTimedTextAlignment&) = default;
};

} // namespace plumora
