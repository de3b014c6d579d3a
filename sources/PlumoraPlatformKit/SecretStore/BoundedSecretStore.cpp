#include "PlumoraPlatformKit/SecretStore/BoundedSecretStore.h"

#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"

#include <coroutine>
#include <optional>
#include <utility>

namespace plumora {

namespace {

// One call racing its time limit: the call's answer and the timer each settle it, whichever
// comes first. The waiting caller holds it by plain pointer (GCC 12 may destroy a co_await
// operand's temporaries twice); the call and the timer share it.
template <typename T> struct CallRace
{
    std::optional<T> answer;
    bool timedOut = false;
    Clock::TimerId timer = 0;
    std::coroutine_handle<> waiting;

    void wake()
    {
        if (auto handle = std::exchange(waiting, {}))
            handle.resume();
    }

    struct Settled
    {
        CallRace* race;
        bool await_ready() const noexcept { return race->answer || race->timedOut; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { race->waiting = handle; }
        void await_resume() const noexcept {}
    };
};

// Awaits the call to its end, however late. An answer after the time limit only tells the
// fallback that the call has ended, and whether the service answered it.
template <typename T, typename Answered>
QCoro::Task<> awaitCall(std::shared_ptr<CallRace<T>> race, QCoro::Task<T> call, T unanswered,
                        std::shared_ptr<SecretStoreFallback> fallback, Clock& clock, Answered answered)
{
    T value = std::move(unanswered);
    try {
        value = co_await std::move(call);
    } catch (...) {
        // A store that throws has not answered; the value above stands.
    }
    if (race->timedOut) {
        fallback->unansweredCallEnded(answered(value));
        co_return;
    }
    clock.cancel(race->timer);
    race->answer = std::move(value);
    race->wake();
}

// Starts the call against its time limit; the returned race is settled or still running.
template <typename T, typename Answered>
std::shared_ptr<CallRace<T>> race(QCoro::Task<T> call, T unanswered,
                                  const std::shared_ptr<SecretStoreFallback>& fallback, Clock& clock,
                                  Duration patience, Answered answered)
{
    auto race = std::make_shared<CallRace<T>>();
    race->timer = clock.schedule(patience, [race, fallback] {
        if (race->answer)
            return;
        race->timedOut = true;
        fallback->callLeftUnanswered(SecretStoreFallback::Unanswered::timedOut);
        race->wake();
    });
    // Runs on by itself once dropped: its frame goes when the call ends.
    const QCoro::Task<> running =
        awaitCall(race, std::move(call), std::move(unanswered), fallback, clock, std::move(answered));
    return race;
}

} // namespace

BoundedSecretStore::BoundedSecretStore(Parts parts, QObject* parent)
    : PlumoraSecretStore(parent), m_store(parts.store), m_serviceName(std::move(parts.serviceName)),
      m_fallback(std::move(parts.fallback)), m_clock(parts.clock), m_patience(parts.patience)
{
    connect(&m_store, &PlumoraSecretStore::unavailable, this, &PlumoraSecretStore::unavailable);
}

BoundedSecretStore::~BoundedSecretStore() = default;

QCoro::Task<std::optional<QString>> BoundedSecretStore::stringValue(QString account)
{
    const SecretLookup found = co_await lookup(std::move(account));
    if (found.outcome != SecretLookup::Outcome::found)
        co_return std::nullopt;
    co_return found.value;
}

QCoro::Task<SecretLookup> BoundedSecretStore::lookup(QString account)
{
    // Copies: the store may go while the call waits.
    const std::shared_ptr<SecretStoreFallback> fallback = m_fallback;
    const QString service = m_serviceName;
    if (fallback->serviceUnanswered())
        co_return fallback->keptLookup(service, account);
    const auto settled = race(m_store.lookup(account), SecretLookup{SecretLookup::Outcome::unavailable, {}},
                              fallback, m_clock, m_patience, [](const SecretLookup& answer) {
                                  return answer.outcome != SecretLookup::Outcome::unavailable;
                              });
    co_await typename CallRace<SecretLookup>::Settled{settled.get()};
    if (settled->answer)
        co_return *settled->answer;
    co_return fallback->keptLookup(service, account);
}

QCoro::Task<bool> BoundedSecretStore::setStringValue(QString value, QString account)
{
    const std::shared_ptr<SecretStoreFallback> fallback = m_fallback;
    const QString service = m_serviceName;
    if (fallback->serviceUnanswered())
        co_return fallback->keepWhileUnanswered(service, account, value);
    const auto settled = race(m_store.setStringValue(value, account), false, fallback, m_clock, m_patience,
                              [](bool written) { return written; });
    co_await typename CallRace<bool>::Settled{settled.get()};
    if (settled->answer)
        co_return *settled->answer;
    co_return fallback->keepWhileUnanswered(service, account, value);
}

} // namespace plumora
