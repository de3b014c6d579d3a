#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"

#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Voice/RealtimeVoiceAuthError.h"
#include "PlumoraServices/Voice/SupabaseRealtimeVoiceAuthProvider.h"

#include <QPointer>

#include <algorithm>
#include <coroutine>
#include <functional>
#include <utility>
#include <vector>

namespace plumora {

// One mint, running or finished. Cancelling it drops its outcome: the backend call still ends,
// but what it brings counts as a failure.
struct RealtimeVoiceDescriptorBroker::Mint
{
    QDateTime startedAt;
    bool finished = false;
    bool cancelled = false;
    std::optional<RealtimeVoiceStartDescriptor> descriptor;
    std::vector<std::function<void()>> waiters;

    void settle(std::optional<RealtimeVoiceStartDescriptor> value)
    {
        finished = true;
        descriptor = cancelled ? std::nullopt : std::move(value);
        for (const auto& waiter : std::exchange(waiters, {}))
            waiter();
    }
};

namespace {

// Waits for a mint to finish or for `wait` to pass on the clock, whichever comes first; yields
// whether the wait ran out.
template <typename MintPtr> class MintWait
{
public:
    MintWait(MintPtr mint, Clock& clock, Duration wait)
        : m_mint(std::move(mint)), m_clock(clock), m_wait(wait)
    {
    }

    bool await_ready() const noexcept { return m_mint->finished; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto decided = std::make_shared<bool>(false);
        auto timedOut = m_timedOut;
        auto timer = std::make_shared<Clock::TimerId>(0);
        Clock* clock = &m_clock;
        *timer = m_clock.schedule(m_wait, [decided, timedOut, handle] {
            if (std::exchange(*decided, true))
                return;
            *timedOut = true;
            handle.resume();
        });
        m_mint->waiters.push_back([decided, timer, clock, handle] {
            if (std::exchange(*decided, true))
                return;
            clock->cancel(*timer);
            handle.resume();
        });
    }
    bool await_resume() const noexcept { return *m_timedOut; }

private:
    MintPtr m_mint;
    Clock& m_clock;
    Duration m_wait;
    std::shared_ptr<bool> m_timedOut = std::make_shared<bool>(false);
};

RealtimeVoiceDescriptorBroker::ConsumeResult missOf(RealtimeVoiceDescriptorBroker::ConsumeMiss miss)
{
    return {.descriptor = std::nullopt, .miss = miss};
}

} // namespace

QString RealtimeVoiceDescriptorBroker::missName(ConsumeMiss miss)
{
    switch (miss) {
    case ConsumeMiss::empty:
        return QStringLiteral("empty");
    case ConsumeMiss::mintFailed:
        return QStringLiteral("mint_failed");
    case ConsumeMiss::mintTimeout:
        return QStringLiteral("mint_timeout");
    case ConsumeMiss::stale:
        return QStringLiteral("stale");
    case ConsumeMiss::contextMismatch:
        break;
    }
    return QStringLiteral("context_mismatch");
}

RealtimeVoiceDescriptorBroker::RealtimeVoiceDescriptorBroker(Parts parts, QObject* parent)
    : QObject(parent), m_provider(std::move(parts.provider)), m_clock(parts.clock), m_random(parts.random),
      m_refresh(parts.clock)
{
}

RealtimeVoiceDescriptorBroker::~RealtimeVoiceDescriptorBroker()
{
    if (m_mint)
        m_mint->cancelled = true;
}

bool RealtimeVoiceDescriptorBroker::isStale(
    const QDateTime& mintedAt, const std::optional<RealtimeVoiceStartDescriptor>& descriptor) const
{
    const double age = secondsBetween(mintedAt, m_clock.now());
    if (age >= toSeconds(freshnessLimit))
        return true;
    return descriptor && descriptor->expiresInSeconds &&
           age >= double(*descriptor->expiresInSeconds) - toSeconds(expiryMargin);
}

void RealtimeVoiceDescriptorBroker::prewarm(const QString& companionID, bool isOnboarding)
{
    if (m_mint && m_mintedAt && !isStale(*m_mintedAt, m_mint->descriptor) &&
        m_mintCompanionID == companionID && m_mintIsOnboarding == isOnboarding)
        return;
    // The previous mint runs to its end; its generation no longer matches, so it changes nothing.
    ++m_generation;
    m_mintedAt = m_clock.now();
    m_mintCompanionID = companionID;
    m_mintIsOnboarding = isOnboarding;
    startMint(companionID, isOnboarding);
}

void RealtimeVoiceDescriptorBroker::startMint(const QString& companionID, bool isOnboarding)
{
    auto mint = std::make_shared<Mint>();
    mint->startedAt = m_clock.now();
    m_mint = mint;
    const std::uint64_t generation = m_generation;
    QPointer<RealtimeVoiceDescriptorBroker> self(this);
    // The provider is held by the mint, so a broker gone meanwhile leaves it a live object.
    std::shared_ptr<RealtimeVoiceAuthProvider> provider = m_provider;
    startTask(m_clock, nullptr, QStringLiteral("voice descriptor mint"),
              [self, mint, generation, provider, companionID, isOnboarding](TaskContext) -> QCoro::Task<> {
                  std::optional<RealtimeVoiceStartDescriptor> descriptor;
                  try {
                      descriptor = co_await provider->makeStartDescriptor(companionID, isOnboarding);
                  } catch (const std::exception&) {
                      // The consumer learns of it as a failed mint; the provider recorded why.
                  }
                  if (mint->cancelled)
                      descriptor.reset();
                  // The bookkeeping comes before the waiting consumer sees the outcome.
                  if (self)
                      self->mintFinished(generation, mint, descriptor);
                  mint->settle(std::move(descriptor));
              });
}

void RealtimeVoiceDescriptorBroker::mintFinished(
    std::uint64_t generation, const std::shared_ptr<Mint>& mint,
    const std::optional<RealtimeVoiceStartDescriptor>& descriptor)
{
    if (descriptor) {
        scheduleRefresh(generation, mint->startedAt, *descriptor);
        return;
    }
    if (generation != m_generation)
        return;
    m_mint.reset();
    m_mintedAt.reset();
}

void RealtimeVoiceDescriptorBroker::scheduleRefresh(std::uint64_t generation, const QDateTime& mintedAt,
                                                    const RealtimeVoiceStartDescriptor& descriptor)
{
    if (generation != m_generation)
        return;
    double delay = std::max(0.0, toSeconds(refreshDelay) +
                                     m_random.uniform(-refreshSpreadSeconds, refreshSpreadSeconds));
    if (descriptor.expiresInSeconds) {
        // A lifetime shorter than the usual refresh brings the refresh forward to where the
        // descriptor turns old; one that is old already is minted again by the next prewarm.
        const double untilOld = double(*descriptor.expiresInSeconds) - toSeconds(expiryMargin) -
                                secondsBetween(mintedAt, m_clock.now());
        if (untilOld <= 0) {
            m_refresh.stop();
            return;
        }
        delay = std::min(delay, untilOld);
    }
    m_refresh.start(seconds(delay), [this, generation] { refreshMint(generation); });
}

void RealtimeVoiceDescriptorBroker::refreshMint(std::uint64_t expectedGeneration)
{
    if (expectedGeneration != m_generation || !m_mintCompanionID)
        return;
    ++m_generation;
    m_mintedAt = m_clock.now();
    startMint(*m_mintCompanionID, m_mintIsOnboarding);
}

QCoro::Task<RealtimeVoiceDescriptorBroker::ConsumeResult>
RealtimeVoiceDescriptorBroker::consume(QString companionID, bool isOnboarding)
{
    if (!m_mint || !m_mintedAt)
        co_return missOf(ConsumeMiss::empty);
    // Taken out whatever this returns; the context, the generation and the refresh stay.
    const std::shared_ptr<Mint> mint = std::exchange(m_mint, nullptr);
    const QDateTime mintedAt = *std::exchange(m_mintedAt, std::nullopt);
    if (m_mintCompanionID != companionID || m_mintIsOnboarding != isOnboarding) {
        mint->cancelled = true;
        co_return missOf(ConsumeMiss::contextMismatch);
    }
    if (isStale(mintedAt, mint->descriptor)) {
        mint->cancelled = true;
        co_return missOf(ConsumeMiss::stale);
    }
    // Nothing of the broker is touched after the wait: it may be gone by then.
    // Named: GCC 12 destroys a temporary awaiter that holds a shared_ptr twice.
    MintWait<std::shared_ptr<Mint>> wait(mint, m_clock, consumeWait);
    if (co_await wait) {
        mint->cancelled = true;
        co_return missOf(ConsumeMiss::mintTimeout);
    }
    if (!mint->descriptor)
        co_return missOf(ConsumeMiss::mintFailed);
    co_return ConsumeResult{.descriptor = mint->descriptor, .miss = ConsumeMiss::empty};
}

void RealtimeVoiceDescriptorBroker::clear()
{
    if (m_mint)
        m_mint->cancelled = true;
    m_mint.reset();
    m_mintedAt.reset();
    m_refresh.stop();
    ++m_generation;
    m_mintCompanionID.reset();
}

} // namespace plumora
