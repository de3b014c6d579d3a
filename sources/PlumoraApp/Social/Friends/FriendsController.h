#pragma once

#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraAppSupport/JsonFwd.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraCommunityChatMessage.h"

#include <QObject>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace plumora {

class AccessModel;
class Clock;
class FriendChatSelection;
class FriendChoreographyWindDown;
class FriendDevHooks;
class FriendRequestResponses;
class FriendRequests;
class FriendDirectChat;
class FriendHelpRequests;
class FriendLiveUpdates;
class FriendRoster;
class FriendThreadHydration;
class FriendTranscripts;
struct FriendsUserGeneration;
class PlumoraFriendsServicing;
class PlumoraMenuSocialSeedData;
class UserDefaults;
class CommunityChatController;
class AppStatusModel;

// The friends feature for the signed-in user: its parts (roster, the live runtime, transcripts,
// the open chat, hydration, help requests), and the per-user reset that every change of identity runs. A
// guest sees the sample roster and transcripts and never reaches the backend; a signed-in user starts empty
// with their stored cursors and help-request sets, and the hosted roster and transcripts replace the empty
// state when they load; the parts built over the friends start over on friendsRuntimeStateReset. Main thread.
class FriendsController : public QObject, public BootstrapFriends
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends composition")
    Q_PROPERTY(plumora::FriendRoster* roster READ roster CONSTANT)
    Q_PROPERTY(plumora::FriendTranscripts* transcripts READ transcripts CONSTANT)
    Q_PROPERTY(plumora::FriendChatSelection* selection READ selection CONSTANT)
    Q_PROPERTY(plumora::FriendHelpRequests* help READ help CONSTANT)
    Q_PROPERTY(plumora::FriendRequests* requests READ requests CONSTANT)
    Q_PROPERTY(plumora::FriendRequestResponses* responses READ responses CONSTANT)
    Q_PROPERTY(plumora::FriendDevHooks* dev READ dev CONSTANT)

public:
    struct Parts
    {
        Clock& clock;
        const AccessModel& access;
        UserDefaults& defaults;
        PlumoraFriendsServicing& service;
        const PlumoraMenuSocialSeedData& seed;
        FriendsUserGeneration& generation;
        FriendRoster& roster;
        FriendLiveUpdates& live;
        FriendTranscripts& transcripts;
        FriendChatSelection& selection;
        FriendThreadHydration& hydration;
        FriendDirectChat& directChat;
        FriendHelpRequests& help;
        FriendRequests& requests;
        FriendRequestResponses& responses;
        FriendChoreographyWindDown& windDown;
        FriendDevHooks& dev;
        // The friends card's footer opens the shared rooms through it.
        CommunityChatController& communityChat;
        AppStatusModel& status;
    };
    explicit FriendsController(const Parts& parts, QObject* parent = nullptr);
    ~FriendsController() override;

    FriendRoster* roster() const { return &m_parts.roster; }
    FriendTranscripts* transcripts() const { return &m_parts.transcripts; }
    FriendChatSelection* selection() const { return &m_parts.selection; }
    FriendHelpRequests* help() const { return &m_parts.help; }
    FriendRequests* requests() const { return &m_parts.requests; }
    FriendRequestResponses* responses() const { return &m_parts.responses; }
    FriendChoreographyWindDown* windDown() const { return &m_parts.windDown; }
    FriendDevHooks* dev() const { return &m_parts.dev; }

    // The footer's tiles: shows the community chat page on a channel, or says the channel is not
    // available while its feature is off.
    Q_INVOKABLE void openCommunityChat(const QString& channel);
    void openCommunityChat(PlumoraCommunityChatChannel channel);

    // BootstrapFriends: the program is back in use.
    void refreshFriendships() override;
    void refreshFriendRequests() override;

    // Stops all friends work and rebuilds the state for the current profile; the previous
    // identity's live runtime is asked to stop before this returns.
    void resetFriendsRuntimeState();
    // This running instance's identity in emoji claims; never changes.
    const QUuid& friendEmojiReceiveClaimantSessionID() const { return m_claimantSessionID; }
    // How many runtime stops the resets have issued.
    int runtimeStopsIssued() const { return m_runtimeStopsIssued; }

Q_SIGNALS:
    // A reset ran: the parts built over the friends start over for the new identity too.
    void friendsRuntimeStateReset();

private:
    Parts m_parts;
    const QUuid m_claimantSessionID = QUuid::createUuid();
    int m_runtimeStopsIssued = 0;
    QList<TaskHandle> m_stops;
};

} // namespace plumora
