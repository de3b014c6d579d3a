#include "PlumoraApp/Tools/CompanionPerformAction.h"

namespace plumora {

std::optional<CompanionPerformAction> CompanionPerformAction::parse(const QString& word)
{
    if (word == QLatin1String("wander"))
        return CompanionPerformAction{Wander{}};
    if (word == QLatin1String("return_to_spot"))
        return CompanionPerformAction{ReturnToSpot{}};
    if (const std::optional<CompanionReactionIntent> intent = fromRawValue<CompanionReactionIntent>(word))
        return CompanionPerformAction{*intent};
    return std::nullopt;
}

} // namespace plumora
