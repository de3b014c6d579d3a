#pragma once

#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The onboarding's companion picker as the activation holds it from its construction on. The
// picker is built long after the activation and from it: the companion lifecycle's composition
// makes the relay first and hands it to the activation, and the onboarding's composition joins
// the picker for its lifetime (Joined). Until one joins, and after it leaves, no picker shows
// and no prompt asks: the cards activate companions as usual. Main thread.
class CompanionPickerOnboardingRelay final : public CompanionPickerOnboarding,
                                             public JoinedRelay<CompanionPickerOnboarding>
{
public:
    bool preAuthCompanionSelectionActive() const override;
    bool companionSelectionPromptActive() const override;
    void chooseCompanionInPreAuthSelection(const CompanionPack& pack) override;
    void askToConfirmCompanion(const QString& companionID) override;
};

} // namespace plumora
