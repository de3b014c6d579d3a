#include "PlumoraApp/Voice/RealtimeVoicePrewarm.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Voice/RealtimeVoiceOnboardingHandoff.h"
#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"

namespace plumora {

RealtimeVoicePrewarm::RealtimeVoicePrewarm(Parts parts, QObject* parent)
    : QObject(parent), m_broker(parts.broker), m_access(parts.access), m_companionScene(parts.companionScene),
      m_onboarding(parts.onboarding)
{
    connect(&parts.menu, &MenuRoutingModel::menuPresentedChanged, this, [this, &menu = parts.menu] {
        if (menu.menuPresented())
            prewarmIfSignedIn();
    });
    connect(&parts.companionScene, &CompanionSceneModel::selectedPackChanged, this,
            &RealtimeVoicePrewarm::prewarmIfSignedIn);
    // Only for the user already followed: a sign-in mints once, with the standing of then.
    connect(&parts.onboarding, &RealtimeVoiceOnboardingHandoff::standingChanged, this, [this] {
        if (m_userID)
            prewarmIfSignedIn();
    });
    connect(&parts.access, &AccessModel::userProfileChanged, this, &RealtimeVoicePrewarm::followProfile);
    followProfile();
}

QString RealtimeVoicePrewarm::companionID() const
{
    const QString selected = m_companionScene.selectedPackIDText();
    return selected.isEmpty() ? QString::fromLatin1(fallbackCompanionID) : selected;
}

void RealtimeVoicePrewarm::prewarmIfSignedIn()
{
    if (m_access.isAuthenticated())
        m_broker.prewarm(companionID(), m_onboarding.standing().usesOnboardingPrompt);
}

void RealtimeVoicePrewarm::followProfile()
{
    const auto& profile = m_access.userProfile();
    const std::optional<QString> user =
        profile.isAuthenticated ? std::optional<QString>(profile.id.value_or(QString())) : std::nullopt;
    if (user == m_userID)
        return;
    // A descriptor minted for one account is never handed to another.
    if (m_userID)
        m_broker.clear();
    m_userID = user;
    prewarmIfSignedIn();
}

} // namespace plumora
