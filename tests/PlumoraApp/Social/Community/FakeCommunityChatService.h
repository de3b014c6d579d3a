#pragma once

#include "PlumoraApp/Social/Community/PlumoraCommunityChatServicing.h"
#include "PlumoraAppSupport/Clock.h"

#include <QDateTime>

#include <coroutine>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace plumora::testing {

// A scripted community chat backend. Each call answers after its latency on the test's clock
// (none: at once), with what the test scripted; a thrown error keeps its text.
class FakeCommunityChatService final : public PlumoraCommunityChatServicing
{
public:
    struct SentRequest
    {
        QString body;
        PlumoraCommunityChatChannel channel;
        QUuid clientRequestID;
    };

    explicit FakeCommunityChatService(Clock& clock) : m_clock(clock) {}

    std::function<CommunityChatChannelMessages()> fetchAnswer = [] { return CommunityChatChannelMessages(); };
    Duration fetchLatency{0};
    std::function<CommunityChatSendResult(const SentRequest&)> sendAnswer;
    Duration sendLatency{0};
    std::function<void()> profileSyncAnswer = [] {};
    std::function<void()> liveStartAnswer = [] {};

    int fetchCount = 0;
    int profileSyncCount = 0;
    int liveStartCount = 0;
    int stopCount = 0;
    // Sessions whose reader dropped the feed.
    int droppedFeeds = 0;
    std::vector<SentRequest> sends;

    // Pushes into the current live session, if anyone reads it.
    bool broadcast(const CommunityChatServiceEvent& event)
    {
        const auto feed = m_feed.lock();
        if (!feed || feed->isFinished())
            return false;
        feed->push(event);
        return true;
    }
    bool liveSessionOpen() const
    {
        const auto feed = m_feed.lock();
        return feed && !feed->isFinished();
    }
    // Ends the current session's stream as a dropped connection would.
    void finishLiveSession()
    {
        if (const auto feed = m_feed.lock())
            feed->finish();
    }

    QCoro::Task<CommunityChatChannelMessages> fetchMessages(int limitPerChannel) override
    {
        ++fetchCount;
        lastFetchLimit = limitPerChannel;
        co_await after(fetchLatency);
        co_return fetchAnswer();
    }
    QCoro::Task<CommunityChatSendResult> sendMessage(QString body, PlumoraCommunityChatChannel channel,
                                                     QUuid clientRequestID) override
    {
        const SentRequest request{body, channel, clientRequestID};
        sends.push_back(request);
        co_await after(sendLatency);
        if (!sendAnswer)
            throw std::runtime_error("no send scripted");
        co_return sendAnswer(request);
    }
    QCoro::Task<> syncPublicProfile(PlumoraUserProfile) override
    {
        ++profileSyncCount;
        profileSyncAnswer();
        co_return;
    }
    QCoro::Task<std::shared_ptr<CommunityChatEventFeed>> startLiveUpdates() override
    {
        co_await stopLiveUpdates();
        ++liveStartCount;
        liveStartAnswer();
        auto feed = std::make_shared<CommunityChatEventFeed>();
        feed->setOnDropped([this] { ++droppedFeeds; });
        m_feed = feed;
        co_return feed;
    }
    QCoro::Task<> stopLiveUpdates() override
    {
        ++stopCount;
        if (const auto feed = m_feed.lock())
            feed->finish();
        m_feed.reset();
        co_return;
    }

    int lastFetchLimit = 0;

private:
    struct Delay
    {
        Clock& clock;
        Duration delay;
        bool await_ready() const noexcept { return delay <= Duration::zero(); }
        void await_suspend(std::coroutine_handle<> handle)
        {
            clock.schedule(delay, [handle] { handle.resume(); });
        }
        void await_resume() const noexcept {}
    };
    Delay after(Duration delay) { return Delay{m_clock, delay}; }

    Clock& m_clock;
    std::weak_ptr<CommunityChatEventFeed> m_feed;
};

} // namespace plumora::testing
