#pragma once

#include <QString>

#include <optional>

namespace plumora {

class CompanionPack;

// What the home card's choose-confirm card asks of the onboarding, which parks a picked
// companion for confirmation and starts its first run once confirmed.
class CompanionChooseConfirmPort
{
public:
    virtual ~CompanionChooseConfirmPort();
    // The pack ID parked for confirmation, if any.
    virtual std::optional<QString> companionAwaitingConfirmation() const = 0;
    // "No": the parked ID is forgotten, nothing else happens.
    virtual void dismissCompanionConfirmation() = 0;
    // "Confirm": the parked ID is forgotten first, then the pack's first run begins.
    virtual void confirmCompanion(const CompanionPack& pack) = 0;
};

} // namespace plumora
