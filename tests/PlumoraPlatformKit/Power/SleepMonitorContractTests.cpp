#include "PlumoraPlatformKit/Power/DesktopSleepMonitor.h"
#include "PlumoraPlatformKit/Power/SimSleepMonitor.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"

#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace plumora {
namespace {

using testing::ContractTest;
using testing::waitUntil;

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");

QDBusMessage prepareForSleep(bool start)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(logindPath, managerInterface, QStringLiteral("PrepareForSleep"));
    signal << start;
    return signal;
}

// logind's manager answering Inhibit with the write end of a pipe, so the test sees through the
// read end whether the program still holds its inhibitor open.
class FakeLogindInhibitor : public QDBusVirtualObject
{
public:
    ~FakeLogindInhibitor() override
    {
        for (int fd : readEnds)
            ::close(fd);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QStringLiteral("Inhibit"))
            return false;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return false;
        requests.append(message.arguments());
        readEnds.append(ends[0]);
        const QDBusMessage reply = message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1])));
        ::close(ends[1]); // the reply holds its own copy
        if (holdReplies)
            held.append(reply);
        else
            QDBusConnection(connection).send(reply);
        return true;
    }

    void releaseHeld(QDBusConnection& bus)
    {
        for (const QDBusMessage& reply : std::as_const(held))
            bus.send(reply);
        held.clear();
    }

    // Whether the newest inhibitor's descriptor is still open in the program.
    bool newestHeld() const
    {
        if (readEnds.isEmpty())
            return false;
        pollfd watch{readEnds.last(), POLLIN, 0};
        return ::poll(&watch, 1, 0) == 0; // hang-up once every copy of the write end is closed
    }

    QList<QVariantList> requests;
    QList<int> readEnds;
    bool holdReplies = false;
    QList<QDBusMessage> held;
};

class SimSleep
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }

    SleepMonitor& subject() { return m_monitor; }

    void announceSleep(bool start) { m_monitor.setPreparingForSleep(start); }
    bool holdsSleepDelay() const { return m_monitor.holdsSleepDelay(); }

private:
    SimSleepMonitor m_monitor;
};

// A stand-in for logind on a private bus that plays the system bus: it owns logind's name and
// sends PrepareForSleep as the system suspends and resumes.
class DesktopSleep : public testing::OnPrivateBus
{
public:
    static constexpr const char* name = "Desktop";

    DesktopSleep()
    {
        if (!OnPrivateBus::problem().empty())
            return;
        m_ownsName = serviceBus().registerVirtualObject(logindPath, &inhibitor) &&
                     serviceBus().registerService(logindService);
        monitor = std::make_unique<DesktopSleepMonitor>(clientBus());
        m_granted = waitUntil([&] { return monitor->holdsSleepDelay(); });
    }
    ~DesktopSleep()
    {
        monitor.reset();
        if (m_ownsName) {
            serviceBus().unregisterService(logindService);
            serviceBus().unregisterObject(logindPath);
        }
    }

    std::string problem() const
    {
        if (const std::string problem = OnPrivateBus::problem(); !problem.empty())
            return problem;
        if (!m_ownsName)
            return "cannot take logind's name on the private bus";
        return m_granted ? std::string() : "the monitor never took a sleep delay";
    }

    SleepMonitor& subject() { return *monitor; }

    void announceSleep(bool start) { serviceBus().send(prepareForSleep(start)); }
    bool holdsSleepDelay() const { return monitor->holdsSleepDelay() && inhibitor.newestHeld(); }

    FakeLogindInhibitor inhibitor;
    std::unique_ptr<DesktopSleepMonitor> monitor;

private:
    bool m_ownsName = false;
    bool m_granted = false;
};

template <typename Side> using SleepMonitorContract = ContractTest<Side>;
using SleepMonitorSides = ::testing::Types<SimSleep, DesktopSleep>;
TYPED_TEST_SUITE(SleepMonitorContract, SleepMonitorSides, testing::SideNames);

TYPED_TEST(SleepMonitorContract, StartsAwakeAndFollowsSleepAndResume)
{
    const SleepMonitor& monitor = this->side->subject();
    EXPECT_FALSE(monitor.isPreparingForSleep());
    QSignalSpy changed(&monitor, &SleepMonitor::preparingForSleepChanged);

    this->side->announceSleep(true);
    ASSERT_TRUE(waitUntil([&] { return monitor.isPreparingForSleep(); }));
    this->side->announceSleep(false);
    ASSERT_TRUE(waitUntil([&] { return !monitor.isPreparingForSleep(); }));

    ASSERT_EQ(changed.count(), 2);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_FALSE(changed.at(1).at(0).toBool());
}

TYPED_TEST(SleepMonitorContract, ARepeatedAnnouncementIsNoChange)
{
    QSignalSpy changed(&this->side->subject(), &SleepMonitor::preparingForSleepChanged);
    this->side->announceSleep(true);
    this->side->announceSleep(true);
    this->side->announceSleep(false);
    this->side->announceSleep(false);
    this->side->announceSleep(true); // the last change shows the ones before it arrived
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 3; })) << changed.count();
    EXPECT_TRUE(this->side->subject().isPreparingForSleep());
}

TYPED_TEST(SleepMonitorContract, SleepWaitsUntilReleasedAndIsHeldBackAgainAfterResume)
{
    SleepMonitor& monitor = this->side->subject();
    EXPECT_TRUE(this->side->holdsSleepDelay()) << "held from the start";

    this->side->announceSleep(true);
    ASSERT_TRUE(waitUntil([&] { return monitor.isPreparingForSleep(); }));
    EXPECT_TRUE(this->side->holdsSleepDelay()) << "until the program has saved its work";
    monitor.releaseSleepDelay();
    ASSERT_TRUE(waitUntil([&] { return !this->side->holdsSleepDelay(); }));
    monitor.releaseSleepDelay(); // twice is harmless

    this->side->announceSleep(false);
    EXPECT_TRUE(waitUntil([&] { return this->side->holdsSleepDelay(); })) << "ready for the next sleep";
}

TEST(DesktopSleepDelay, AsksLogindForADelayOfSleep)
{
    if (const auto reason = DesktopSleep::skipReason())
        GTEST_SKIP() << *reason;
    DesktopSleep side;
    ASSERT_EQ(side.problem(), "");
    ASSERT_EQ(side.inhibitor.requests.size(), 1);
    const QVariantList request = side.inhibitor.requests.first();
    ASSERT_EQ(request.size(), 4);
    EXPECT_EQ(request.at(0).toString(), QStringLiteral("sleep"));
    EXPECT_EQ(request.at(1).toString(), QStringLiteral("Fablewisp"));
    EXPECT_EQ(request.at(3).toString(), QStringLiteral("delay")) << "never a block";
}

TEST(DesktopSleepDelay, AReleaseBeforeLogindAnswersLetsSleepGoOnOnceTheAnswerArrives)
{
    if (const auto reason = DesktopSleep::skipReason())
        GTEST_SKIP() << *reason;
    DesktopSleep side;
    ASSERT_EQ(side.problem(), "");
    side.announceSleep(true);
    ASSERT_TRUE(waitUntil([&] { return side.monitor->isPreparingForSleep(); }));
    side.monitor->releaseSleepDelay();
    // Resume and sleep again at once: the new request is still on its way when released.
    side.inhibitor.holdReplies = true;
    side.announceSleep(false);
    side.announceSleep(true);
    ASSERT_TRUE(waitUntil(
        [&] { return side.monitor->isPreparingForSleep() && side.inhibitor.requests.size() == 2; }));
    side.monitor->releaseSleepDelay();
    side.inhibitor.releaseHeld(side.serviceBus());
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(side.monitor->holdsSleepDelay());
    EXPECT_FALSE(side.inhibitor.newestHeld());
}

} // namespace
} // namespace plumora
