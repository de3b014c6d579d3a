#include "GestureTargetDoubles.h"

#include "PlumoraApp/Shell/GlobalHotkeys.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/Input/SimModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "TestSupport/TestNames.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>

namespace plumora {
namespace {

using std::chrono::milliseconds;

using testing::ChatCountingOverlayHost;
using testing::CountingVoiceSession;

// The gestures on the Sim keyboard and virtual time, leading to counting stand-ins.
struct HotkeyRig
{
    HotkeyRig()
    {
        voice.follow(hotkeys);
        hotkeys.installOptionDoubleTapChatHotkey();
        hotkeys.installRealtimeVoiceHotkey();
    }

    // Plays what the user's hands do, in words separated by spaces: "alt+" presses Alt and
    // "alt-" releases it (likewise ctrl, shift, super), "key" presses an ordinary key, "click" a
    // pointer button, and "150ms" lets that much time pass.
    void play(const QString& script)
    {
        for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("key")) {
                keys.pressNonModifier(NonModifierInput::key);
            } else if (step == QLatin1String("click")) {
                keys.pressNonModifier(NonModifierInput::pointerButton);
            } else if (step.endsWith(QLatin1String("ms"))) {
                clock.advance(milliseconds(step.chopped(2).toInt()));
            } else {
                const QString name = step.chopped(1);
                const ModifierKey key = name == QLatin1String("alt")     ? ModifierKey::alt
                                        : name == QLatin1String("ctrl")  ? ModifierKey::control
                                        : name == QLatin1String("shift") ? ModifierKey::shift
                                        : name == QLatin1String("super")
                                            ? ModifierKey::super
                                            : throw std::invalid_argument("bad step");
                if (step.endsWith(QLatin1Char('+')))
                    keys.press(key);
                else
                    keys.release(key);
            }
        }
    }

    VirtualClock clock;
    SimModifierKeyMonitor keys;
    std::unique_ptr<UserDefaults> userDefaults = UserDefaults::inMemory();
    SimPointerSource pointer;
    ChatCountingOverlayHost overlay;
    CountingVoiceSession voice;
    GlobalHotkeys hotkeys{{.modifierKeys = keys,
                           .clock = clock,
                           .userDefaults = *userDefaults,
                           .overlay = overlay,
                           .pointer = pointer}};
};

struct GestureCase
{
    const char* name;
    const char* script;
    int chatToggles;
    int voiceToggles;
    const char* storedChord = nullptr; // the voice chord's stored text; none stored by default
    int doubleClickIntervalMs = 400;
};

void PrintTo(const GestureCase& value, std::ostream* out)
{
    *out << value.name << ": " << value.script;
}

class GlobalHotkeyGestureTable : public ::testing::TestWithParam<GestureCase>
{
};

TEST_P(GlobalHotkeyGestureTable, TogglesExactlyAsOftenAsTheHandsSay)
{
    const GestureCase& row = GetParam();
    HotkeyRig rig;
    if (row.storedChord)
        rig.userDefaults->setString(QString::fromLatin1(realtimeVoiceHotkeyModifiersKey),
                                    QString::fromLatin1(row.storedChord));
    rig.pointer.setDoubleClickInterval(milliseconds(row.doubleClickIntervalMs));
    rig.play(QString::fromLatin1(row.script));
    EXPECT_EQ(rig.overlay.chatToggles, row.chatToggles) << "desktop chat toggles";
    EXPECT_EQ(rig.voice.toggles, row.voiceToggles) << "voice conversation toggles";
}

INSTANTIATE_TEST_SUITE_P(
    AltDoubleTap, GlobalHotkeyGestureTable,
    ::testing::Values(
        GestureCase{"two quick taps", "alt+ 60ms alt- 100ms alt+ 60ms alt-", 1, 0},
        GestureCase{"presses exactly the interval apart", "alt+ 150ms alt- 250ms alt+ alt-", 1, 0},
        GestureCase{"presses a moment more than the interval apart", "alt+ 150ms alt- 251ms alt+ alt-", 0, 0},
        GestureCase{"the interval follows the desktop setting", "alt+ alt- 300ms alt+ alt-", 0, 0, nullptr,
                    250},
        GestureCase{"a slow second tap starts a new pair", "alt+ alt- 900ms alt+ alt- 100ms alt+ alt-", 1, 0},
        GestureCase{"a third tap right after a pair starts a new pair",
                    "alt+ alt- 50ms alt+ alt- 50ms alt+ alt-", 1, 0},
        GestureCase{"four quick taps are two pairs", "alt+ alt- alt+ alt- alt+ alt- alt+ alt-", 2, 0},
        GestureCase{"holding the second tap long is still a tap", "alt+ alt- 100ms alt+ 2000ms alt-", 1, 0},
        GestureCase{"keys and clicks between the taps keep the pair", "alt+ alt- key click alt+ alt-", 1, 0},
        GestureCase{"Alt+Tab twice", "alt+ key alt- 100ms alt+ key alt-", 0, 0},
        GestureCase{"Alt and a click twice", "alt+ click alt- alt+ click alt-", 0, 0},
        GestureCase{"a tap then Alt+Tab", "alt+ alt- 100ms alt+ key alt-", 0, 0},
        GestureCase{"Alt+Tab drops the pending tap", "alt+ alt- alt+ key alt- alt+ alt-", 0, 0},
        GestureCase{"Alt pressed with Shift held is no tap but keeps a pending one",
                    "alt+ alt- shift+ alt+ alt- shift- alt+ alt-", 1, 0},
        GestureCase{"Alt pressed with Ctrl held is the voice chord, no tap, and keeps a pending tap",
                    "alt+ alt- ctrl+ alt+ alt- ctrl- alt+ alt-", 1, 1},
        GestureCase{"Alt pressed with Super held is no tap but keeps a pending one",
                    "alt+ alt- super+ alt+ alt- super- alt+ alt-", 1, 0},
        GestureCase{"Shift pressed and released while Alt is held", "alt+ alt- alt+ shift+ shift- alt-", 0,
                    0},
        GestureCase{"Shift let go while Alt stays held is no new press",
                    "shift+ alt+ shift- alt- 50ms alt+ alt-", 0, 0},
        GestureCase{"Ctrl+Alt twice is the voice chord, not a double tap",
                    "ctrl+ alt+ alt- ctrl- ctrl+ alt+ alt- ctrl-", 0, 2}),
    [](const auto& info) { return testing::lowerCamelCaseName(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    VoiceChord, GlobalHotkeyGestureTable,
    ::testing::Values(
        GestureCase{"Ctrl+Alt when nothing is stored", "ctrl+ alt+ 100ms alt- ctrl-", 0, 1},
        GestureCase{"keys released in either order", "alt+ ctrl+ ctrl- alt-", 0, 1},
        GestureCase{"each hold toggles once however long",
                    "ctrl+ alt+ 5000ms alt- ctrl- ctrl+ alt+ alt- ctrl-", 0, 2},
        GestureCase{"one key let go and pressed again within a hold", "ctrl+ alt+ alt- alt+ alt- ctrl-", 0,
                    1},
        GestureCase{"Ctrl+Alt+Right", "ctrl+ alt+ key alt- ctrl-", 0, 0},
        GestureCase{"Ctrl+Alt and a click", "ctrl+ alt+ click alt- ctrl-", 0, 0},
        GestureCase{"a key pressed after one chord key is released", "ctrl+ alt+ alt- key ctrl-", 0, 0},
        GestureCase{"Ctrl+C then Alt", "ctrl+ key alt+ alt- ctrl-", 0, 0},
        GestureCase{"a third modifier added and removed", "ctrl+ alt+ shift+ shift- alt- ctrl-", 0, 0},
        GestureCase{"the hold after a spoiled one counts again",
                    "ctrl+ alt+ key alt- ctrl- ctrl+ alt+ alt- ctrl-", 0, 1},
        GestureCase{"a key between holds spoils neither", "ctrl+ alt+ alt- ctrl- key ctrl+ alt+ alt- ctrl-",
                    0, 2},
        GestureCase{"half the chord", "ctrl+ ctrl- alt+ alt-", 0, 0},
        GestureCase{"stored Ctrl+Shift", "ctrl+ shift+ shift- ctrl-", 0, 1, "controlShift"},
        GestureCase{"stored Ctrl+Shift: Ctrl+Shift+C", "ctrl+ shift+ key shift- ctrl-", 0, 0, "controlShift"},
        GestureCase{"stored Ctrl+Shift: Ctrl+Shift+Alt", "ctrl+ shift+ alt+ alt- shift- ctrl-", 0, 0,
                    "controlShift"},
        GestureCase{"stored Ctrl+Shift: Ctrl+Alt", "ctrl+ alt+ alt- ctrl-", 0, 0, "controlShift"},
        GestureCase{"stored Alt+Super", "super+ alt+ alt- super-", 0, 1, "optionCommand"},
        GestureCase{"stored text that names no chord means Ctrl+Alt", "ctrl+ alt+ alt- ctrl-", 0, 1,
                    "ControlShift"}),
    [](const auto& info) { return testing::lowerCamelCaseName(info.param.name); });

TEST(GlobalHotkeys, TheDoubleTapTogglesAtTheSecondReleaseNotBefore)
{
    HotkeyRig rig;
    rig.play(QStringLiteral("alt+ alt- 100ms alt+"));
    EXPECT_EQ(rig.overlay.chatToggles, 0) << "the second tap could still turn out to be Alt+Tab";
    rig.play(QStringLiteral("alt-"));
    EXPECT_EQ(rig.overlay.chatToggles, 1);
}

TEST(GlobalHotkeys, TheChordTogglesAtItsReleaseNotOnCompletion)
{
    HotkeyRig rig;
    rig.play(QStringLiteral("ctrl+ alt+ 3000ms"));
    EXPECT_EQ(rig.voice.toggles, 0);
    EXPECT_TRUE(rig.hotkeys.realtimeVoiceChord().voiceHoldEngaged());
    rig.play(QStringLiteral("alt-"));
    EXPECT_EQ(rig.voice.toggles, 0) << "Ctrl is still held";
    rig.play(QStringLiteral("ctrl-"));
    EXPECT_EQ(rig.voice.toggles, 1);
}

TEST(GlobalHotkeys, AChordChosenInTheSettingsCountsFromTheNextHold)
{
    HotkeyRig rig;
    rig.play(QStringLiteral("ctrl+ alt+ alt- ctrl-"));
    rig.userDefaults->setString(QString::fromLatin1(realtimeVoiceHotkeyModifiersKey),
                                QStringLiteral("controlShift"));
    rig.play(QStringLiteral("ctrl+ alt+ alt- ctrl- ctrl+ shift+ shift- ctrl-"));
    EXPECT_EQ(rig.voice.toggles, 2);
}

TEST(GlobalHotkeys, AnUnknownStoredChordIsLeftAsItIs)
{
    HotkeyRig rig;
    const QString key = QString::fromLatin1(realtimeVoiceHotkeyModifiersKey);
    rig.userDefaults->setString(key, QStringLiteral("hyperMeta"));
    rig.play(QStringLiteral("ctrl+ alt+ alt- ctrl-"));
    EXPECT_EQ(rig.voice.toggles, 1);
    EXPECT_EQ(rig.userDefaults->string(key), QStringLiteral("hyperMeta"));
}

TEST(GlobalHotkeys, ListensOnlyWhileInstalled)
{
    VirtualClock clock;
    SimModifierKeyMonitor keys;
    const auto userDefaults = UserDefaults::inMemory();
    ChatCountingOverlayHost overlay;
    CountingVoiceSession voice;
    const SimPointerSource pointer;
    GlobalHotkeys hotkeys({.modifierKeys = keys,
                           .clock = clock,
                           .userDefaults = *userDefaults,
                           .overlay = overlay,
                           .pointer = pointer});
    voice.follow(hotkeys);
    const auto doubleTapAndChord = [&] {
        for (const ModifierKeys held :
             {ModifierKeys(ModifierKey::alt), ModifierKeys(), ModifierKeys(ModifierKey::alt), ModifierKeys(),
              ModifierKeys(ModifierKey::control), ModifierKey::control | ModifierKey::alt, ModifierKeys()})
            keys.setModifiers(held);
    };

    doubleTapAndChord();
    EXPECT_EQ(overlay.chatToggles + voice.toggles, 0) << "nothing installed yet";

    hotkeys.installOptionDoubleTapChatHotkey();
    hotkeys.installOptionDoubleTapChatHotkey(); // twice must not count each tap twice
    doubleTapAndChord();
    EXPECT_EQ(overlay.chatToggles, 1);
    EXPECT_EQ(voice.toggles, 0) << "the voice chord is not installed";

    hotkeys.installRealtimeVoiceHotkey();
    doubleTapAndChord();
    EXPECT_EQ(overlay.chatToggles, 2);
    EXPECT_EQ(voice.toggles, 1);

    hotkeys.removeHotkeyMonitors();
    doubleTapAndChord();
    EXPECT_EQ(overlay.chatToggles, 2);
    EXPECT_EQ(voice.toggles, 1);
}

TEST(GlobalHotkeys, GesturesWithNowhereToGoDoNothing)
{
    VirtualClock clock;
    SimModifierKeyMonitor keys;
    const auto userDefaults = UserDefaults::inMemory();
    // No overlay has joined the relay: the double tap leads nowhere.
    OverlayHostRelay nowhere;
    const SimPointerSource pointer;
    GlobalHotkeys hotkeys({.modifierKeys = keys,
                           .clock = clock,
                           .userDefaults = *userDefaults,
                           .overlay = nowhere,
                           .pointer = pointer});
    hotkeys.installOptionDoubleTapChatHotkey();
    hotkeys.installRealtimeVoiceHotkey();
    for (const ModifierKeys held :
         {ModifierKeys(ModifierKey::alt), ModifierKeys(), ModifierKeys(ModifierKey::alt), ModifierKeys(),
          ModifierKey::control | ModifierKey::alt, ModifierKeys()})
        keys.setModifiers(held);
    EXPECT_FALSE(hotkeys.optionDoubleTap().optionHotkeyLastPressAt()) << "the pair was completed";
}

} // namespace
} // namespace plumora
