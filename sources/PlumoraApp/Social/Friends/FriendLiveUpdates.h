#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/Social/PlumoraFriendLiveUpdate.h"
#include "PlumoraCore/Models/Social/PlumoraFriendsValues.h"

#include <QObject>
#include <QSet>
#include <QUuid>

#include <memory>
#include <vector>

namespace plumora {

class AccessModel;
class Clock;
class FriendRoster;
class FriendTranscripts;
struct FriendsUserGeneration;
class PlumoraDiagnosticsStore;
class PlumoraFriendsServicing;

// The friends' live channels as the controller follows them: one runtime for exactly the
// friendships of the latest roster snapshot, its stream read on the main thread, presence put
// on the roster and each incoming emoji merged into its friend's transcript at once. A runtime
// that failed or whose stream ended starts again at the next snapshot. A guest has none. Main
// thread.
class FriendLiveUpdates : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        const AccessModel& access;
        PlumoraFriendsServicing& service;
        FriendRoster& roster;
        FriendTranscripts& transcripts;
        const FriendsUserGeneration& generation;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };
    explicit FriendLiveUpdates(const Parts& parts, QObject* parent = nullptr);
    ~FriendLiveUpdates() override;

    // After a roster snapshot: keeps a running runtime for the same friendships, else starts
    // one for these (none, and the backend's stopped, for an empty listing).
    void ensureHostedFriendRuntime(const std::vector<PlumoraHostedFriendship>& friendships);
    void handleHostedFriendLiveUpdate(const PlumoraFriendLiveUpdate& update);

    // The friendships the current runtime was started for.
    const QSet<QUuid>& hostedFriendLiveRuntimeFriendshipIDs() const { return m_friendshipIDs; }
    bool runtimeRunning() const { return m_friendLiveRuntimeTask.isRunning(); }
    // Runtime starts asked of the backend since construction.
    int runtimeStarts() const { return m_runtimeStarts; }

    // A new user: the stream is dropped unread and no friendships are followed. The caller
    // stops the backend's runtime.
    void reset();

Q_SIGNALS:
    // A roster friend's emoji, after its line went into the friend's transcript.
    void friendEmojiDeliveryMerged(const PlumoraFriendLiveEmojiDelivery& delivery, const QString& friendID,
                                   const QString& senderDisplayName);
    // One of this user's running instances bid to present an emoji; this one's own echo too.
    void friendEmojiClaimHeard(const PlumoraFriendLiveEmojiClaim& claim);

private:
    QCoro::Task<> consume(TaskContext context, std::vector<PlumoraHostedFriendship> friendships,
                          quint64 user);
    // The delivery as the backend stored it; none when it stored no such emoji from that friend.
    QCoro::Task<std::optional<PlumoraFriendLiveEmojiDelivery>>
    recordedDelivery(TaskContext context, PlumoraFriendLiveEmojiDelivery delivery);
    void recordDropped(const QString& message);
    void mergeEmojiDelivery(const PlumoraFriendLiveEmojiDelivery& delivery);

    Parts m_parts;
    QSet<QUuid> m_friendshipIDs;
    int m_runtimeStarts = 0;
    QList<TaskHandle> m_stops;
    // Last: its task reads the members above.
    SerialTask m_friendLiveRuntimeTask;
};

} // namespace plumora
