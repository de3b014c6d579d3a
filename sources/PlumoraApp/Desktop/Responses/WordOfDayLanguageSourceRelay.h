#pragma once

#include "PlumoraApp/Desktop/Responses/WordOfDayLanguageSource.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The quests' language store as the talkativeness model holds it from its construction on. The
// store is built above this library: the responses' composition makes the relay first and hands
// it in, and the quest knock's composition joins the store for its lifetime (Joined). Until it
// joins, and after it leaves, no user has a language. Main thread.
class WordOfDayLanguageSourceRelay final : public WordOfDayLanguageSource,
                                           public JoinedRelay<WordOfDayLanguageSource>
{
public:
    std::optional<QString> wordOfDayLanguageDisplayName() const override;
};

} // namespace plumora
