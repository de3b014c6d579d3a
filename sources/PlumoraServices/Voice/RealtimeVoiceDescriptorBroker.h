#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraServices/Voice/RealtimeVoiceStartDescriptor.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace plumora {

class RandomSource;
class RealtimeVoiceAuthProvider;

// Keeps one start descriptor minted ahead of use for the companion the user would talk to,
// re-mints it before it grows old and hands it out when a conversation starts. When the held one
// does not fit, is old, failed or is still being minted after a short wait, it says why and the
// caller mints one itself. Every mint and refresh carries a generation; a late result of an
// older one changes nothing. Main thread; never throws, never records.
class RealtimeVoiceDescriptorBroker : public QObject
{
    Q_OBJECT

public:
    enum class ConsumeMiss { empty, mintFailed, mintTimeout, stale, contextMismatch };

    // A hit holds the descriptor; a miss says why there is none.
    struct ConsumeResult
    {
        std::optional<RealtimeVoiceStartDescriptor> descriptor;
        ConsumeMiss miss = ConsumeMiss::empty;

        bool isHit() const { return descriptor.has_value(); }
    };

    // A mint started this long ago is no longer handed out.
    static constexpr Duration freshnessLimit = std::chrono::seconds(480);
    // A descriptor is also old this long before the lifetime the backend gave it ends.
    static constexpr Duration expiryMargin = std::chrono::seconds(10);
    // How long a conversation start waits for a mint still in flight.
    static constexpr Duration consumeWait = std::chrono::milliseconds(1500);
    // A held descriptor is re-minted after this, give or take the spread, drawn anew each time.
    static constexpr Duration refreshDelay = std::chrono::seconds(420);
    static constexpr double refreshSpreadSeconds = 30;

    // "empty", "mint_failed", "mint_timeout", "stale", "context_mismatch": the connect timing's
    // descriptor source reads "serial_fetch_" and this.
    static QString missName(ConsumeMiss miss);

    struct Parts
    {
        std::shared_ptr<RealtimeVoiceAuthProvider> provider;
        Clock& clock;
        RandomSource& random;
    };

    explicit RealtimeVoiceDescriptorBroker(Parts parts, QObject* parent = nullptr);
    ~RealtimeVoiceDescriptorBroker() override;

    // Makes sure a fresh mint for this context is held; returns at once.
    void prewarm(const QString& companionID, bool isOnboarding);
    // Takes the held descriptor out, waiting for one still being minted at most consumeWait.
    QCoro::Task<ConsumeResult> consume(QString companionID, bool isOnboarding);
    // Drops everything held and disarms the pending refresh and every mint in flight.
    void clear();

    // Whether a mint is held (running or finished), and whether a refresh is pending.
    bool holdsMint() const { return bool(m_mint); }
    bool refreshPending() const { return m_refresh.isActive(); }
    std::uint64_t generation() const { return m_generation; }

private:
    struct Mint;

    void startMint(const QString& companionID, bool isOnboarding);
    void mintFinished(std::uint64_t generation, const std::shared_ptr<Mint>& mint,
                      const std::optional<RealtimeVoiceStartDescriptor>& descriptor);
    void scheduleRefresh(std::uint64_t generation, const QDateTime& mintedAt,
                         const RealtimeVoiceStartDescriptor& descriptor);
    void refreshMint(std::uint64_t expectedGeneration);
    // Whether a mint started at `mintedAt` with its descriptor (when finished) is too old at now.
    bool isStale(const QDateTime& mintedAt,
                 const std::optional<RealtimeVoiceStartDescriptor>& descriptor) const;

    std::shared_ptr<RealtimeVoiceAuthProvider> m_provider;
    Clock& m_clock;
    RandomSource& m_random;
    std::shared_ptr<Mint> m_mint;
    std::optional<QDateTime> m_mintedAt;
    std::optional<QString> m_mintCompanionID;
    bool m_mintIsOnboarding = false;
    std::uint64_t m_generation = 0;
    ClockTimer m_refresh;
};

} // namespace plumora
