#pragma once

#include "PlumoraApp/Social/Emoji/PlumoraFriendEmojiSendModels.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QUuid>

#include <optional>
#include <vector>

namespace plumora {

class AccessModel;
class Clock;
class CompanionDesktopMovementPause;
class CompanionPack;
class CompanionSceneModel;
class FriendEmojiClipLengths;
class DesktopFigureSettling;
class DesktopStageModel;
class FriendChoreographyWindDown;
struct FriendsUserGeneration;
class OverlayRootState;
class RandomSource;
class UserDefaults;

// The user's own companion acting an emoji send out: it turns toward the nearer side, picks the
// emoji up, walks off, stays away 3 s and walks back. Sends wait in a queue stored per user, so
// one that could not start yet survives a quit; the head waits while the desktop is busy and
// starts when something retries. One motion at a time. Main thread.
class FriendEmojiSendMotion : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        const AccessModel& access;
        UserDefaults& defaults;
        const CompanionSceneModel& companionScene;
        DesktopStageModel& stage;
        CompanionDesktopMovementPause& movement;
        DesktopFigureSettling& settling;
        const OverlayRootState& overlayRoot;
        FriendChoreographyWindDown& windDown;
        const FriendsUserGeneration& generation;
        // A sender that is not the companion shown here is measured from its own skeleton.
        FriendEmojiClipLengths& clipLengths;
    };
    explicit FriendEmojiSendMotion(const Parts& parts, QObject* parent = nullptr);
    ~FriendEmojiSendMotion() override;

    const std::vector<PlumoraFriendEmojiSendRequest>& pendingFriendEmojiSendMotions() const
    {
        return m_queue;
    }
    const std::optional<PlumoraFriendEmojiSendMotionState>& activeFriendEmojiSendMotion() const
    {
        return m_active;
    }

    // A recorded send: to the queue's tail, stored, and tried at once.
    void enqueueFriendEmojiSendMotion(const PlumoraFriendEmojiSendRequest& request);
    void beginNextFriendEmojiSendMotionIfPossible();
    std::optional<QString> pendingFriendEmojiSendMotionDeferralReason() const;
    PlumoraFriendEmojiSendMotionState
    makeFriendEmojiSendMotionState(const PlumoraFriendEmojiSendRequest& request);
    void updateActiveFriendEmojiSendMotionPhase(const QUuid& id, PlumoraFriendEmojiSendPhase phase);
    void completeActiveFriendEmojiSendMotion(const QUuid& id);
    // Writes the queue under the signed-in user's key; nothing without one.
    void persistPendingFriendEmojiSendMotions();

    // A new user: the motion stops and goes, and that user's stored queue is loaded.
    void reset();

Q_SIGNALS:
    void activeFriendEmojiSendMotionChanged();

private:
    QCoro::Task<> runMotion(TaskContext context, PlumoraFriendEmojiSendMotionState state, quint64 user);
    const CompanionPack* packWithID(const QString& packID) const;
    // The live scene when `pack` is the one shown, else none.
    std::shared_ptr<NativeSpineScene> liveSceneOf(const CompanionPack* pack) const;
    void setActive(std::optional<PlumoraFriendEmojiSendMotionState> state);
    std::optional<QString> userKey() const;

    Parts m_parts;
    std::vector<PlumoraFriendEmojiSendRequest> m_queue;
    std::optional<PlumoraFriendEmojiSendMotionState> m_active;
    // Last: its routine reads the members above.
    TaskHandle m_motionTask;
};

} // namespace plumora
