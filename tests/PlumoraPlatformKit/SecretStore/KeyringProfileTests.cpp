// The desktop store's items in one real keyring shared by several homes, as a login's keyring
// is: each profile reads its own, and the items from before items named their profile go to the
// login's own profile alone.

#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/PrivateDBusDaemon.h"
#include "TestSupport/QtPrinters.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <memory>

namespace plumora {
namespace {

using testing::PrivateDBusDaemon;

const QString kService = QStringLiteral("com.plumora.fablewisp.keyring-tests");
const QString kSessionAccount = QStringLiteral("supabase.session");

// A login's keyring of the test's own: gnome-keyring on a private session bus, unlocked as a
// log-in does it, in a home of its own. Set up before anything here connects to a session bus,
// which QtKeychain then keeps.
class PrivateKeyring
{
public:
    static PrivateKeyring& shared()
    {
        static PrivateKeyring keyring;
        return keyring;
    }
    const std::optional<std::string>& problem() const { return m_problem; }

private:
    PrivateKeyring() { m_problem = start(); }
    ~PrivateKeyring()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    std::optional<std::string> start()
    {
        if (!PrivateDBusDaemon::isInstalled())
            return "dbus-daemon is not installed";
        if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
            return "gnome-keyring is not installed";
        QString error;
        if (!m_bus.start(&error))
            return error.toStdString();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
        const QString runtime = m_home.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.remove(QString::fromLatin1(name));
        m_daemon.setProcessEnvironment(environment);
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.start(QStringLiteral("gnome-keyring-daemon"),
                       {QStringLiteral("--foreground"), QStringLiteral("--components=secrets"),
                        QStringLiteral("--unlock")});
        if (!m_daemon.waitForStarted())
            return "gnome-keyring-daemon did not start";
        m_daemon.write("keyring-tests-password");
        m_daemon.closeWriteChannel();
        QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("keyring-check"));
        const bool offered = testing::waitUntil(
            [&] {
                return bus.interface() &&
                       bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
            },
            std::chrono::seconds(10));
        QDBusConnection::disconnectFromBus(QStringLiteral("keyring-check"));
        if (!offered)
            return "gnome-keyring-daemon did not offer the Secret Service";
        return std::nullopt;
    }

    PrivateDBusDaemon m_bus;
    QTemporaryDir m_home;
    QProcess m_daemon;
    std::optional<std::string> m_problem;
};

class KeyringProfiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto& problem = PrivateKeyring::shared().problem())
            GTEST_SKIP() << *problem;
    }
    void TearDown() override
    {
        for (DesktopSecretStore* store : {&ada, &maren, &unkeyed})
            QCoro::waitFor(store->setStringValue(QString(), kSessionAccount));
    }

    // Ada's is the login's own profile; Maren runs the program with a HOME of her own.
    const QString adaFolder = QStringLiteral("/home/ada/.local/share/Fablewisp");
    DesktopSecretStore ada{kService, SecretProfile::of(adaFolder, adaFolder), nullptr,
                           std::chrono::seconds(10)};
    DesktopSecretStore maren{
        kService, SecretProfile::of(QStringLiteral("/tmp/maren/.local/share/Fablewisp"), adaFolder), nullptr,
        std::chrono::seconds(10)};
    // As the program stored its items before they named a profile.
    DesktopSecretStore unkeyed{kService, std::chrono::seconds(10)};
};

TEST_F(KeyringProfiles, TwoHomesInOneKeyringReadOnlyTheirOwnItems)
{
    ASSERT_TRUE(QCoro::waitFor(ada.setStringValue(QStringLiteral("ada-session"), kSessionAccount)));
    EXPECT_EQ(QCoro::waitFor(maren.lookup(kSessionAccount)).outcome, SecretLookup::Outcome::notFound)
        << "Maren's home read Ada's sign-in";
    ASSERT_TRUE(QCoro::waitFor(maren.setStringValue(QStringLiteral("maren-session"), kSessionAccount)));
    EXPECT_EQ(QCoro::waitFor(ada.stringValue(kSessionAccount)), QStringLiteral("ada-session"));
    EXPECT_EQ(QCoro::waitFor(maren.stringValue(kSessionAccount)), QStringLiteral("maren-session"));
    ASSERT_TRUE(QCoro::waitFor(maren.setStringValue(QString(), kSessionAccount)));
    EXPECT_EQ(QCoro::waitFor(ada.stringValue(kSessionAccount)), QStringLiteral("ada-session"))
        << "Maren's sign-out erased Ada's";
}

// The item an earlier version stored names no profile: whoever stored it, only the login's own
// profile may be its owner. It takes the item over once; no other home ever reads it.
TEST_F(KeyringProfiles, AnItemFromBeforeProfilesGoesOnceToTheLoginsOwnProfileAlone)
{
    ASSERT_TRUE(QCoro::waitFor(unkeyed.setStringValue(QStringLiteral("earlier-session"), kSessionAccount)));
    EXPECT_EQ(QCoro::waitFor(maren.lookup(kSessionAccount)).outcome, SecretLookup::Outcome::notFound)
        << "a second home took the earlier item";
    EXPECT_EQ(QCoro::waitFor(unkeyed.stringValue(kSessionAccount)), QStringLiteral("earlier-session"))
        << "a second home's look removed the earlier item";

    EXPECT_EQ(QCoro::waitFor(ada.stringValue(kSessionAccount)), QStringLiteral("earlier-session"));
    EXPECT_EQ(QCoro::waitFor(unkeyed.lookup(kSessionAccount)).outcome, SecretLookup::Outcome::notFound)
        << "the earlier item stayed behind for others to read";
    EXPECT_EQ(QCoro::waitFor(ada.stringValue(kSessionAccount)), QStringLiteral("earlier-session"))
        << "the item was not kept under the profile's own name";
    EXPECT_EQ(QCoro::waitFor(maren.lookup(kSessionAccount)).outcome, SecretLookup::Outcome::notFound);
}

} // namespace
} // namespace plumora
