#include "PlumoraApp/DesignSystem/GlassTheme.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::testing {
namespace {

// The small rows many pages share, loaded on their own with a theme and the surface's state.
class MenuRowView : public ::testing::Test
{
protected:
    ::testing::AssertionResult load(const QString& type, QVariantMap properties, QSize size)
    {
        properties.insert(QStringLiteral("theme"), QVariant::fromValue(&theme));
        return view.loadFromModule(QStringLiteral("Plumora.Menu"), type, properties, size);
    }

    QPoint centreOf(const QString& objectName)
    {
        QQuickItem* item = objectName.isEmpty() ? view.rootItem() : view.findItem(objectName);
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    GlassTheme theme;
    MenuSurfaceState surfaceState;
    QmlViewHelper view;
};

TEST_F(MenuRowView, ToggleRowAsksForTheOppositeValueAndLiftsWhileHovered)
{
    ASSERT_TRUE(load("PlumoraMenuSettingToggleRow",
                     {{"title", "Sounds"},
                      {"subtitle", "Play the companion's sounds"},
                      {"isOn", true},
                      {"surfaceState", QVariant::fromValue(&surfaceState)}},
                     {300, 60}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    QSignalSpy toggled(view.rootObject(), SIGNAL(toggled(bool)));
    QTest::mouseClick(view.window(), Qt::LeftButton, {}, centreOf("settingTogglePill"));
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_FALSE(toggled.at(0).at(0).toBool());

    QTest::mouseMove(view.window(), QPoint(40, 30));
    ASSERT_TRUE(view.waitFor([&] { return surfaceState.property("hoveredControlID") == "toggle-Sounds"; }));
    ASSERT_TRUE(
        view.waitFor([&] { return std::abs(view.property({}, "scale").toDouble() - 1.014) < 0.001; }));
}

TEST_F(MenuRowView, ToggleRowStaysStillUnderReducedMotion)
{
    ASSERT_TRUE(load("PlumoraMenuSettingToggleRow",
                     {{"title", "Sounds"},
                      {"isOn", false},
                      {"reduceMotion", true},
                      {"surfaceState", QVariant::fromValue(&surfaceState)}},
                     {300, 60}));
    surfaceState.enterControlHover("toggle-Sounds");
    QTest::qWait(300);
    EXPECT_EQ(view.property({}, "scale").toDouble(), 1.0);
}

TEST_F(MenuRowView, ComposerButtonActsOnlyWhileEnabled)
{
    const struct
    {
        bool enabled;
        int presses;
        double opacity;
    } cases[] = {{true, 1, 1.0}, {false, 0, 0.58}};
    for (const auto& row : cases) {
        QmlViewHelper local;
        ASSERT_TRUE(local.loadFromModule("Plumora.Menu", "PlumoraMenuChatComposerIconButton",
                                         {{"symbol", "sparkles"},
                                          {"accent", QColor("#3478f6")},
                                          {"isEnabled", row.enabled},
                                          {"theme", QVariant::fromValue(&theme)},
                                          {"surfaceState", QVariant::fromValue(&surfaceState)},
                                          {"accessibleName", "Send"}},
                                         {40, 40}));
        QSignalSpy activated(local.rootObject(), SIGNAL(activated()));
        QTest::mouseClick(local.window(), Qt::LeftButton, {}, QPoint(16, 16));
        EXPECT_EQ(activated.count(), row.presses) << "enabled " << row.enabled;
        // The keyboard's press: Tab reaches only the enabled button, whose name is its own.
        local.window()->contentItem()->forceActiveFocus();
        QTest::keyClick(local.window(), Qt::Key_Tab);
        QTest::keyClick(local.window(), Qt::Key_Space);
        EXPECT_EQ(activated.count(), 2 * row.presses) << "enabled " << row.enabled;
        if (QQuickItem* focused = local.window()->activeFocusItem(); row.enabled && focused) {
            EXPECT_EQ(QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name),
                      QStringLiteral("Send"));
        }
        EXPECT_DOUBLE_EQ(local.property({}, "opacity").toDouble(), row.opacity);
    }
}

TEST_F(MenuRowView, ComingSoonIsOneElementNamedAfterItsTitle)
{
    ASSERT_TRUE(load("PlumoraMenuComingSoonState",
                     {{"title", "Quests"}, {"detail", "Daily quests arrive soon."}, {"symbol", "sparkles"}},
                     {300, 200}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.rootItem());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Quests, coming soon");
    EXPECT_GE(view.rootItem()->implicitHeight(), 168);
}

} // namespace
} // namespace plumora::testing
