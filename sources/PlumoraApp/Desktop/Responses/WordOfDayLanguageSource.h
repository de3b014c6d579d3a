#pragma once

#include <QString>

#include <optional>

namespace plumora {

// The language the signed-in user learns with the word-of-the-day quest, kept by the quests'
// store above this library.
class WordOfDayLanguageSource
{
public:
    virtual ~WordOfDayLanguageSource();
    // Its display name ("Mandarin Chinese"); none for a guest, without a choice, or when the
    // stored choice names no language.
    virtual std::optional<QString> wordOfDayLanguageDisplayName() const = 0;
};

} // namespace plumora
