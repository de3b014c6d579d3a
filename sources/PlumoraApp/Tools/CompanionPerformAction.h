#pragma once

#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"

#include <QString>

#include <optional>
#include <variant>

namespace plumora {

// What the "perform" tool asks the companion to do: act out a reaction, stroll somewhere
// nearby, or walk back to the user's spot.
struct CompanionPerformAction
{
    struct Wander
    {
        bool operator==(const Wander&) const = default;
    };
    struct ReturnToSpot
    {
        bool operator==(const ReturnToSpot&) const = default;
    };

    std::variant<CompanionReactionIntent, Wander, ReturnToSpot> kind;

    // The word exactly as written ("wander", "return_to_spot" or an intent's name, in lower
    // case); anything else is no action.
    static std::optional<CompanionPerformAction> parse(const QString& word);

    bool operator==(const CompanionPerformAction&) const = default;
};

} // namespace plumora
