#pragma once

#include "PlumoraApp/Menu/Pages/Home/CompanionChooseConfirmPort.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The onboarding's choose-confirm as the home card holds it from its construction on. The
// onboarding is built after the menu's pages and from them: the home page's composition makes
// the relay first and hands it to the card, and the onboarding's composition joins the
// onboarding for its lifetime (Joined). Until one joins, and after it leaves, no companion waits
// for confirmation and both answers do nothing. Main thread.
class CompanionChooseConfirmRelay final : public CompanionChooseConfirmPort,
                                          public JoinedRelay<CompanionChooseConfirmPort>
{
public:
    std::optional<QString> companionAwaitingConfirmation() const override;
    void dismissCompanionConfirmation() override;
    void confirmCompanion(const CompanionPack& pack) override;
};

} // namespace plumora
