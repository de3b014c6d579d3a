#include "PlumoraApp/Shell/MenuPanelPosition.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/TemporaryHome.h"
#include "TestSupport/TestNames.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace plumora {
namespace {

TEST(MenuPanelPosition, RoundTripsThroughTheUserDefaultsFile)
{
    testing::TemporaryHome home;
    VirtualClock clock;
    const QString file = QDir(home.path()).filePath(QStringLiteral("defaults.json"));
    {
        auto defaults = UserDefaults::openFile(file, clock);
        MenuPanelPosition position(*defaults);
        EXPECT_EQ(position.customTopLeft(), std::nullopt);
        position.set({-1212.5, 40}, true);
    }
    auto reopened = UserDefaults::openFile(file, clock);
    EXPECT_EQ(reopened->real(MenuPanelPosition::xKey), -1212.5);
    EXPECT_EQ(reopened->real(MenuPanelPosition::yKey), 40.0);
    EXPECT_EQ(MenuPanelPosition(*reopened).customTopLeft(), QPointF(-1212.5, 40));
}

TEST(MenuPanelPosition, KeepsADragInMemoryUntilPersisted)
{
    auto defaults = UserDefaults::inMemory();
    MenuPanelPosition position(*defaults);
    position.set({300, 100}, false);
    EXPECT_EQ(position.customTopLeft(), QPointF(300, 100));
    EXPECT_FALSE(defaults->contains(MenuPanelPosition::xKey));
    position.persist();
    EXPECT_EQ(MenuPanelPosition::loadPersisted(*defaults), QPointF(300, 100));

    position.forget();
    EXPECT_EQ(position.customTopLeft(), std::nullopt);
    EXPECT_FALSE(defaults->contains(MenuPanelPosition::xKey));
    EXPECT_FALSE(defaults->contains(MenuPanelPosition::yKey));
}

struct StoredCase
{
    const char* name;
    std::function<void(UserDefaults&)> store;
};

void PrintTo(const StoredCase& value, std::ostream* out)
{
    *out << value.name;
}

class UnusableStoredPosition : public ::testing::TestWithParam<StoredCase>
{
};

TEST_P(UnusableStoredPosition, GivesTheDefaultPlaceAndLeavesTheValuesAlone)
{
    auto defaults = UserDefaults::inMemory();
    GetParam().store(*defaults);
    const QStringList before = defaults->keys();
    EXPECT_EQ(MenuPanelPosition(*defaults).customTopLeft(), std::nullopt);
    EXPECT_EQ(defaults->keys(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableStoredPosition,
    ::testing::Values(
        StoredCase{"only the x key", [](UserDefaults& d) { d.setReal(MenuPanelPosition::xKey, 10); }},
        StoredCase{"only the y key", [](UserDefaults& d) { d.setReal(MenuPanelPosition::yKey, 10); }},
        StoredCase{"x is text",
                   [](UserDefaults& d) {
                       d.setString(MenuPanelPosition::xKey, QStringLiteral("left"));
                       d.setReal(MenuPanelPosition::yKey, 10);
                   }},
        StoredCase{"y is an object",
                   [](UserDefaults& d) {
                       d.setReal(MenuPanelPosition::xKey, 10);
                       d.setJson(MenuPanelPosition::yKey, Json{{"y", 10}});
                   }}),
    [](const auto& info) { return testing::lowerCamelCaseName(info.param.name); });

TEST(MenuPanelPosition, ReadsWholeNumbersWrittenByHand)
{
    auto defaults = UserDefaults::inMemory();
    defaults->setInteger(MenuPanelPosition::xKey, 300);
    defaults->setInteger(MenuPanelPosition::yKey, -20);
    EXPECT_EQ(MenuPanelPosition(*defaults).customTopLeft(), QPointF(300, -20));
}

} // namespace
} // namespace plumora
