#include "PlumoraApp/AppModel/DeveloperOnboardingLink.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperRuntimeCardModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperTabModel.h"
#include "PlumoraApp/Onboarding/OnboardingLifecycle.h"
#include "PlumoraApp/Onboarding/OnboardingSession.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

void DeveloperOnboardingLink::connect() const
{
    DeveloperRuntimeCardModel* card = &runtime;
    OnboardingSession* onboarding = &session;
    QObject::connect(card, &DeveloperRuntimeCardModel::onboardingRestartRequested, &lifecycle,
                     &OnboardingLifecycle::restartCompanionOnboarding);
    QObject::connect(card, &DeveloperRuntimeCardModel::onboardingRedoAndSignOutRequested, &lifecycle,
                     &OnboardingLifecycle::redoOnboardingAndSignOut);
    QObject::connect(card, &DeveloperRuntimeCardModel::onboardingMarkCompleteRequested, onboarding,
                     &OnboardingSession::markCompanionOnboardingComplete);
    QObject::connect(card, &DeveloperRuntimeCardModel::onboardingClearCompletionRequested, onboarding,
                     &OnboardingSession::clearCompanionOnboardingCompletion);
    const auto tell = [card, onboarding] {
        card->showOnboardingState(onboarding->currentUserCompleted(), onboarding->onboardingStatusSummary(),
                                  onboarding->onboardingDebugStateSummary());
    };
    for (const auto change : {&OnboardingSession::presentationChanged, &OnboardingSession::completionChanged,
                              &OnboardingSession::realtimeVoicePromptDebugSummaryChanged})
        QObject::connect(onboarding, change, card, tell);
    QObject::connect(&access, &AccessModel::userProfileChanged, card, tell);
    QObject::connect(&userState, &UserStateModel::stateUserKeyChanged, card, tell);
    tell();
}

} // namespace plumora
