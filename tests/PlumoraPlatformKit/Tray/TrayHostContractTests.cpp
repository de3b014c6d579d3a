#include "PlumoraPlatformKit/Tray/DesktopTrayHost.h"
#include "PlumoraPlatformKit/Tray/SimTrayHost.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"

#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::ContractTest;
using testing::waitUntil;

class SimTray
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }

    SimTray() { m_host.setTrayHostPresent(false); }
    TrayHost& subject() { return m_host; }
    void startStatusNotifierWatcher() { m_host.setTrayHostPresent(true); }
    void stopStatusNotifierWatcher() { m_host.setTrayHostPresent(false); }
    void startXEmbedTray() { m_host.setTrayHostPresent(true); }

private:
    SimTrayHost m_host;
};

// A desktop with neither tray on a private bus and X server; the test plays the tray hosts.
class DesktopTray : public testing::OnPrivateXServer, public testing::OnPrivateBus
{
public:
    static constexpr const char* name = "Desktop";
    static std::optional<std::string> skipReason()
    {
        if (auto reason = OnPrivateXServer::skipReason())
            return reason;
        return OnPrivateBus::skipReason();
    }
    std::string problem() const
    {
        const std::string x = OnPrivateXServer::problem();
        return x.empty() ? OnPrivateBus::problem() : x;
    }

    DesktopTray() { client().setSystemTray(false); }
    ~DesktopTray() { client().setSystemTray(false); }

    TrayHost& subject()
    {
        if (!m_host)
            m_host = std::make_unique<DesktopTrayHost>(clientBus(), x11());
        return *m_host;
    }
    void startStatusNotifierWatcher()
    {
        serviceBus().registerService(QString::fromLatin1(DesktopTrayHost::watcherService));
    }
    void stopStatusNotifierWatcher()
    {
        serviceBus().unregisterService(QString::fromLatin1(DesktopTrayHost::watcherService));
    }
    void startXEmbedTray() { client().setSystemTray(true); }

private:
    std::unique_ptr<DesktopTrayHost> m_host;
};

template <typename Side> using TrayHostContract = ContractTest<Side>;
using TrayHostSides = ::testing::Types<SimTray, DesktopTray>;
TYPED_TEST_SUITE(TrayHostContract, TrayHostSides, testing::SideNames);

TYPED_TEST(TrayHostContract, ADesktopWithNeitherTrayHasNoTrayHost)
{
    TrayHost& host = this->side->subject();
    EXPECT_TRUE(waitUntil([&] { return host.trayHostPresent() == false; }));
}

TYPED_TEST(TrayHostContract, AStatusNotifierWatcherIsATrayHostWhileItRuns)
{
    TrayHost& host = this->side->subject();
    ASSERT_TRUE(waitUntil([&] { return host.trayHostPresent().has_value(); }));
    this->side->startStatusNotifierWatcher();
    EXPECT_TRUE(waitUntil([&] { return host.trayHostPresent() == true; }));
    this->side->stopStatusNotifierWatcher();
    EXPECT_TRUE(waitUntil([&] { return host.trayHostPresent() == false; }));
}

TYPED_TEST(TrayHostContract, AnXEmbedTrayThatStartsLaterIsATrayHost)
{
    TrayHost& host = this->side->subject();
    ASSERT_TRUE(waitUntil([&] { return host.trayHostPresent() == false; }));
    this->side->startXEmbedTray();
    EXPECT_TRUE(waitUntil([&] { return host.trayHostPresent() == true; }));
}

// What only the desktop has: a watcher already running when the program starts.
TEST(DesktopTrayHostOnABus, FindsAWatcherThatRanBeforeIt)
{
    if (auto reason = DesktopTray::skipReason())
        GTEST_SKIP() << *reason;
    DesktopTray desktop;
    ASSERT_EQ(desktop.problem(), "");
    desktop.startStatusNotifierWatcher();
    TrayHost& host = desktop.subject();
    EXPECT_FALSE(host.trayHostPresent().has_value()) << "the bus is asked, not waited for";
    EXPECT_TRUE(waitUntil([&] { return host.trayHostPresent() == true; }));
}

} // namespace
} // namespace plumora
