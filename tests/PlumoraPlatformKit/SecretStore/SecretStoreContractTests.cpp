#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/PrivateDBusDaemon.h"
#include "TestSupport/QtPrinters.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <memory>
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

// The same desktop with the program's fallback file: every secret lands in the one 0600 file,
// survives a restart, and the person is told once that file permissions alone protect it.
TEST(DesktopSecretStoreWithoutService, WithTheFallbackSecretsLiveInOneFileAcrossRestarts)
{
    if (const auto problem = privateBusWithoutSecretService())
        GTEST_SKIP() << *problem;
    QTemporaryDir support;
    {
        auto fallback = std::make_shared<SecretStoreFallback>(support.path(), QDBusConnection::sessionBus());
        QSignalSpy fileInUse(fallback.get(), &SecretStoreFallback::fileInUse);
        DesktopSecretStore session(QStringLiteral("contract.auth"), fallback, std::chrono::seconds(10));
        DesktopSecretStore chat(QStringLiteral("contract.chat-history"), fallback, std::chrono::seconds(10));
        // "No entry", not "no answer": a caller may make the secret now.
        EXPECT_EQ(QCoro::waitFor(chat.lookup(QStringLiteral("chat-key"))).outcome,
                  SecretLookup::Outcome::notFound);
        EXPECT_TRUE(QCoro::waitFor(session.setStringValue(QStringLiteral("sk-live-1234"), kVoiceAccount)));
        EXPECT_TRUE(QCoro::waitFor(chat.setStringValue(QStringLiteral("chat-secret"), kVoiceAccount)));
        EXPECT_EQ(fallback->writes().count(), 0);
        ASSERT_EQ(fileInUse.count(), 1);
        EXPECT_FALSE(fileInUse.at(0).at(0).toString().contains(QStringLiteral("sk-live")));
    }
    const QString path = support.filePath(QStringLiteral("secrets.json"));
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The next launch.
    auto fallback = std::make_shared<SecretStoreFallback>(support.path(), QDBusConnection::sessionBus());
    DesktopSecretStore session(QStringLiteral("contract.auth"), fallback, std::chrono::seconds(10));
    DesktopSecretStore chat(QStringLiteral("contract.chat-history"), fallback, std::chrono::seconds(10));
    EXPECT_EQ(QCoro::waitFor(session.stringValue(kVoiceAccount)), QStringLiteral("sk-live-1234"));
    EXPECT_EQ(QCoro::waitFor(chat.lookup(kVoiceAccount)).value, QStringLiteral("chat-secret"));
    EXPECT_TRUE(QCoro::waitFor(session.setStringValue(QString(), kVoiceAccount)));
    EXPECT_EQ(QCoro::waitFor(session.lookup(kVoiceAccount)).outcome, SecretLookup::Outcome::notFound);
    EXPECT_EQ(QCoro::waitFor(chat.stringValue(kVoiceAccount)), QStringLiteral("chat-secret"));
}

TEST(DesktopSecretStoreWithoutService, AMalformedFallbackFileIsSetAsideAndReported)
{
    if (const auto problem = privateBusWithoutSecretService())
        GTEST_SKIP() << *problem;
    QTemporaryDir support;
    {
        QFile file(support.filePath(QStringLiteral("secrets.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"format\":1,\"serv");
    }
    auto fallback = std::make_shared<SecretStoreFallback>(support.path(), QDBusConnection::sessionBus());
    QSignalSpy setAside(fallback.get(), &SecretStoreFallback::fileSetAside);
    DesktopSecretStore store(QStringLiteral("contract.auth"), fallback, std::chrono::seconds(10));
    EXPECT_EQ(QCoro::waitFor(store.lookup(kVoiceAccount)).outcome, SecretLookup::Outcome::notFound);
    ASSERT_EQ(setAside.count(), 1);
    EXPECT_TRUE(QFile::exists(support.filePath(QStringLiteral("secrets.json.unreadable"))));
    EXPECT_TRUE(QCoro::waitFor(store.setStringValue(QStringLiteral("new"), kVoiceAccount)));
    EXPECT_EQ(setAside.count(), 1);
}

// A Secret Service with no default collection (a keyring daemon without a login keyring): it
// names no default alias, and every other call (the write that would ask for a new keyring's
// password) is counted and refused, as a person pressing Cancel would.
class SecretServiceWithoutDefaultCollection final : public QDBusVirtualObject
{
public:
    explicit SecretServiceWithoutDefaultCollection(const QString& address)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("secret-service-without-default")))
    {
    }
    ~SecretServiceWithoutDefaultCollection() override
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
    int callsBeyondTheAlias() const { return m_otherCalls; }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        if (message.member() == QLatin1String("ReadAlias")) {
            m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))));
            return true;
        }
        ++m_otherCalls;
        m_bus.send(
            message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("the prompt was dismissed")));
        return true;
    }

private:
    QDBusConnection m_bus;
    int m_otherCalls = 0;
};

TEST(DesktopSecretStoreWithoutDefaultCollection, AsksForAKeyringOncePerInstallThenUsesTheFile)
{
    if (const auto problem = privateBusWithoutSecretService())
        GTEST_SKIP() << *problem;
    SecretServiceWithoutDefaultCollection service(privateSessionBus().address());
    ASSERT_TRUE(service.start());
    QTemporaryDir support;
    {
        auto fallback = std::make_shared<SecretStoreFallback>(support.path(), QDBusConnection::sessionBus());
        QSignalSpy fileInUse(fallback.get(), &SecretStoreFallback::fileInUse);
        DesktopSecretStore store(QStringLiteral("contract.auth"), fallback, std::chrono::seconds(10));
        EXPECT_TRUE(QCoro::waitFor(store.setStringValue(QStringLiteral("session"), kVoiceAccount)));
        // The ask runs on by itself; the refusal ends it.
        ASSERT_TRUE(testing::waitUntil([&] { return !fallback->serviceUnanswered(); }));
        EXPECT_GT(service.callsBeyondTheAlias(), 0) << "the first write never asked the service";
        EXPECT_EQ(fileInUse.count(), 1);
        // Within the run, too, the person is not asked again.
        const int asked = service.callsBeyondTheAlias();
        EXPECT_TRUE(QCoro::waitFor(store.setStringValue(QStringLiteral("refreshed"), kVoiceAccount)));
        EXPECT_EQ(service.callsBeyondTheAlias(), asked);
    }
    const int askedOnFirstLaunch = service.callsBeyondTheAlias();

    // Later launches: the session is read back from the file, and no write reaches the service.
    auto fallback = std::make_shared<SecretStoreFallback>(support.path(), QDBusConnection::sessionBus());
    QSignalSpy fileInUse(fallback.get(), &SecretStoreFallback::fileInUse);
    DesktopSecretStore store(QStringLiteral("contract.auth"), fallback, std::chrono::seconds(10));
    EXPECT_EQ(QCoro::waitFor(store.stringValue(kVoiceAccount)), QStringLiteral("refreshed"));
    EXPECT_TRUE(QCoro::waitFor(store.setStringValue(QStringLiteral("again"), kVoiceAccount)));
    EXPECT_EQ(service.callsBeyondTheAlias(), askedOnFirstLaunch);
    EXPECT_EQ(fileInUse.count(), 1);
}

// A Secret Service without a default collection whose "Choose password for new keyring" prompt
// nobody answers: past the alias every call is held until the person dismisses the prompt.
class KeyringPromptNobodyAnswers final : public QDBusVirtualObject
{
public:
    explicit KeyringPromptNobodyAnswers(const QString& address)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("keyring-prompt-nobody-answers")))
    {
    }
    ~KeyringPromptNobodyAnswers() override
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
    int callsBeyondTheAlias() const { return m_otherCalls; }
    std::size_t heldCalls() const { return m_held.size(); }
    void dismiss()
    {
        m_dismissed = true;
        for (const QDBusMessage& call : std::exchange(m_held, {}))
            m_bus.send(
                call.createErrorReply(QDBusError::AccessDenied, QStringLiteral("the prompt was dismissed")));
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        if (message.member() == QLatin1String("ReadAlias")) {
            m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))));
            return true;
        }
        ++m_otherCalls;
        if (m_dismissed) {
            m_bus.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("dismissed")));
        } else {
            message.setDelayedReply(true);
            m_held.push_back(message);
        }
        return true;
    }

private:
    QDBusConnection m_bus;
    std::vector<QDBusMessage> m_held;
    int m_otherCalls = 0;
    bool m_dismissed = false;
};

// The one write that asks for a new keyring waits for nobody: the value is in the file at once,
// and while the prompt is open every call answers from the file without queueing behind it.
TEST(DesktopSecretStoreWithoutDefaultCollection, AnUnansweredKeyringPromptHoldsUpNoCall)
{
    if (const auto problem = privateBusWithoutSecretService())
        GTEST_SKIP() << *problem;
    KeyringPromptNobodyAnswers service(privateSessionBus().address());
    ASSERT_TRUE(service.start());
    QTemporaryDir support;
    auto fallback = std::make_shared<SecretStoreFallback>(support.path(), QDBusConnection::sessionBus());
    // Far longer than the waits below: a call that waited for the prompt would not end in them.
    constexpr std::chrono::minutes patience{10};
    DesktopSecretStore store(QStringLiteral("contract.auth"), fallback, patience);
    DesktopSecretStore other(QStringLiteral("contract.other"), fallback, patience);

    std::optional<bool> written;
    const auto write = [](DesktopSecretStore& into, std::optional<bool>& done) -> QCoro::Task<> {
        done = co_await into.setStringValue(QStringLiteral("session"), kVoiceAccount);
    };
    const QCoro::Task<> writing = write(store, written);
    ASSERT_TRUE(testing::waitUntil([&] { return written.has_value(); }))
        << "the write waited for the person to make a keyring";
    EXPECT_TRUE(*written);
    EXPECT_EQ(fallback->file().value(QStringLiteral("contract.auth"), kVoiceAccount),
              QStringLiteral("session"));
    ASSERT_TRUE(testing::waitUntil([&] { return service.heldCalls() > 0; })) << "the keyring was never asked";
    EXPECT_TRUE(fallback->serviceUnanswered());

    const int asked = service.callsBeyondTheAlias();
    std::optional<SecretLookup> read;
    const auto lookUp = [](DesktopSecretStore& from, std::optional<SecretLookup>& found) -> QCoro::Task<> {
        found = co_await from.lookup(kVoiceAccount);
    };
    const QCoro::Task<> reading = lookUp(other, read);
    ASSERT_TRUE(testing::waitUntil([&] { return read.has_value(); })) << "a read queued behind the prompt";
    EXPECT_EQ(read->outcome, SecretLookup::Outcome::unavailable) << "the keyring may hold it";
    EXPECT_EQ(service.callsBeyondTheAlias(), asked);

    service.dismiss();
    ASSERT_TRUE(testing::waitUntil([&] { return !fallback->serviceUnanswered(); }));
    EXPECT_EQ(fallback->file().value(QStringLiteral("contract.auth"), kVoiceAccount),
              QStringLiteral("session"))
        << "a dismissed prompt took the value with it";
    const int askedOnce = service.callsBeyondTheAlias();
    EXPECT_TRUE(QCoro::waitFor(store.setStringValue(QStringLiteral("refreshed"), kVoiceAccount)));
    EXPECT_EQ(service.callsBeyondTheAlias(), askedOnce) << "the person was asked again";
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
