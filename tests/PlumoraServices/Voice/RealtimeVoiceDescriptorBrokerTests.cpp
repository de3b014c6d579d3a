#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraServices/Voice/RealtimeVoiceAuthError.h"
#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"
#include "PlumoraServices/Voice/SupabaseRealtimeVoiceAuthProvider.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <deque>

namespace plumora::testing {
namespace {

using Broker = RealtimeVoiceDescriptorBroker;
using Miss = Broker::ConsumeMiss;

// One mint the provider was asked for; the test finishes it when it likes.
struct PendingMint
{
    QString companionID;
    bool isOnboarding = false;
    bool finished = false;
    std::optional<RealtimeVoiceStartDescriptor> result;
    std::coroutine_handle<> waiter;

    void succeed(std::optional<int> expiresIn = std::nullopt)
    {
        finish(RealtimeVoiceStartDescriptor{
            .provider = QStringLiteral("vendor"),
            .signedURL = QUrl(QStringLiteral("wss://agent.example/c?for=") + companionID),
            .expiresInSeconds = expiresIn});
    }
    void fail() { finish(std::nullopt); }

private:
    void finish(std::optional<RealtimeVoiceStartDescriptor> value)
    {
        ASSERT_FALSE(finished);
        finished = true;
        result = std::move(value);
        if (waiter)
            std::exchange(waiter, {}).resume();
    }
};

class ScriptedProvider final : public RealtimeVoiceAuthProvider
{
public:
    QCoro::Task<RealtimeVoiceStartDescriptor> makeStartDescriptor(QString companionID,
                                                                  bool isOnboarding) override
    {
        auto mint = std::make_shared<PendingMint>();
        mint->companionID = companionID;
        mint->isOnboarding = isOnboarding;
        mints.push_back(mint);
        struct Wait
        {
            std::shared_ptr<PendingMint> mint;
            bool await_ready() const noexcept { return mint->finished; }
            void await_suspend(std::coroutine_handle<> handle) { mint->waiter = handle; }
            void await_resume() const noexcept {}
        };
        // Named: GCC 12 destroys a temporary awaiter holding a shared_ptr twice.
        Wait wait{mint};
        co_await wait;
        if (!mint->result)
            throw RealtimeVoiceAuthError::providerUnavailable();
        co_return *mint->result;
    }

    std::vector<std::shared_ptr<PendingMint>> mints;
};

class DescriptorBroker : public VirtualClockTest
{
protected:
    DescriptorBroker()
        : provider(std::make_shared<ScriptedProvider>()),
          broker({.provider = provider, .clock = clock, .random = random})
    {
    }

    // A consume that finishes without waiting.
    Broker::ConsumeResult consumeNow(const char* companion = "mochi", bool onboarding = false)
    {
        auto task = broker.consume(QString::fromLatin1(companion), onboarding);
        EXPECT_TRUE(task.isReady()) << "the consume waited";
        return waitForTaskResult(std::move(task));
    }

    PendingMint& mint(std::size_t index) { return *provider->mints.at(index); }
    std::size_t mintCount() const { return provider->mints.size(); }

    std::shared_ptr<ScriptedProvider> provider;
    // 0.5 draws no offset: each refresh comes 420 s after its mint.
    ScriptedRandomSource random{0.5, 0.5, 0.5, 0.5};
    Broker broker;
};

TEST_F(DescriptorBroker, ANewBrokerHoldsNothing)
{
    const auto result = consumeNow();
    EXPECT_FALSE(result.isHit());
    EXPECT_EQ(result.miss, Miss::empty);
    EXPECT_EQ(mintCount(), 0u);
}

TEST_F(DescriptorBroker, RepeatedPrewarmsForOneContextMintOnce)
{
    broker.prewarm(QStringLiteral("mochi"), false);
    advanceSeconds(100);
    broker.prewarm(QStringLiteral("mochi"), false);
    mint(0).succeed();
    broker.prewarm(QStringLiteral("mochi"), false);
    EXPECT_EQ(mintCount(), 1u);
    const auto generation = broker.generation();

    broker.prewarm(QStringLiteral("pip"), false);
    ASSERT_EQ(mintCount(), 2u);
    EXPECT_EQ(mint(1).companionID, QStringLiteral("pip"));
    EXPECT_EQ(broker.generation(), generation + 1);
    broker.prewarm(QStringLiteral("pip"), true);
    EXPECT_EQ(mintCount(), 3u) << "another onboarding flag is another context";
}

TEST_F(DescriptorBroker, AFinishedMintIsHandedOutOnceWithoutWaiting)
{
    broker.prewarm(QStringLiteral("mochi"), false);
    mint(0).succeed();
    const auto hit = consumeNow();
    ASSERT_TRUE(hit.isHit());
    EXPECT_EQ(hit.descriptor->signedURL, QUrl(QStringLiteral("wss://agent.example/c?for=mochi")));
    EXPECT_EQ(consumeNow().miss, Miss::empty);
}

TEST_F(DescriptorBroker, AMintInFlightIsAwaitedUpToTheConsumeWait)
{
    broker.prewarm(QStringLiteral("mochi"), false);
    auto waiting = broker.consume(QStringLiteral("mochi"), false);
    advance(std::chrono::milliseconds(1499));
    ASSERT_FALSE(waiting.isReady());
    mint(0).succeed();
    EXPECT_TRUE(waitForTaskResult(std::move(waiting)).isHit());
}

TEST_F(DescriptorBroker, AMintSlowerThanTheWaitTimesOutAndItsLateDescriptorIsDropped)
{
    broker.prewarm(QStringLiteral("mochi"), false);
    auto waiting = broker.consume(QStringLiteral("mochi"), false);
    advance(std::chrono::milliseconds(1499));
    EXPECT_FALSE(waiting.isReady());
    advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waiting.isReady());
    EXPECT_EQ(waitForTaskResult(std::move(waiting)).miss, Miss::mintTimeout);

    mint(0).succeed();
    EXPECT_FALSE(broker.refreshPending()) << "a cancelled mint arms no refresh";
    EXPECT_EQ(consumeNow().miss, Miss::empty);
}

TEST_F(DescriptorBroker, AFailureWithinTheWaitIsAFailedMint)
{
    broker.prewarm(QStringLiteral("mochi"), false);
    auto waiting = broker.consume(QStringLiteral("mochi"), false);
    mint(0).fail();
    EXPECT_EQ(waitForTaskResult(std::move(waiting)).miss, Miss::mintFailed);
}

TEST_F(DescriptorBroker, AFailureNobodyWaitsForEmptiesTheSlotAndArmsNoRefresh)
{
    broker.prewarm(QStringLiteral("mochi"), false);
    mint(0).fail();
    EXPECT_FALSE(broker.holdsMint());
    EXPECT_FALSE(broker.refreshPending());
    EXPECT_EQ(consumeNow().miss, Miss::empty);
    broker.prewarm(QStringLiteral("mochi"), false);
    EXPECT_EQ(mintCount(), 2u) << "the next prewarm mints again";
}

TEST_F(DescriptorBroker, AnotherContextIsAMismatchThatCancelsTheMint)
{
    broker.prewarm(QStringLiteral("mochi"), false);
    EXPECT_EQ(consumeNow("mochi", true).miss, Miss::contextMismatch);
    EXPECT_FALSE(broker.holdsMint());
    EXPECT_EQ(consumeNow("mochi", true).miss, Miss::empty);
    mint(0).succeed();
    EXPECT_FALSE(broker.refreshPending());

    broker.prewarm(QStringLiteral("mochi"), false);
    mint(1).succeed();
    EXPECT_EQ(consumeNow("pip", false).miss, Miss::contextMismatch);
}

TEST_F(DescriptorBroker, AMintStartedTheFreshnessLimitAgoIsStaleEvenWhenReady)
{
    broker.prewarm(QStringLiteral("mochi"), false);
    advanceSeconds(480);
    mint(0).succeed();
    EXPECT_EQ(consumeNow().miss, Miss::stale);

    broker.prewarm(QStringLiteral("mochi"), false);
    advanceSeconds(479.9);
    mint(1).succeed();
    EXPECT_TRUE(consumeNow().isHit());
}

TEST_F(DescriptorBroker, ADescriptorIsStaleTenSecondsBeforeItsLifetimeEnds)
{
    broker.prewarm(QStringLiteral("mochi"), false);
    mint(0).succeed(5);
    EXPECT_FALSE(broker.refreshPending()) << "a descriptor old at once is not refreshed in a loop";
    EXPECT_EQ(consumeNow().miss, Miss::stale);

    broker.prewarm(QStringLiteral("mochi"), false);
    mint(1).succeed(60);
    advanceSeconds(49.9);
    EXPECT_EQ(mintCount(), 2u);
    broker.prewarm(QStringLiteral("mochi"), false);
    EXPECT_EQ(mintCount(), 2u) << "still fresh";
    advanceSeconds(0.1);
    ASSERT_EQ(mintCount(), 3u) << "the refresh comes forward to where it turns old";
    EXPECT_EQ(mint(2).companionID, QStringLiteral("mochi"));
}

TEST_F(DescriptorBroker, AHeldDescriptorIsReMintedAfterTheDrawnDelay)
{
    struct Case
    {
        double unit;
        double delay;
    };
    for (const Case row : {Case{0.0, 390}, Case{0.5, 420}, Case{0.999, 449.94}}) {
        SCOPED_TRACE(row.delay);
        ScriptedRandomSource draws{row.unit};
        auto scripted = std::make_shared<ScriptedProvider>();
        Broker own({.provider = scripted, .clock = clock, .random = draws});
        own.prewarm(QStringLiteral("mochi"), true);
        scripted->mints.at(0)->succeed();
        advanceSeconds(row.delay - 0.05);
        EXPECT_EQ(scripted->mints.size(), 1u);
        advanceSeconds(0.1);
        ASSERT_EQ(scripted->mints.size(), 2u);
        EXPECT_EQ(scripted->mints.at(1)->companionID, QStringLiteral("mochi"));
        EXPECT_TRUE(scripted->mints.at(1)->isOnboarding);
        own.clear();
    }
}

TEST_F(DescriptorBroker, AConsumedDescriptorsRefreshStillMintsTheNextOne)
{
    broker.prewarm(QStringLiteral("mochi"), false);
    mint(0).succeed();
    EXPECT_TRUE(consumeNow().isHit());
    advanceSeconds(420);
    ASSERT_EQ(mintCount(), 2u);
    mint(1).succeed();
    EXPECT_TRUE(consumeNow().isHit());
}

TEST_F(DescriptorBroker, ClearDisarmsTheRefreshAndEveryMintInFlight)
{
    broker.prewarm(QStringLiteral("mochi"), false);
    mint(0).succeed();
    ASSERT_TRUE(broker.refreshPending());
    broker.clear();
    advanceSeconds(1000);
    EXPECT_EQ(mintCount(), 1u);
    EXPECT_EQ(consumeNow().miss, Miss::empty);

    broker.prewarm(QStringLiteral("mochi"), false);
    broker.clear();
    broker.prewarm(QStringLiteral("pip"), false);
    mint(1).fail();
    EXPECT_TRUE(broker.holdsMint()) << "a late failure of an older generation leaves the slot";
    broker.clear();
    broker.prewarm(QStringLiteral("mochi"), false);
    broker.clear();
    mint(3).succeed();
    EXPECT_FALSE(broker.refreshPending()) << "a late success of an older generation arms nothing";
    mint(2).succeed();
    EXPECT_FALSE(broker.refreshPending());
}

TEST_F(DescriptorBroker, MissReasonsHaveTheirWireNames)
{
    EXPECT_EQ(Broker::missName(Miss::empty), QStringLiteral("empty"));
    EXPECT_EQ(Broker::missName(Miss::mintFailed), QStringLiteral("mint_failed"));
    EXPECT_EQ(Broker::missName(Miss::mintTimeout), QStringLiteral("mint_timeout"));
    EXPECT_EQ(Broker::missName(Miss::stale), QStringLiteral("stale"));
    EXPECT_EQ(Broker::missName(Miss::contextMismatch), QStringLiteral("context_mismatch"));
}

} // namespace
} // namespace plumora::testing
