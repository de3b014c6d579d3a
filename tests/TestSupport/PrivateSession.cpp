#include "TestSupport/PrivateSession.h"

namespace plumora::testing {

PrivateSession::PrivateSession()
{
    const QByteArray runtime = m_runtime.path().toLocal8Bit();
    qputenv("XDG_RUNTIME_DIR", runtime);
    // Addresses where nothing listens. Set rather than removed: without an address, libdbus
    // looks for a bus through the X display and may launch one, and libpulse reads the X
    // display's properties and may spawn a server.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime + "/no-session-bus");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + runtime + "/no-system-bus");
    qputenv("PULSE_SERVER", "unix:" + runtime + "/no-sound-server");
    // Qt's accessibility bridge connects to this address when it is set; without it, it asks the
    // (now unreachable) session bus, and so stays off.
    qunsetenv("AT_SPI_BUS_ADDRESS");
    // The test main sets DISPLAY again for a program that runs Qt on its private X server.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"})
        qunsetenv(name);
    // The desktop's name picks Qt's platform theme and QtKeychain's backend (KWallet or the
    // Secret Service), each of which would talk to that desktop's services.
    for (const char* name :
         {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "XDG_SESSION_TYPE"})
        qunsetenv(name);
}

} // namespace plumora::testing
