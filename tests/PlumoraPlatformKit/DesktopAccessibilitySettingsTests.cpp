#include "PlumoraPlatformKit/DesktopAccessibilitySettings.h"

#include "WaitUntil.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gmock/gmock.h>

#include <map>
#include <memory>

namespace plumora {
namespace {

using testing::waitUntil;

const QString interfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString a11yNamespace = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

// A stand-in for the desktop's settings portal, answering Read from a table and sending
// SettingChanged on demand. Replies can be held back to reorder them against signals.
class FakeSettingsPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakeSettingsPortal(QDBusConnection bus) : m_bus(std::move(bus)) {}

    std::map<std::pair<QString, QString>, QVariant> values;
    bool holdReplies = false;
    QList<QDBusMessage> held;
    int readCount = 0;

    void change(const QString& settingNamespace, const QString& key, const QVariant& value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(portalPath, settingsInterface, "SettingChanged");
        signal << settingNamespace << key << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }

    void releaseHeld()
    {
        for (const QDBusMessage& call : std::as_const(held)) {
            const auto value =
                values.at({call.arguments().at(0).toString(), call.arguments().at(1).toString()});
            m_bus.send(call.createReply(wrapped(value)));
        }
        held.clear();
    }

public slots:
    QDBusVariant Read(const QString& settingNamespace, const QString& key)
    {
        ++readCount;
        if (holdReplies) {
            setDelayedReply(true);
            held.append(message());
            return {};
        }
        const auto found = values.find({settingNamespace, key});
        if (found == values.end()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("no setting"));
            return {};
        }
        return QDBusVariant(wrapped(found->second));
    }

private:
    // Read answers a variant that holds the value's variant.
    static QVariant wrapped(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }

    QDBusConnection m_bus;
};

// A private session bus (dbus-daemon) per test program, so the real desktop's portal never
// answers.
class DesktopAccessibilitySettingsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return;
        daemon = std::make_unique<QProcess>();
        daemon->start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address=1")});
        if (daemon->waitForStarted(5000) && daemon->waitForReadyRead(5000)) {
            waitUntil([] { return daemon->canReadLine(); }, 5000);
            address = QString::fromUtf8(daemon->readLine()).trimmed();
        }
    }
    static void TearDownTestSuite()
    {
        if (daemon) {
            daemon->kill();
            daemon->waitForFinished(5000);
        }
        daemon.reset();
    }

    void SetUp() override
    {
        if (!daemon)
            GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_FALSE(address.isEmpty()) << "dbus-daemon did not report its address";
        ++connectionCount;
        serviceName = QStringLiteral("portal-%1").arg(connectionCount);
        clientName = QStringLiteral("client-%1").arg(connectionCount);
        serviceBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, serviceName));
        clientBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, clientName));
        ASSERT_TRUE(serviceBus->isConnected());
        ASSERT_TRUE(clientBus->isConnected());
        portal = std::make_unique<FakeSettingsPortal>(*serviceBus);
    }

    void TearDown() override
    {
        settings.reset();
        if (serviceBus) {
            serviceBus->unregisterObject(portalPath);
            serviceBus->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        }
        portal.reset();
        serviceBus.reset();
        clientBus.reset();
        QDBusConnection::disconnectFromBus(serviceName);
        QDBusConnection::disconnectFromBus(clientName);
    }

    void publishPortal()
    {
        ASSERT_TRUE(serviceBus->registerObject(portalPath, portal.get(), QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serviceBus->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    void startSettings() { settings = std::make_unique<DesktopAccessibilitySettings>(*clientBus); }

    static inline std::unique_ptr<QProcess> daemon;
    static inline QString address;
    static inline int connectionCount = 0;
    QString serviceName;
    QString clientName;
    std::unique_ptr<QDBusConnection> serviceBus;
    std::unique_ptr<QDBusConnection> clientBus;
    std::unique_ptr<FakeSettingsPortal> portal;
    std::unique_ptr<DesktopAccessibilitySettings> settings;
};

TEST_F(DesktopAccessibilitySettingsTest, ReadsBothPreferencesWithoutWaitingForThem)
{
    portal->values[{interfaceNamespace, "enable-animations"}] = false;
    portal->values[{a11yNamespace, "high-contrast"}] = true;
    publishPortal();

    startSettings();
    EXPECT_FALSE(settings->reduceMotion()) << "off until the portal answers";
    QSignalSpy motion(settings.get(), &AccessibilitySettings::reduceMotionChanged);
    QSignalSpy transparency(settings.get(), &AccessibilitySettings::reduceTransparencyChanged);

    ASSERT_TRUE(waitUntil([&] { return settings->reduceMotion() && settings->reduceTransparency(); }));
    EXPECT_EQ(motion.count(), 1);
    EXPECT_EQ(transparency.count(), 1);
}

TEST_F(DesktopAccessibilitySettingsTest, FollowsTheDesktopsChanges)
{
    portal->values[{interfaceNamespace, "enable-animations"}] = true;
    portal->values[{a11yNamespace, "high-contrast"}] = false;
    publishPortal();
    startSettings();
    ASSERT_TRUE(waitUntil([&] { return portal->readCount == 2; }));
    QSignalSpy motion(settings.get(), &AccessibilitySettings::reduceMotionChanged);

    portal->change(interfaceNamespace, "enable-animations", false);
    ASSERT_TRUE(waitUntil([&] { return settings->reduceMotion(); }));

    // Neither an unrelated key nor a value of the wrong type changes anything; the valid change
    // after them shows they were delivered first.
    portal->change(interfaceNamespace, "gtk-theme", QStringLiteral("Adwaita"));
    portal->change(interfaceNamespace, "enable-animations", QStringLiteral("yes"));
    portal->change(a11yNamespace, "high-contrast", true);
    ASSERT_TRUE(waitUntil([&] { return settings->reduceTransparency(); }));
    EXPECT_TRUE(settings->reduceMotion());

    portal->change(interfaceNamespace, "enable-animations", true);
    ASSERT_TRUE(waitUntil([&] { return !settings->reduceMotion(); }));
    EXPECT_EQ(motion.count(), 2);
}

TEST_F(DesktopAccessibilitySettingsTest, AChangeWinsOverAnOlderReadStillOnItsWay)
{
    portal->values[{interfaceNamespace, "enable-animations"}] = true;
    portal->values[{a11yNamespace, "high-contrast"}] = false;
    portal->holdReplies = true;
    publishPortal();
    startSettings();
    ASSERT_TRUE(waitUntil([&] { return portal->held.size() == 2; }));

    portal->change(interfaceNamespace, "enable-animations", false);
    ASSERT_TRUE(waitUntil([&] { return settings->reduceMotion(); }));
    portal->releaseHeld(); // answers "animations on", read before the change
    portal->change(a11yNamespace, "high-contrast", true);
    ASSERT_TRUE(waitUntil([&] { return settings->reduceTransparency(); }));
    EXPECT_TRUE(settings->reduceMotion()) << "the stale read must not undo the newer change";
}

TEST_F(DesktopAccessibilitySettingsTest, WithoutAPortalBothStayOff)
{
    startSettings();
    QSignalSpy motion(settings.get(), &AccessibilitySettings::reduceMotionChanged);
    // Nothing to wait for: give the failed reads time to come back, then check nothing moved.
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(settings->reduceMotion());
    EXPECT_FALSE(settings->reduceTransparency());
    EXPECT_EQ(motion.count(), 0);
}

} // namespace
} // namespace plumora

#include "DesktopAccessibilitySettingsTests.moc"
