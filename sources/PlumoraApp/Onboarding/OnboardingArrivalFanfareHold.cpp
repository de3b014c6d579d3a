#include "PlumoraApp/Onboarding/OnboardingArrivalFanfareHold.h"

#include "PlumoraApp/Gags/DoruArrivalSession.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"

namespace plumora {

OnboardingArrivalFanfareHold::OnboardingArrivalFanfareHold(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&m_parts.session, &OnboardingSession::presentationChanged, this,
            &OnboardingArrivalFanfareHold::followOnboarding);
}

void OnboardingArrivalFanfareHold::followOnboarding()
{
    m_parts.arrival.noteOnboardingInProgress(m_parts.session.inProgress());
}

} // namespace plumora
