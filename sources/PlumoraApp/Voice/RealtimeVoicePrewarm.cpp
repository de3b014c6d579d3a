#include "PlumoraApp/Voice/RealtimeVoicePrewarm.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"

namespace plumora {

RealtimeVoicePrewarm::RealtimeVoicePrewarm(RealtimeVoiceDescriptorBroker& broker, AccessModel& access,
                                           CompanionSceneModel& companionScene, MenuRoutingModel& menu,
                                           QObject* parent)
    : QObject(parent), m_broker(broker), m_access(access), m_companionScene(companionScene)
{
    connect(&menu, &MenuRoutingModel::menuPresentedChanged, this, [this, &menu] {
        if (menu.menuPresented())
            prewarmIfSignedIn();
    });
    connect(&companionScene, &CompanionSceneModel::selectedPackChanged, this,
            &RealtimeVoicePrewarm::prewarmIfSignedIn);
    connect(&access, &AccessModel::userProfileChanged, this, &RealtimeVoicePrewarm::followProfile);
    followProfile();
}

QString RealtimeVoicePrewarm::companionID() const
{
    const QString selected = m_companionScene.selectedPackIDText();
    return selected.isEmpty() ? QString::fromLatin1(fallbackCompanionID) : selected;
}

void RealtimeVoicePrewarm::prewarmIfSignedIn()
{
    // No onboarding conversation exists yet, so every conversation is an ordinary one.
    if (m_access.isAuthenticated())
        m_broker.prewarm(companionID(), false);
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
