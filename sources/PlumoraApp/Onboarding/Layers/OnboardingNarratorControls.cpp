#include "PlumoraApp/Onboarding/Layers/OnboardingNarratorControls.h"

#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"

namespace plumora {

OnboardingNarratorControls::OnboardingNarratorControls(OnboardingSession& session, QObject* parent)
    : QObject(parent), m_session(session)
{
    connect(&session, &OnboardingSession::narratorSubtitleChanged, this,
            &OnboardingNarratorControls::lineChanged);
}

QString OnboardingNarratorControls::line() const
{
    return m_session.narratorSubtitle().value_or(QString());
}

bool OnboardingNarratorControls::speaking() const
{
    return m_session.narratorSubtitle().has_value();
}

void OnboardingNarratorControls::skip()
{
    m_session.narratorSkipRequested = true;
    m_session.preAuthIntroSkipRequested = true;
}

} // namespace plumora
