#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/PrivateDBusDaemon.h"
#include "TestSupport/QtPrinters.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSignalSpy>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace plumora {
namespace {

using testing::ContractTest;
using testing::PrivateDBusDaemon;

const QString kVoiceAccount = QStringLiteral("elevenlabs-api-key");

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");

PrivateDBusDaemon& privateSessionBus()
{
    static PrivateDBusDaemon daemon;
    return daemon;
}

// QtKeychain speaks to the process's own session bus. Before anything in this program connects
// to it, it is pointed at a private bus, so no test ever reaches the user's keyring. Answers why
// that is not possible, or nothing once it is done.
std::optional<std::string> usePrivateSessionBus()
{
    static const std::optional<std::string> problem = []() -> std::optional<std::string> {
        if (QDBusConnection(QStringLiteral("qt_default_session_bus")).isConnected())
            return "this program already uses a session bus";
        QString error;
        if (!privateSessionBus().start(&error))
            return error.toStdString();
        qputenv("DBUS_SESSION_BUS_ADDRESS", privateSessionBus().address().toUtf8());
        return std::nullopt;
    }();
    return problem;
}

// Asked on a connection of the test's own: Qt's default session connection may have been made
// (to no bus) before the private bus was set.
bool secretServiceRunsOnThePrivateBus()
{
    const QDBusConnection bus =
        QDBusConnection::connectToBus(privateSessionBus().address(), QStringLiteral("secret-store-tests"));
    return bus.isConnected() && bus.interface()->isServiceRegistered(kSecretService);
}

class SimSecretStoreSide
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }

    PlumoraSecretStore& subject() { return m_store; }

private:
    SimSecretStore m_store;
};

// The desktop's store against a Secret Service of its own. No Secret Service (a keyring daemon,
// and libsecret for QtKeychain to reach it) is part of the program's packages, so this side
// runs only where one has been installed and started on the private session bus.
class DesktopSecretStoreSide
{
public:
    static constexpr const char* name = "Desktop";
    static std::optional<std::string> skipReason()
    {
        if (!PrivateDBusDaemon::isInstalled())
            return "dbus-daemon is not installed";
        if (const auto problem = usePrivateSessionBus())
            return *problem;
        if (!secretServiceRunsOnThePrivateBus())
            return "no Secret Service runs on the private session bus";
        return std::nullopt;
    }
    std::string problem() const { return {}; }

    PlumoraSecretStore& subject() { return m_store; }

private:
    DesktopSecretStore m_store{QStringLiteral("com.plumora.fablewisp.contract-tests")};
};

template <typename Side> using SecretStoreContract = ContractTest<Side>;
using SecretStoreSides = ::testing::Types<SimSecretStoreSide, DesktopSecretStoreSide>;
TYPED_TEST_SUITE(SecretStoreContract, SecretStoreSides, testing::SideNames);

TYPED_TEST(SecretStoreContract, AnAccountWithoutEntryReadsNone)
{
    EXPECT_EQ(QCoro::waitFor(this->side->subject().stringValue(QStringLiteral("never-written"))),
              std::nullopt);
}

TYPED_TEST(SecretStoreContract, StoresTheValueTrimmedAndReadsItBack)
{
    PlumoraSecretStore& store = this->side->subject();
    ASSERT_TRUE(QCoro::waitFor(store.setStringValue(QStringLiteral("  sk-live-1234\n\t"), kVoiceAccount)));
    EXPECT_EQ(QCoro::waitFor(store.stringValue(kVoiceAccount)), QStringLiteral("sk-live-1234"));
    QCoro::waitFor(store.setStringValue(QString(), kVoiceAccount));
}

TYPED_TEST(SecretStoreContract, SettingAgainReplacesTheValue)
{
    PlumoraSecretStore& store = this->side->subject();
    ASSERT_TRUE(QCoro::waitFor(store.setStringValue(QStringLiteral("first"), kVoiceAccount)));
    ASSERT_TRUE(QCoro::waitFor(store.setStringValue(QStringLiteral("second"), kVoiceAccount)));
    EXPECT_EQ(QCoro::waitFor(store.stringValue(kVoiceAccount)), QStringLiteral("second"));
    QCoro::waitFor(store.setStringValue(QString(), kVoiceAccount));
}

TYPED_TEST(SecretStoreContract, ABlankValueErasesAndErasingNothingSucceeds)
{
    PlumoraSecretStore& store = this->side->subject();
    ASSERT_TRUE(QCoro::waitFor(store.setStringValue(QStringLiteral("sk"), kVoiceAccount)));
    EXPECT_TRUE(QCoro::waitFor(store.setStringValue(QStringLiteral(" \n"), kVoiceAccount)));
    EXPECT_EQ(QCoro::waitFor(store.stringValue(kVoiceAccount)), std::nullopt);
    EXPECT_TRUE(QCoro::waitFor(store.setStringValue(QString(), kVoiceAccount)));
}

TYPED_TEST(SecretStoreContract, AccountsAreKeptApart)
{
    PlumoraSecretStore& store = this->side->subject();
    ASSERT_TRUE(QCoro::waitFor(store.setStringValue(QStringLiteral("one"), QStringLiteral("account-one"))));
    ASSERT_TRUE(QCoro::waitFor(store.setStringValue(QStringLiteral("two"), QStringLiteral("account-two"))));
    EXPECT_EQ(QCoro::waitFor(store.stringValue(QStringLiteral("account-one"))), QStringLiteral("one"));
    QCoro::waitFor(store.setStringValue(QString(), QStringLiteral("account-one")));
    EXPECT_EQ(QCoro::waitFor(store.stringValue(QStringLiteral("account-two"))), QStringLiteral("two"));
    QCoro::waitFor(store.setStringValue(QString(), QStringLiteral("account-two")));
}

// Only "no entry" may lead a caller to make a new secret, so lookup tells it apart.
TYPED_TEST(SecretStoreContract, LookupTellsNoEntryFromAStoredValue)
{
    PlumoraSecretStore& store = this->side->subject();
    EXPECT_EQ(QCoro::waitFor(store.lookup(QStringLiteral("never-written"))).outcome,
              SecretLookup::Outcome::notFound);
    ASSERT_TRUE(QCoro::waitFor(store.setStringValue(QStringLiteral(" key-bytes "), kVoiceAccount)));
    const SecretLookup found = QCoro::waitFor(store.lookup(kVoiceAccount));
    EXPECT_EQ(found.outcome, SecretLookup::Outcome::found);
    EXPECT_EQ(found.value, QStringLiteral("key-bytes"));
    QCoro::waitFor(store.setStringValue(QString(), kVoiceAccount));
    EXPECT_EQ(QCoro::waitFor(store.lookup(kVoiceAccount)).outcome, SecretLookup::Outcome::notFound);
}

// A desktop where no Secret Service runs (the private bus has none): nothing is written
// anywhere, the caller learns it from the answers, and the user is told once.
// Why a private bus without a Secret Service cannot be had, or nothing.
std::optional<std::string> privateBusWithoutSecretService()
{
    if (!PrivateDBusDaemon::isInstalled())
        return "dbus-daemon is not installed";
    if (const auto problem = usePrivateSessionBus())
        return *problem;
    if (secretServiceRunsOnThePrivateBus())
        return "a Secret Service runs on the private bus";
    return std::nullopt;
}

TEST(DesktopSecretStoreWithoutService, WritesAnswerFalseReadsAnswerNoneAndTellsOnce)
{
    if (const auto problem = privateBusWithoutSecretService())
        GTEST_SKIP() << *problem;

    DesktopSecretStore store(QStringLiteral("com.plumora.fablewisp.contract-tests"),
                             std::chrono::seconds(10));
    QSignalSpy unavailable(&store, &PlumoraSecretStore::unavailable);
    EXPECT_FALSE(QCoro::waitFor(store.setStringValue(QStringLiteral("sk-live-1234"), kVoiceAccount)));
    EXPECT_EQ(QCoro::waitFor(store.stringValue(kVoiceAccount)), std::nullopt);
    // No answer is not "no entry": nothing may be made in its place.
    EXPECT_EQ(QCoro::waitFor(store.lookup(kVoiceAccount)).outcome, SecretLookup::Outcome::unavailable);
    EXPECT_FALSE(QCoro::waitFor(store.setStringValue(QStringLiteral("sk-live-1234"), kVoiceAccount)));
    ASSERT_EQ(unavailable.count(), 1);
    EXPECT_FALSE(unavailable.at(0).at(0).toString().contains(QStringLiteral("sk-live")));
}

// A Secret Service that keeps every call unanswered until told, then answers each with an
// error, as a service stuck behind a prompt and then giving up would.
class StalledSecretService final : public QDBusVirtualObject
{
public:
    explicit StalledSecretService(const QString& address)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("stalled-secret-service")))
    {
    }
    ~StalledSecretService() override
    {
        m_bus.unregisterService(kSecretService);
        m_bus.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    bool start()
    {
        return m_bus.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath) &&
               m_bus.registerService(kSecretService);
    }
    std::size_t heldCalls() const { return m_held.size(); }
    // Answers the held calls and, from now on, every call at once.
    void giveUp()
    {
        m_stalled = false;
        for (const QDBusMessage& call : std::exchange(m_held, {}))
            refuse(call);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        if (m_stalled) {
            message.setDelayedReply(true);
            m_held.push_back(message);
        } else {
            refuse(message);
        }
        return true;
    }

private:
    void refuse(const QDBusMessage& call)
    {
        m_bus.send(call.createErrorReply(QDBusError::Failed, QStringLiteral("the prompt was dismissed")));
    }

    QDBusConnection m_bus;
    std::vector<QDBusMessage> m_held;
    bool m_stalled = true;
};

// The service answers only after the store timed out and was destroyed: the request it
// answers must still be there to take the answer.
TEST(DesktopSecretStoreWithALateService, AnAnswerAfterTheStoreIsGoneReachesNothingFreed)
{
    if (const auto problem = privateBusWithoutSecretService())
        GTEST_SKIP() << *problem;
    StalledSecretService service(privateSessionBus().address());
    ASSERT_TRUE(service.start());
    {
        DesktopSecretStore store(QStringLiteral("com.plumora.fablewisp.contract-tests"),
                                 std::chrono::milliseconds(200));
        EXPECT_EQ(QCoro::waitFor(store.lookup(kVoiceAccount)).outcome, SecretLookup::Outcome::unavailable);
        ASSERT_GT(service.heldCalls(), 0u) << "the request never reached the service";
    }
    service.giveUp();

    // QtKeychain runs one request at a time, so this one ends only after the late one has
    // taken its answer.
    DesktopSecretStore later(QStringLiteral("com.plumora.fablewisp.contract-tests"),
                             std::chrono::seconds(10));
    EXPECT_EQ(QCoro::waitFor(later.lookup(kVoiceAccount)).outcome, SecretLookup::Outcome::unavailable);
}

} // namespace
} // namespace plumora
