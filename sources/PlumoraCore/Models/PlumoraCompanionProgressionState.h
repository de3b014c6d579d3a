#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

#include <optional>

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

    // The level curve: round(10 × max(level, 1)^1.65), halves away from zero.
    static qint64 requiredXP(qint64 level);
    // Adds XP, carrying over into as many level-ups as it pays for; the new level when it rose
    // (one report for several levels), else none. A stored need above the curve holds for the
    // level in progress.
    std::optional<qint64> addXP(qint64 amount);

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
