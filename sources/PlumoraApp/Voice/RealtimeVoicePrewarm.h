#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

class AccessModel;
class CompanionSceneModel;
class MenuRoutingModel;
class RealtimeVoiceDescriptorBroker;
class RealtimeVoiceOnboardingHandoff;

// When the broker mints ahead of a conversation: the panel appearing, another companion
// selected, a signed-in profile applied and the onboarding prompt asked for or no longer, each
// only for a signed-in user; a change of user clears it first and signing out clears it. The
// companion is the selected pack, "default" without one; the descriptor is for the onboarding
// prompt while the onboarding asks for it.
class RealtimeVoicePrewarm : public QObject
{
    Q_OBJECT

public:
    static constexpr auto fallbackCompanionID = "default";

    struct Parts
    {
        RealtimeVoiceDescriptorBroker& broker;
        AccessModel& access;
        CompanionSceneModel& companionScene;
        MenuRoutingModel& menu;
        const RealtimeVoiceOnboardingHandoff& onboarding;
    };

    explicit RealtimeVoicePrewarm(Parts parts, QObject* parent = nullptr);

    // The companion a conversation would start with now.
    QString companionID() const;
    // Mints ahead for the companion when a user is signed in (after a conversation, too).
    void prewarmIfSignedIn();

private:
    void followProfile();

    RealtimeVoiceDescriptorBroker& m_broker;
    AccessModel& m_access;
    CompanionSceneModel& m_companionScene;
    const RealtimeVoiceOnboardingHandoff& m_onboarding;
    // The signed-in user the broker minted for; none while signed out.
    std::optional<QString> m_userID;
};

} // namespace plumora
