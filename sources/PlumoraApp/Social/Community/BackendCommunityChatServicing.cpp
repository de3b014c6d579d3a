#include "PlumoraApp/Social/Community/BackendCommunityChatServicing.h"

#include <coroutine>
#include <exception>

namespace plumora {

namespace {

// What a call's task hands back to the routine that waits for it.
template <typename T> struct CallOutcome
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    std::coroutine_handle<> waiter;

    void settle()
    {
        done = true;
        if (auto handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

template <typename T> struct CallAwaiter
{
    CallOutcome<T>* outcome;
    bool await_ready() const noexcept { return outcome->done; }
    void await_suspend(std::coroutine_handle<> handle) { outcome->waiter = handle; }
    void await_resume() const noexcept {}
};

template <typename T> CallAwaiter<T> completionOf(CallOutcome<T>* outcome)
{
    return CallAwaiter<T>{outcome};
}

// Runs `call` as a task owned by `owner` and waits for its value; its failure is rethrown here.
template <typename T>
QCoro::Task<T> runAsTask(Clock& clock, QObject* owner, QString name,
                         std::function<QCoro::Task<T>(TaskContext)> call)
{
    const auto outcome = std::make_shared<CallOutcome<T>>();
    startTask(clock, owner, std::move(name), [outcome, call](TaskContext context) -> QCoro::Task<> {
        try {
            outcome->value.emplace(co_await call(context));
        } catch (...) {
            outcome->error = std::current_exception();
        }
        outcome->settle();
    });
    co_await completionOf(outcome.get());
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}

} // namespace

BackendCommunityChatServicing::BackendCommunityChatServicing(Parts parts, QObject* parent)
    : QObject(parent), m_backend(parts.backend), m_clock(parts.clock)
{
}

// Destroying the adapter cancels its tasks, the live pumps included.
BackendCommunityChatServicing::~BackendCommunityChatServicing() = default;

CommunityChatServiceEvent
BackendCommunityChatServicing::eventOf(const PlumoraCommunityChatServiceEvent& event)
{
    if (event.kind == PlumoraCommunityChatServiceEvent::Kind::upsert && event.message)
        return CommunityChatServiceEvent::upsert(*event.message);
    return CommunityChatServiceEvent::remove(event.messageID, event.channel);
}

CommunityChatSendResult BackendCommunityChatServicing::resultOf(const SendMessageResult& result)
{
    CommunityChatSendResult converted;
    switch (result.kind) {
    case SendMessageResult::Kind::sent:
        converted.kind = CommunityChatSendResult::Kind::sent;
        break;
    case SendMessageResult::Kind::replayed:
        converted.kind = CommunityChatSendResult::Kind::replayed;
        break;
    case SendMessageResult::Kind::duplicateSuppressed:
        converted.kind = CommunityChatSendResult::Kind::duplicateSuppressed;
        break;
    case SendMessageResult::Kind::rateLimited:
        converted.kind = CommunityChatSendResult::Kind::rateLimited;
        break;
    }
    converted.message = result.message;
    converted.retryAfterSeconds = result.retryAfterSeconds;
    return converted;
}

QCoro::Task<CommunityChatChannelMessages> BackendCommunityChatServicing::fetchMessages(int limitPerChannel)
{
    std::function<QCoro::Task<CommunityChatMessagesByChannel>(TaskContext)> call =
        [this, limitPerChannel](TaskContext context) {
            return m_backend.fetchMessages(context, limitPerChannel);
        };
    const CommunityChatMessagesByChannel fetched =
        co_await runAsTask(m_clock, this, QStringLiteral("community chat fetch"), std::move(call));
    CommunityChatChannelMessages lists;
    for (const auto& [channel, messages] : fetched)
        lists[channel] = QList<PlumoraCommunityChatMessage>(messages.begin(), messages.end());
    co_return lists;
}

QCoro::Task<CommunityChatSendResult>
BackendCommunityChatServicing::sendMessage(QString body, PlumoraCommunityChatChannel channel,
                                           QUuid clientRequestID)
{
    std::function<QCoro::Task<SendMessageResult>(TaskContext)> call = [this, body, channel,
                                                                       clientRequestID](TaskContext context) {
        return m_backend.sendMessage(context, body, channel, clientRequestID);
    };
    const SendMessageResult result =
        co_await runAsTask(m_clock, this, QStringLiteral("community chat send"), std::move(call));
    co_return resultOf(result);
}

QCoro::Task<> BackendCommunityChatServicing::syncPublicProfile(PlumoraUserProfile profile)
{
    std::function<QCoro::Task<bool>(TaskContext)> call = [this,
                                                          profile](TaskContext context) -> QCoro::Task<bool> {
        co_await m_backend.syncPublicProfile(context, profile);
        co_return true;
    };
    co_await runAsTask(m_clock, this, QStringLiteral("community chat profile"), std::move(call));
}

QCoro::Task<std::shared_ptr<CommunityChatEventFeed>> BackendCommunityChatServicing::startLiveUpdates()
{
    // The service ends the previous session itself; its pump then finishes the previous feed.
    std::function<QCoro::Task<std::shared_ptr<CommunityChatLiveFeed>>(TaskContext)> call =
        [this](TaskContext context) { return m_backend.startLiveUpdates(context); };
    std::shared_ptr<CommunityChatLiveFeed> source =
        co_await runAsTask(m_clock, this, QStringLiteral("community chat join"), std::move(call));

    auto feed = std::make_shared<CommunityChatEventFeed>();
    const std::weak_ptr<CommunityChatEventFeed> weakFeed = feed;
    // The pump holds the service's feed and ours only weakly: our reader decides how long it runs.
    const TaskHandle pump =
        startTask(m_clock, this, QStringLiteral("community chat live pump"),
                  [source = std::move(source), weakFeed](TaskContext context) mutable -> QCoro::Task<> {
                      while (true) {
                          // Named first: GCC 12 mishandles a coroutine call built inside a co_await
                          // in a condition.
                          auto reading = CommunityChatLiveFeed::next(source, context);
                          const auto event = co_await std::move(reading);
                          if (!event)
                              break;
                          const auto reader = weakFeed.lock();
                          if (!reader)
                              co_return;
                          reader->push(eventOf(*event));
                      }
                      if (const auto reader = weakFeed.lock())
                          reader->finish();
                  });
    feed->setOnDropped([pump] { pump.cancel(); });
    co_return feed;
}

QCoro::Task<> BackendCommunityChatServicing::stopLiveUpdates()
{
    m_backend.stopLiveUpdates();
    co_return;
}

} // namespace plumora
