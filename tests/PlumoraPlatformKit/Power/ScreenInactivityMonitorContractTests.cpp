#include "PlumoraPlatformKit/Power/DesktopScreenInactivityMonitor.h"
#include "PlumoraPlatformKit/Power/SimScreenInactivityMonitor.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::ContractTest;
using testing::waitUntil;

const QString gnomeScreensaver = QStringLiteral("org.gnome.ScreenSaver");
const QString gnomeScreensaverPath = QStringLiteral("/org/gnome/ScreenSaver");
const QString inactivityLogindService = QStringLiteral("org.freedesktop.login1");
const QString inactivityLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString lockedSessionPath = QStringLiteral("/org/freedesktop/login1/session/_32");
const QString lockedSessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// A screensaver service: answers GetActive and announces changes with ActiveChanged.
class FakeScreensaver : public QDBusVirtualObject
{
public:
    FakeScreensaver(QDBusConnection bus, QString service, QString path)
        : m_bus(std::move(bus)), m_service(std::move(service)), m_path(std::move(path))
    {
    }
    ~FakeScreensaver() override { withdraw(); }

    bool publish() { return m_bus.registerVirtualObject(m_path, this) && m_bus.registerService(m_service); }
    void withdraw()
    {
        m_bus.unregisterService(m_service);
        m_bus.unregisterObject(m_path);
    }

    void setActive(bool value, const QString& fromPath = {})
    {
        active = value;
        QDBusMessage signal = QDBusMessage::createSignal(fromPath.isEmpty() ? m_path : fromPath, m_service,
                                                         QStringLiteral("ActiveChanged"));
        signal << value;
        m_bus.send(signal);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QStringLiteral("GetActive"))
            return false;
        ++readCount;
        QDBusConnection(connection).send(message.createReply(active));
        return true;
    }

    bool active = false;
    int readCount = 0;

private:
    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
};

// logind's manager and one session: GetSession("auto") names the session, whose LockedHint
// property is readable, and which sends Lock/Unlock and PropertiesChanged.
class FakeLogindSession : public QDBusVirtualObject
{
public:
    explicit FakeLogindSession(QDBusConnection bus) : m_bus(std::move(bus)) {}
    ~FakeLogindSession() override
    {
        m_bus.unregisterService(inactivityLogindService);
        m_bus.unregisterObject(inactivityLogindPath, QDBusConnection::UnregisterTree);
    }

    bool publish()
    {
        return m_bus.registerVirtualObject(inactivityLogindPath, this, QDBusConnection::SubPath) &&
               m_bus.registerService(inactivityLogindService);
    }

    // What a screen locker and logind say when the session locks or unlocks.
    void setLocked(bool locked, const QString& path = lockedSessionPath)
    {
        if (path == lockedSessionPath)
            lockedHint = locked;
        m_bus.send(QDBusMessage::createSignal(path, lockedSessionInterface,
                                              locked ? QStringLiteral("Lock") : QStringLiteral("Unlock")));
        QDBusMessage changed = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
        changed << lockedSessionInterface << QVariantMap{{QStringLiteral("LockedHint"), locked}}
                << QStringList();
        m_bus.send(changed);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QDBusConnection bus(connection);
        if (message.path() == inactivityLogindPath && message.member() == QStringLiteral("GetSession")) {
            ++sessionLookups;
            lookedUpSession = message.arguments().value(0).toString();
            bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(lockedSessionPath))));
            return true;
        }
        if (message.path() == lockedSessionPath && message.member() == QStringLiteral("Get")) {
            ++hintReads;
            if (holdHintReplies)
                held.append(message.createReply(QVariant::fromValue(QDBusVariant(lockedHint))));
            else
                bus.send(message.createReply(QVariant::fromValue(QDBusVariant(lockedHint))));
            return true;
        }
        return false;
    }

    // Answers as they were when asked, sent later by releaseHeld().
    void releaseHeld()
    {
        for (const QDBusMessage& reply : std::as_const(held))
            m_bus.send(reply);
        held.clear();
    }

    bool lockedHint = false;
    bool holdHintReplies = false;
    QList<QDBusMessage> held;
    int sessionLookups = 0;
    int hintReads = 0;
    QString lookedUpSession;

private:
    QDBusConnection m_bus;
};

class SimInactivity
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }

    ScreenInactivityMonitor& subject() { return m_monitor; }
    void screensaver(bool active) { m_monitor.setScreensaverActive(active); }
    void lock(bool locked) { m_monitor.setLocked(locked); }

private:
    SimScreenInactivityMonitor m_monitor;
};

// The GNOME screensaver and logind on one private bus (standing in for the session and the
// system bus), in the state given, read once by the object under test before the cases start.
class DesktopInactivity : public testing::OnPrivateBus
{
public:
    static constexpr const char* name = "Desktop";

    explicit DesktopInactivity(bool screensaverActive = false, bool locked = false)
    {
        if (!OnPrivateBus::problem().empty())
            return;
        screensaverService =
            std::make_unique<FakeScreensaver>(serviceBus(), gnomeScreensaver, gnomeScreensaverPath);
        screensaverService->active = screensaverActive;
        logind = std::make_unique<FakeLogindSession>(serviceBus());
        logind->lockedHint = locked;
        m_published = screensaverService->publish() && logind->publish();
        if (!m_published)
            return;
        monitor = std::make_unique<DesktopScreenInactivityMonitor>(clientBus(), clientBus());
        m_settled = waitUntil([&] { return screensaverService->readCount == 1 && logind->hintReads == 1; });
        // The reads' answers are handled one turn after the stand-in sent them.
        waitUntil([] { return false; }, std::chrono::milliseconds(50));
    }
    ~DesktopInactivity()
    {
        monitor.reset();
        screensaverService.reset();
        logind.reset();
    }

    std::string problem() const
    {
        if (const std::string problem = OnPrivateBus::problem(); !problem.empty())
            return problem;
        if (!m_published)
            return "cannot publish the stand-in services on the private bus";
        return m_settled ? std::string() : "the monitor never read the initial state";
    }

    ScreenInactivityMonitor& subject() { return *monitor; }
    void screensaver(bool active) { screensaverService->setActive(active); }
    void lock(bool locked) { logind->setLocked(locked); }

    std::unique_ptr<FakeScreensaver> screensaverService;
    std::unique_ptr<FakeLogindSession> logind;
    std::unique_ptr<DesktopScreenInactivityMonitor> monitor;

private:
    bool m_published = false;
    bool m_settled = false;
};

template <typename Side> using ScreenInactivityContract = ContractTest<Side>;
using ScreenInactivitySides = ::testing::Types<SimInactivity, DesktopInactivity>;
TYPED_TEST_SUITE(ScreenInactivityContract, ScreenInactivitySides, testing::SideNames);

TYPED_TEST(ScreenInactivityContract, ScreensaverAndLockEachMakeTheScreenInactive)
{
    const ScreenInactivityMonitor& monitor = this->side->subject();
    EXPECT_FALSE(monitor.isInactive());
    QSignalSpy changed(&monitor, &ScreenInactivityMonitor::inactiveChanged);

    this->side->screensaver(true);
    ASSERT_TRUE(waitUntil([&] { return monitor.isInactive(); }));
    this->side->screensaver(false);
    ASSERT_TRUE(waitUntil([&] { return !monitor.isInactive(); }));
    this->side->lock(true);
    ASSERT_TRUE(waitUntil([&] { return monitor.isInactive(); }));
    this->side->lock(false);
    ASSERT_TRUE(waitUntil([&] { return !monitor.isInactive(); }));

    ASSERT_EQ(changed.count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(changed.at(i).at(0).toBool(), i % 2 == 0) << "change " << i;
}

// The screen stays inactive from the first of the two starting until the last one ends, with
// one change at each end: the companion rests once and wakes once.
TYPED_TEST(ScreenInactivityContract, OverlappingScreensaverAndLockAreOneInactivePeriod)
{
    const ScreenInactivityMonitor& monitor = this->side->subject();
    QSignalSpy changed(&monitor, &ScreenInactivityMonitor::inactiveChanged);

    this->side->screensaver(true);
    this->side->lock(true);
    this->side->screensaver(false); // the screensaver ends behind the lock screen
    this->side->screensaver(true);
    this->side->screensaver(false);
    this->side->lock(false);
    this->side->screensaver(true); // marks the end of what came before
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 3; })) << changed.count();
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_FALSE(changed.at(1).at(0).toBool()) << "woken only by the unlock";
    EXPECT_TRUE(changed.at(2).at(0).toBool());
}

TYPED_TEST(ScreenInactivityContract, RepeatedReportsAreNoChange)
{
    QSignalSpy changed(&this->side->subject(), &ScreenInactivityMonitor::inactiveChanged);
    this->side->lock(true);
    this->side->lock(true);
    this->side->lock(false);
    this->side->lock(false);
    this->side->lock(true);
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 3; })) << changed.count();
    EXPECT_TRUE(this->side->subject().isInactive());
}

using DesktopScreenInactivity = ::testing::Test;

struct InactivityStartCase
{
    const char* name;
    bool screensaverActive;
    bool locked;
};

class DesktopScreenInactivityAtStart : public ::testing::TestWithParam<InactivityStartCase>
{
};

TEST_P(DesktopScreenInactivityAtStart, ReadsWhatTheDesktopAlreadyShows)
{
    if (const auto reason = DesktopInactivity::skipReason())
        GTEST_SKIP() << *reason;
    DesktopInactivity side(GetParam().screensaverActive, GetParam().locked);
    ASSERT_EQ(side.problem(), "");
    EXPECT_EQ(side.logind->lookedUpSession, QStringLiteral("auto"));
    EXPECT_TRUE(waitUntil([&] { return side.subject().isInactive(); }));
}

INSTANTIATE_TEST_SUITE_P(Starts, DesktopScreenInactivityAtStart,
                         ::testing::Values(InactivityStartCase{"whileTheScreensaverRuns", true, false},
                                           InactivityStartCase{"whileLocked", false, true},
                                           InactivityStartCase{"whileBoth", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopScreenInactivity, FollowsTheOtherDesktopsScreensaverNamesFromAnyObjectPath)
{
    if (const auto reason = DesktopInactivity::skipReason())
        GTEST_SKIP() << *reason;
    DesktopInactivity side;
    ASSERT_EQ(side.problem(), "");
    for (const char* name :
         {"org.freedesktop.ScreenSaver", "org.mate.ScreenSaver", "org.cinnamon.ScreenSaver"}) {
        const QString service = QString::fromLatin1(name);
        FakeScreensaver other(side.serviceBus(), service, QStringLiteral("/ScreenSaver"));
        ASSERT_TRUE(other.publish()) << name;
        other.setActive(true);
        EXPECT_TRUE(waitUntil([&] { return side.subject().isInactive(); })) << name;
        other.setActive(false);
        EXPECT_TRUE(waitUntil([&] { return !side.subject().isInactive(); })) << name;
    }
}

TEST_F(DesktopScreenInactivity, AScreensaverThatLeavesTheBusNoLongerCounts)
{
    if (const auto reason = DesktopInactivity::skipReason())
        GTEST_SKIP() << *reason;
    DesktopInactivity side;
    ASSERT_EQ(side.problem(), "");
    side.screensaver(true);
    ASSERT_TRUE(waitUntil([&] { return side.subject().isInactive(); }));

    side.screensaverService->withdraw(); // crashed while running
    EXPECT_TRUE(waitUntil([&] { return !side.subject().isInactive(); }));
}

TEST_F(DesktopScreenInactivity, IgnoresSignalsFromProgramsThatDoNotOwnTheNames)
{
    if (const auto reason = DesktopInactivity::skipReason())
        GTEST_SKIP() << *reason;
    DesktopInactivity side;
    ASSERT_EQ(side.problem(), "");
    QSignalSpy changed(side.monitor.get(), &ScreenInactivityMonitor::inactiveChanged);

    // Another program (here: the monitor's own connection, which owns neither name) pretends.
    QDBusMessage fakeSaver =
        QDBusMessage::createSignal(gnomeScreensaverPath, gnomeScreensaver, QStringLiteral("ActiveChanged"));
    fakeSaver << true;
    side.clientBus().send(fakeSaver);
    side.clientBus().send(
        QDBusMessage::createSignal(lockedSessionPath, lockedSessionInterface, QStringLiteral("Lock")));
    // Another user's session locking is none of ours either.
    side.logind->setLocked(true, QStringLiteral("/org/freedesktop/login1/session/_7"));
    side.screensaver(false); // a real report, to know the ones before have arrived
    ASSERT_TRUE(waitUntil([&] { return side.screensaverService->active == false; }));
    waitUntil([] { return false; }, std::chrono::milliseconds(200));

    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(side.subject().isInactive());
}

TEST_F(DesktopScreenInactivity, ASignalBeatsAnAnswerStillOnItsWay)
{
    if (const auto reason = DesktopInactivity::skipReason())
        GTEST_SKIP() << *reason;
    DesktopInactivity side(/*screensaverActive=*/false, /*locked=*/true);
    ASSERT_EQ(side.problem(), "");
    ASSERT_TRUE(waitUntil([&] { return side.subject().isInactive(); }));
    // A second monitor asks while the session is locked, and the unlock arrives before the
    // answer does: the newer unlock holds.
    side.logind->holdHintReplies = true;
    DesktopScreenInactivityMonitor second(side.clientBus(), side.clientBus());
    ASSERT_TRUE(waitUntil([&] { return side.logind->hintReads == 2; }));
    side.logind->setLocked(false);
    side.logind->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return !side.subject().isInactive(); }));
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(second.isInactive());
}

} // namespace
} // namespace plumora
