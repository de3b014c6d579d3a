#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

class AccessModel;
class CompanionSceneModel;
class MenuRoutingModel;
class RealtimeVoiceDescriptorBroker;

// When the broker mints ahead of a conversation: the panel appearing, another companion
// selected and a signed-in profile applied, each only for a signed-in user; a change of user
// clears it first and signing out clears it. The companion is the selected pack, "default"
// without one.
class RealtimeVoicePrewarm : public QObject
{
    Q_OBJECT

public:
    static constexpr auto fallbackCompanionID = "default";

    RealtimeVoicePrewarm(RealtimeVoiceDescriptorBroker& broker, AccessModel& access,
                         CompanionSceneModel& companionScene, MenuRoutingModel& menu,
                         QObject* parent = nullptr);

    // The companion a conversation would start with now.
    QString companionID() const;
    // Mints ahead for the companion when a user is signed in (after a conversation, too).
    void prewarmIfSignedIn();

private:
    void followProfile();

    RealtimeVoiceDescriptorBroker& m_broker;
    AccessModel& m_access;
    CompanionSceneModel& m_companionScene;
    // The signed-in user the broker minted for; none while signed out.
    std::optional<QString> m_userID;
};

} // namespace plumora
