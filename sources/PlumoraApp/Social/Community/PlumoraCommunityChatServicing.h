#pragma once

#include "PlumoraApp/Social/Community/CommunityChatMessageOrder.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <QObject>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plumora {

// The backend's answer to one send.
struct CommunityChatSendResult
{
    enum class Kind {
        sent,                // stored now
        replayed,            // stored by an earlier send with the same request id
        duplicateSuppressed, // the same text landed a moment ago; `message` may name it
        rateLimited,         // too many sends; nothing stored
    };
    Kind kind = Kind::sent;
    std::optional<PlumoraCommunityChatMessage> message;
    // For the two refusals: at least 1.
    int retryAfterSeconds = 0;

    bool operator==(const CommunityChatSendResult&) const = default;
};

// One change the live stream reports.
struct CommunityChatServiceEvent
{
    enum class Kind { upsert, remove };
    Kind kind = Kind::upsert;
    // The written or changed message (upsert).
    std::optional<PlumoraCommunityChatMessage> message;
    // The removed message and its channel; no channel when the backend named one the app lacks.
    QUuid messageID;
    std::optional<PlumoraCommunityChatChannel> channel;

    static CommunityChatServiceEvent upsert(const PlumoraCommunityChatMessage& message)
    {
        return {Kind::upsert, message, message.id, message.channel};
    }
    static CommunityChatServiceEvent remove(const QUuid& id,
                                            std::optional<PlumoraCommunityChatChannel> channel)
    {
        return {Kind::remove, std::nullopt, id, channel};
    }
};

// One live session's events, in order, with an unbounded buffer: the service pushes, the model
// reads. Events pushed before a reader attaches wait for it. Dropping the last reference tells
// the service (through `setOnDropped`) that nobody reads any more, which ends its subscription.
class CommunityChatEventFeed
{
public:
    using EventHandler = std::function<void(const CommunityChatServiceEvent&)>;

    CommunityChatEventFeed() = default;
    ~CommunityChatEventFeed();
    CommunityChatEventFeed(const CommunityChatEventFeed&) = delete;
    CommunityChatEventFeed& operator=(const CommunityChatEventFeed&) = delete;

    // Producer side. Pushing after `finish` does nothing.
    void push(const CommunityChatServiceEvent& event);
    void finish();
    bool isFinished() const { return m_finished; }
    void setOnDropped(std::function<void()> onDropped) { m_onDropped = std::move(onDropped); }

    // Reader side: buffered events are delivered at once, later ones as they come; `onFinished`
    // runs once, after the last event. Handlers may drop the feed.
    void read(EventHandler onEvent, std::function<void()> onFinished);
    void stopReading();

private:
    void deliver();

    std::vector<CommunityChatServiceEvent> m_buffer;
    EventHandler m_onEvent;
    std::function<void()> m_onFinished;
    std::function<void()> m_onDropped;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_finished = false;
    bool m_finishDelivered = false;
    bool m_delivering = false;
};

// What the community chat needs of its backend. Every failure throws an exception whose text
// is fit for the page's status line.
class PlumoraCommunityChatServicing
{
public:
    virtual ~PlumoraCommunityChatServicing();
    // Each channel's newest messages, oldest first; every channel has an entry.
    virtual QCoro::Task<CommunityChatChannelMessages> fetchMessages(int limitPerChannel) = 0;
    virtual QCoro::Task<CommunityChatSendResult>
    sendMessage(QString body, PlumoraCommunityChatChannel channel, QUuid clientRequestID) = 0;
    // Writes the name and picture other users see beside the user's messages.
    virtual QCoro::Task<> syncPublicProfile(PlumoraUserProfile profile) = 0;
    // Subscribes (ending any earlier session first) and returns the session's events.
    virtual QCoro::Task<std::shared_ptr<CommunityChatEventFeed>> startLiveUpdates() = 0;
    // Ends the session, if any; its feed finishes. Never throws.
    virtual QCoro::Task<> stopLiveUpdates() = 0;
};

} // namespace plumora
