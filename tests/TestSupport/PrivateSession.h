#pragma once

#include "TestSupport/TemporaryHome.h"

#include <QDir>
#include <QTemporaryDir>

namespace plumora::testing {

// The desktop session a test program runs in: a temporary home and runtime folder of its own,
// and no address of the machine's session (message buses, accessibility bus, sound server,
// display, desktop name), so no test reaches the user's services or files and every run starts
// from the same empty state. The test main makes one before Qt starts, since Qt and the
// libraries below it read these once. Tests that need a bus or a sound server start a private
// one (PrivateDBusDaemon, PrivatePulseServer) and point the environment at it.
class PrivateSession
{
public:
    PrivateSession();
    PrivateSession(const PrivateSession&) = delete;
    PrivateSession& operator=(const PrivateSession&) = delete;

    QString home() const { return m_home.path(); }
    QString runtimeFolder() const { return m_runtime.path(); }

private:
    TemporaryHome m_home;
    // Created 0700, as a runtime folder must be.
    QTemporaryDir m_runtime{QDir::tempPath() + QStringLiteral("/plumora-test-runtime-XXXXXX")};
};

} // namespace plumora::testing
