#pragma once

#include "PlumoraPlatformKit/X11/X11Connection.h"

#include "TestSupport/PrivateDBusDaemon.h"
#include "TestSupport/TestXClient.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace plumora::testing {

// A capability's contract: one list of cases, written as typed tests over a "side", that its
// Sim and its Desktop implementation must both pass, so the Sim cannot drift from the desktop.
// A side owns the object under test and scripts what happens around it: the Sim side through
// its setters, the Desktop side by playing the desktop (windows, panels and keys on a private
// X server; a stand-in service on a private bus). Each side provides:
//
//     static std::optional<std::string> skipReason(); // a server this machine lacks
//     std::string problem() const;                     // empty once the side is ready
//     Interface& subject();
//     ... the scripting steps the cases use
//
// Effects on the Desktop side arrive through the event loop, so the cases wait for them with
// waitUntil, which returns at once on the Sim side.
template <typename Side> class ContractTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto reason = Side::skipReason())
            GTEST_SKIP() << *reason;
        side = std::make_unique<Side>();
        ASSERT_EQ(side->problem(), "");
    }
    void TearDown() override { side.reset(); }

    std::unique_ptr<Side> side;
};

// What every Desktop side on the private X server shares: the tests' own client, which plays
// window manager, panel and user (Xvfb runs no window manager), and the kit's connection.
class OnPrivateXServer
{
public:
    OnPrivateXServer();

    static std::optional<std::string> skipReason();
    std::string problem() const;

    TestXClient& client() { return *m_client; }
    const std::shared_ptr<X11Connection>& x11() const { return m_x11; }

private:
    std::unique_ptr<TestXClient> m_client;
    std::shared_ptr<X11Connection> m_x11;
};

// What every Desktop side on a private bus shares: a dbus-daemon of its own, one connection for
// the stand-in service and one for the object under test.
class OnPrivateBus
{
public:
    OnPrivateBus();
    ~OnPrivateBus();

    static std::optional<std::string> skipReason();
    std::string problem() const;

    QDBusConnection& serviceBus() { return *m_serviceBus; }
    QDBusConnection& clientBus() { return *m_clientBus; }
    // For stand-ins that need connections of their own.
    QString address() const { return m_daemon.address(); }

private:
    PrivateDBusDaemon m_daemon;
    QString m_startError;
    QString m_serviceName;
    QString m_clientName;
    std::unique_ptr<QDBusConnection> m_serviceBus;
    std::unique_ptr<QDBusConnection> m_clientBus;
};

// Readable names for the two sides in test names.
struct SideNames
{
    template <typename Side> static std::string GetName(int) { return Side::name; }
};

} // namespace plumora::testing
