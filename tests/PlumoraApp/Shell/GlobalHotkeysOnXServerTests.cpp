// The global gestures on a real (virtual) X server: the desktop modifier monitor reads XInput 2
// raw events while the test's own client types through XTest, as the user's hands would.
// Skipped where Xvfb is not installed.

#include "GestureTargetDoubles.h"

#include "PlumoraApp/Shell/GlobalHotkeys.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/Input/DesktopModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TestNames.h"
#include "TestSupport/TestXClient.h"
#include "TestSupport/XvfbServer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace plumora {
namespace {

using testing::waitUntil;

using testing::ChatCountingOverlayHost;
using testing::CountingVoiceSession;

struct XGestureCase
{
    const char* name;
    // Key names separated by spaces, "+" pressing and "-" releasing; "click" is a button 1 click.
    const char* script;
    int chatToggles;
    int voiceToggles;
    const char* storedChord = nullptr; // the voice chord's stored text; Ctrl + Alt by default
};

void PrintTo(const XGestureCase& value, std::ostream* out)
{
    *out << value.name << ": " << value.script;
}

// One server for the whole suite: starting Xvfb takes a moment.
class GlobalHotkeysOnXServer : public ::testing::TestWithParam<XGestureCase>
{
protected:
    static void SetUpTestSuite()
    {
        if (!testing::XvfbServer::isInstalled())
            return;
        server = new testing::XvfbServer;
        QString error;
        if (!server->start(&error)) {
            startError = error.toStdString();
            delete server;
            server = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        if (!testing::XvfbServer::isInstalled())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_NE(server, nullptr) << startError;
        client = std::make_unique<testing::TestXClient>(server->displayName());
        ASSERT_TRUE(client->isValid());
        x11 = X11Connection::open(server->displayName());
        ASSERT_TRUE(x11->isValid());
        for (const auto& [name, keysym] : keysyms) {
            keycodes[name] = client->keycodeFor(keysym);
            ASSERT_NE(keycodes[name], 0) << "the server's keymap lacks " << name;
        }
        monitor = std::make_unique<DesktopModifierKeyMonitor>(x11);
        hotkeys = std::make_unique<GlobalHotkeys>(GlobalHotkeys::Parts{.modifierKeys = *monitor,
                                                                       .clock = clock,
                                                                       .userDefaults = *userDefaults,
                                                                       .overlay = overlay,
                                                                       .pointer = pointer});
        voice.follow(*hotkeys);
        hotkeys->installOptionDoubleTapChatHotkey();
        hotkeys->installRealtimeVoiceHotkey();
    }

    void play(const std::string& script)
    {
        std::istringstream steps(script);
        std::string step;
        while (steps >> step) {
            if (step == "click") {
                client->fakeButton(1, true);
                client->fakeButton(1, false);
                continue;
            }
            const std::string name = step.substr(0, step.size() - 1);
            ASSERT_TRUE(keycodes.count(name)) << "unknown key " << name;
            client->fakeKey(keycodes[name], step.back() == '+');
        }
    }

    static inline testing::XvfbServer* server = nullptr;
    static inline std::string startError;

    // Time stands still, so every pair of taps is quick enough: the timing is the unit tests'.
    VirtualClock clock;
    std::unique_ptr<UserDefaults> userDefaults = UserDefaults::inMemory();
    std::unique_ptr<testing::TestXClient> client;
    std::shared_ptr<X11Connection> x11;
    std::unique_ptr<DesktopModifierKeyMonitor> monitor;
    ChatCountingOverlayHost overlay;
    const SimPointerSource pointer;
    CountingVoiceSession voice;
    std::unique_ptr<GlobalHotkeys> hotkeys;
    const std::map<std::string, std::uint32_t> keysyms = {{"alt", 0xffe9},   {"ctrl", 0xffe3},
                                                          {"shift", 0xffe1}, {"tab", 0xff09},
                                                          {"right", 0xff53}, {"c", 0x0063}};
    std::map<std::string, std::uint8_t> keycodes;
};

TEST_P(GlobalHotkeysOnXServer, TogglesExactlyAsOftenAsTheHandsSay)
{
    const XGestureCase& row = GetParam();
    if (row.storedChord)
        userDefaults->setString(QString::fromLatin1(realtimeVoiceHotkeyModifiersKey),
                                QString::fromLatin1(row.storedChord));
    play(row.script);
    // A clean chord afterwards: once it has toggled, every earlier event has been handled.
    play(row.storedChord ? "ctrl+ shift+ shift- ctrl-" : "ctrl+ alt+ alt- ctrl-");
    ASSERT_TRUE(waitUntil([&] { return voice.toggles >= row.voiceToggles + 1; })) << voice.toggles;
    EXPECT_EQ(overlay.chatToggles, row.chatToggles) << "desktop chat toggles";
    EXPECT_EQ(voice.toggles, row.voiceToggles + 1)
        << "voice conversation toggles, the closing chord included";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalHotkeysOnXServer,
    ::testing::Values(XGestureCase{"Alt tapped twice", "alt+ alt- alt+ alt-", 1, 0},
                      XGestureCase{"Alt+Tab twice", "alt+ tab+ tab- alt- alt+ tab+ tab- alt-", 0, 0},
                      XGestureCase{"Alt and a click twice", "alt+ click alt- alt+ click alt-", 0, 0},
                      XGestureCase{"a tap then Alt+Shift", "alt+ alt- alt+ shift+ shift- alt-", 0, 0},
                      XGestureCase{"Ctrl+Alt+Right", "ctrl+ alt+ right+ right- alt- ctrl-", 0, 0},
                      XGestureCase{"Ctrl+Alt and a click", "ctrl+ alt+ click alt- ctrl-", 0, 0},
                      XGestureCase{"Ctrl+Shift+C with Ctrl+Shift chosen", "ctrl+ shift+ c+ c- shift- ctrl-",
                                   0, 0, "controlShift"},
                      XGestureCase{"Ctrl+Alt", "ctrl+ alt+ alt- ctrl-", 0, 1}),
    [](const auto& info) { return testing::lowerCamelCaseName(info.param.name); });

} // namespace
} // namespace plumora
