#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/Social/PlumoraFriendsValues.h"

#include <QObject>

#include <vector>

namespace plumora {

class AccessModel;
class Clock;
struct FriendsUserGeneration;
class PlumoraDiagnosticsStore;
class PlumoraFriendsServicing;

// The received gifts waiting on the backend, kept in queue order (earlier `sentAt` first, ties by
// the upper-case text of the id), refreshed every 15 s while someone is signed in. A fetched list
// is handed on through `snapshotFetched`; only the newest fetch's answer is. Main thread.
class FriendGiftQueue : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        const AccessModel& access;
        PlumoraFriendsServicing& service;
        const FriendsUserGeneration& generation;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };
    static constexpr double friendGiftPollingIntervalSeconds = 15;

    explicit FriendGiftQueue(const Parts& parts, QObject* parent = nullptr);
    ~FriendGiftQueue() override;

    const std::vector<PlumoraFriendGift>& pendingFriendGifts() const { return m_gifts; }
    // Replaces the whole queue, sorted.
    void setPendingFriendGifts(std::vector<PlumoraFriendGift> gifts);
    // Overwrites the queued gift with the same id, or appends it; then restores the order.
    void replacePendingFriendGift(const PlumoraFriendGift& gift);
    void removePendingFriendGift(const QUuid& giftID);
    // Whether any queued gift is still to be revealed.
    bool hasUnrevealedGift() const;

    // Polls one interval from now, and every interval after, while someone is signed in.
    void restartFriendGiftPolling();
    // One fetch now; a newer fetch drops the older one's answer.
    void fetchPendingFriendGiftsSnapshot();
    // Stops polling and fetching and empties the queue.
    void stop();

    bool pollingRunning() const { return m_pollingTask.isRunning(); }
    bool fetchRunning() const { return m_refreshTask.isRunning(); }
    // The fetch in flight, to wait for; empty before the first.
    const TaskHandle& friendGiftRefreshTask() const { return m_refreshTask.handle(); }

    static void sortIntoQueueOrder(std::vector<PlumoraFriendGift>& gifts);

Q_SIGNALS:
    void pendingFriendGiftsChanged();
    void snapshotFetched(const std::vector<PlumoraFriendGift>& gifts);

private:
    QCoro::Task<> poll(TaskContext context);
    QCoro::Task<> fetch(TaskContext context, quint64 user);

    Parts m_parts;
    std::vector<PlumoraFriendGift> m_gifts;
    // Last: their tasks read the members above.
    SerialTask m_pollingTask;
    SerialTask m_refreshTask;
};

} // namespace plumora
