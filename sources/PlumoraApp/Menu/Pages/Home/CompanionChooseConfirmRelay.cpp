#include "PlumoraApp/Menu/Pages/Home/CompanionChooseConfirmRelay.h"

namespace plumora {

std::optional<QString> CompanionChooseConfirmRelay::companionAwaitingConfirmation() const
{
    return target() ? target()->companionAwaitingConfirmation() : std::nullopt;
}

void CompanionChooseConfirmRelay::dismissCompanionConfirmation()
{
    if (target())
        target()->dismissCompanionConfirmation();
}

void CompanionChooseConfirmRelay::confirmCompanion(const CompanionPack& pack)
{
    if (target())
        target()->confirmCompanion(pack);
}

} // namespace plumora
