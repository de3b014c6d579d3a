#include "PlumoraPlatformKit/Input/DesktopModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Input/SimModifierKeyMonitor.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"

#include <QSignalSpy>
#include <QStringList>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::ContractTest;
using ::testing::ElementsAre;
using testing::waitUntil;

constexpr std::uint32_t contractAltLeftKeysym = 0xffe9;
constexpr std::uint32_t controlLeftKeysym = 0xffe3;
constexpr std::uint32_t letterAKeysym = 0x0061;

class SimModifierKeys
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }

    ModifierKeyMonitor& subject() { return m_monitor; }

    void press(ModifierKey key) { m_monitor.press(key); }
    void release(ModifierKey key) { m_monitor.release(key); }
    void typeLetter() { m_monitor.pressNonModifier(NonModifierInput::key); }
    void clickButton() { m_monitor.pressNonModifier(NonModifierInput::pointerButton); }

private:
    SimModifierKeyMonitor m_monitor;
};

// The test client presses keys through XTest, as the user's hands would.
class DesktopModifierKeys : public testing::OnPrivateXServer
{
public:
    static constexpr const char* name = "Desktop";

    DesktopModifierKeys()
    {
        if (OnPrivateXServer::problem().empty())
            m_monitor = std::make_unique<DesktopModifierKeyMonitor>(x11());
    }

    std::string problem() const
    {
        if (const std::string problem = OnPrivateXServer::problem(); !problem.empty())
            return problem;
        for (const std::uint32_t keysym : {contractAltLeftKeysym, controlLeftKeysym, letterAKeysym}) {
            if (const_cast<DesktopModifierKeys*>(this)->client().keycodeFor(keysym) == 0)
                return "the server's keymap lacks keysym " + std::to_string(keysym);
        }
        return {};
    }

    ModifierKeyMonitor& subject() { return *m_monitor; }

    void press(ModifierKey key) { client().fakeKey(keycode(key), true); }
    void release(ModifierKey key) { client().fakeKey(keycode(key), false); }
    void typeLetter()
    {
        const std::uint8_t letter = client().keycodeFor(letterAKeysym);
        client().fakeKey(letter, true);
        client().fakeKey(letter, false);
    }
    void clickButton()
    {
        client().fakeButton(1, true);
        client().fakeButton(1, false);
    }

private:
    std::uint8_t keycode(ModifierKey key)
    {
        return client().keycodeFor(key == ModifierKey::alt ? contractAltLeftKeysym : controlLeftKeysym);
    }

    std::unique_ptr<DesktopModifierKeyMonitor> m_monitor;
};

template <typename Side> class ModifierKeyMonitorContract : public ContractTest<Side>
{
protected:
    std::vector<ModifierKeys> signalled(const QSignalSpy& spy)
    {
        std::vector<ModifierKeys> values;
        for (const QList<QVariant>& arguments : spy)
            values.push_back(arguments.at(0).value<ModifierKeys>());
        return values;
    }
};

using ModifierKeyMonitorSides = ::testing::Types<SimModifierKeys, DesktopModifierKeys>;
TYPED_TEST_SUITE(ModifierKeyMonitorContract, ModifierKeyMonitorSides, testing::SideNames);

TYPED_TEST(ModifierKeyMonitorContract, SignalsEachChangeWithTheFullSet)
{
    const ModifierKeyMonitor& monitor = this->side->subject();
    QSignalSpy changed(&monitor, &ModifierKeyMonitor::modifiersChanged);
    EXPECT_EQ(monitor.currentModifiers(), ModifierKeys());

    this->side->press(ModifierKey::alt);
    this->side->press(ModifierKey::control);
    this->side->release(ModifierKey::alt);
    this->side->release(ModifierKey::control);

    ASSERT_TRUE(waitUntil([&] { return changed.count() == 4; })) << changed.count();
    EXPECT_THAT(this->signalled(changed),
                ElementsAre(ModifierKeys(ModifierKey::alt), ModifierKey::alt | ModifierKey::control,
                            ModifierKeys(ModifierKey::control), ModifierKeys()));
    EXPECT_EQ(monitor.currentModifiers(), ModifierKeys());
}

TYPED_TEST(ModifierKeyMonitorContract, OrdinaryKeysChangeNothing)
{
    QSignalSpy changed(&this->side->subject(), &ModifierKeyMonitor::modifiersChanged);
    this->side->typeLetter();
    // Alt afterwards shows that the letter's events were delivered and passed over.
    this->side->press(ModifierKey::alt);
    this->side->release(ModifierKey::alt);
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 2; }));
    EXPECT_THAT(this->signalled(changed), ElementsAre(ModifierKeys(ModifierKey::alt), ModifierKeys()));
}

// What a gesture sees: modifier changes and other presses, in the order they happened.
TYPED_TEST(ModifierKeyMonitorContract, ReportsOtherKeysAndButtonsInOrderWithModifierChanges)
{
    ModifierKeyMonitor& monitor = this->side->subject();
    QStringList seen;
    QObject::connect(&monitor, &ModifierKeyMonitor::modifiersChanged, [&](ModifierKeys modifiers) {
        seen << QStringLiteral("modifiers %1").arg(modifiers.toInt());
    });
    QObject::connect(&monitor, &ModifierKeyMonitor::nonModifierInputPressed, [&](NonModifierInput input) {
        seen << (input == NonModifierInput::key ? QStringLiteral("key") : QStringLiteral("button"));
    });

    this->side->press(ModifierKey::alt);
    this->side->typeLetter();
    this->side->clickButton();
    this->side->press(ModifierKey::control);
    this->side->release(ModifierKey::control);
    this->side->release(ModifierKey::alt);

    const QStringList expected = {
        QStringLiteral("modifiers %1").arg(ModifierKeys(ModifierKey::alt).toInt()),
        QStringLiteral("key"),
        QStringLiteral("button"),
        QStringLiteral("modifiers %1").arg((ModifierKey::alt | ModifierKey::control).toInt()),
        QStringLiteral("modifiers %1").arg(ModifierKeys(ModifierKey::alt).toInt()),
        QStringLiteral("modifiers 0"),
    };
    ASSERT_TRUE(waitUntil([&] { return seen.size() >= expected.size(); })) << seen.join(", ").toStdString();
    EXPECT_EQ(seen, expected) << "releases of the letter and the button are not presses";
}

// What only the desktop has: keys already down when the monitor starts.
using DesktopModifierKeyMonitorTest = ContractTest<DesktopModifierKeys>;

TEST_F(DesktopModifierKeyMonitorTest, KnowsAKeyHeldBeforeItStarted)
{
    side->press(ModifierKey::control);
    DesktopModifierKeyMonitor monitor(side->x11());
    EXPECT_EQ(monitor.currentModifiers(), ModifierKeys(ModifierKey::control));

    side->release(ModifierKey::control);
    EXPECT_TRUE(waitUntil([&] { return monitor.currentModifiers() == ModifierKeys(); }));
}

// The shell tells the report of a press on one of its own windows by this time.
TEST_F(DesktopModifierKeyMonitorTest, StampsAButtonWithTheTimeTheWindowUnderThePointerGets)
{
    const xcb_window_t window = side->client().createWindow(QRect(20, 20, 100, 100));
    side->client().watchButtonPresses(window);
    side->client().fakeMotion(QPoint(70, 70));
    std::vector<quint64> reported;
    QObject::connect(&side->subject(), &ModifierKeyMonitor::nonModifierInputPressed,
                     [&](NonModifierInput, quint64 timestamp) { reported.push_back(timestamp); });

    side->clickButton();
    ASSERT_TRUE(waitUntil([&] { return !reported.empty() && side->client().buttonPressCount(window) == 1; }));
    EXPECT_NE(reported.front(), 0u);
    EXPECT_EQ(reported.front(), side->client().lastButtonPressTime(window));
}

} // namespace
} // namespace plumora
