#pragma once

#include "PlumoraAppSupport/JsonRecord.h"

namespace plumora {

// Level and XP of one user's companion.
struct PlumoraCompanionProgressionState
{
    qint64 level = 1;
    qint64 totalXP = 0;
    // XP gathered inside the current level.
    qint64 levelXP = 0;
    // XP the current level needs before the next level-up.
    qint64 xpToNextLevel = 10;

    // What a companion without a stored record has: level 1, no XP, 10 XP to the next level.
    static PlumoraCompanionProgressionState v1StartingState() { return {}; }

    bool operator==(const PlumoraCompanionProgressionState&) const = default;
    static constexpr auto jsonFields()
    {
        using P = PlumoraCompanionProgressionState;
        return std::tuple{record::field("level", &P::level), record::field("totalXP", &P::totalXP),
                          record::field("levelXP", &P::levelXP),
                          record::field("xpToNextLevel", &P::xpToNextLevel)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(PlumoraCompanionProgressionState);

} // namespace plumora
