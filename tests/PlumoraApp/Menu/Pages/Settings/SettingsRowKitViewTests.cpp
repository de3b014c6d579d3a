#include "PlumoraApp/DesignSystem/GlassTheme.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsActionLooks.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsRowKit.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The settings row kit, each control loaded on its own with a theme.
class SettingsRowKitView : public ::testing::Test
{
protected:
    ::testing::AssertionResult load(const QString& type, QVariantMap properties, QSize size = {360, 60})
    {
        properties.insert(QStringLiteral("theme"), QVariant::fromValue(&theme));
        auto loaded =
            view.loadFromModule(QStringLiteral("Plumora.Menu.Pages.Settings"), type, properties, size);
        if (loaded && !view.warnings().isEmpty())
            return ::testing::AssertionFailure() << view.warnings().join('\n').toStdString();
        return loaded;
    }
    void clickAt(QQuickItem* item, QPointF local) { view.clickItem(*item, local); }
    void clickCentre(QQuickItem* item) { view.clickItem(*item); }

    GlassTheme theme;
    QmlViewHelper view;
};

TEST_F(SettingsRowKitView, AToggleRowAsksForTheOppositeValueOnlyWhileEnabled)
{
    for (const bool enabled : {true, false}) {
        ASSERT_TRUE(load("SettingsToggleRow", {{"icon", "menubar.dock.rectangle"},
                                               {"label", "Lock to Nook"},
                                               {"isOn", false},
                                               {"isEnabled", enabled}}));
        QSignalSpy toggled(view.rootObject(), SIGNAL(toggled(bool)));
        QQuickItem* toggle = view.findItem("settingsToggleSwitch");
        clickCentre(toggle);
        EXPECT_EQ(toggled.count(), enabled ? 1 : 0);
        if (enabled) {
            EXPECT_TRUE(toggled.at(0).at(0).toBool());
        }
        // The switch shows the owner's value, not its own.
        EXPECT_FALSE(toggle->property("checked").toBool());
        EXPECT_DOUBLE_EQ(view.rootItem()->opacity(), enabled ? 1.0 : 0.56);
        EXPECT_FALSE(view.findItem("settingsRowSubtitle")->isVisible()) << "no subtitle was given";
    }
}

TEST_F(SettingsRowKitView, ASliderPressWritesTheValueUnderThePointerAndTheBadgeRidesTheFill)
{
    ASSERT_TRUE(load("SettingsInlineSliderRow", {{"icon", "arrow.up.left.and.arrow.down.right"},
                                                 {"label", "Companion Scale"},
                                                 {"subtitle", "Resize your desktop companion"},
                                                 {"value", 3.15},
                                                 {"lower", 1.5},
                                                 {"upper", 4.8},
                                                 {"displayValue", "210%"}}));
    QQuickItem* strip = view.findItem("settingsSliderStrip");
    QSignalSpy moved(view.rootObject(), SIGNAL(moved(double)));
    clickAt(strip, QPointF(strip->width() * 0.25, strip->height() / 2));
    ASSERT_GE(moved.count(), 1);
    EXPECT_NEAR(moved.last().at(0).toDouble(), 1.5 + 0.25 * 3.3, 0.02);

    const SettingsSliderGeometry geometry =
        SettingsRowKit::sliderGeometry(3.15, 1.5, 4.8, strip->width(), "210%");
    EXPECT_DOUBLE_EQ(view.findItem("settingsSliderFill")->width(), geometry.fillWidth);
    EXPECT_DOUBLE_EQ(view.findItem("settingsSliderBadge")->x(), geometry.badgeX);
    EXPECT_EQ(view.property("settingsSliderBadgeText", "text"), QVariant("210%"));
}

TEST_F(SettingsRowKitView, AnIconButtonShowsItsPulseOnlyWhenAskedAndIgnoresClicksWhileDisabled)
{
    for (const bool enabled : {true, false}) {
        SettingsButtonLook look = SettingsActionLooks::signOutIcon(false, false);
        look.isEnabled = enabled;
        ASSERT_TRUE(load("SettingsIconCapsuleButton",
                         {{"look", QVariant::fromValue(look)}, {"help", "Sign out"}, {"pulseSeed", 3}},
                         {60, 60}));
        EXPECT_FALSE(view.findItem("iconButtonPulse")->isVisible());
        QSignalSpy clicked(view.rootObject(), SIGNAL(clicked()));
        clickCentre(view.rootItem());
        EXPECT_EQ(clicked.count(), enabled ? 1 : 0);
        EXPECT_DOUBLE_EQ(view.rootItem()->opacity(), enabled ? 1.0 : 0.56);
    }
}

TEST_F(SettingsRowKitView, APermissionRowOffersItsActionOrShowsTheCheckMark)
{
    ASSERT_TRUE(load(
        "SettingsPermissionStatusRow",
        {{"symbol", "mic"}, {"title", "Microphone"}, {"subtitle", "Voice capture"}, {"actionTitle", "Fix"}}));
    EXPECT_FALSE(view.findItem("permissionGrantedOrb")->isVisible());
    QSignalSpy fix(view.rootObject(), SIGNAL(fixRequested()));
    clickCentre(view.findItem("permissionActionPill"));
    EXPECT_EQ(fix.count(), 1);

    ASSERT_TRUE(load(
        "SettingsPermissionStatusRow",
        {{"symbol", "mic"}, {"title", "Microphone"}, {"subtitle", "Voice capture"}, {"actionTitle", ""}}));
    EXPECT_TRUE(view.findItem("permissionGrantedOrb")->isVisible());
    EXPECT_FALSE(view.findItem("permissionActionPill")->isVisible());
}

TEST_F(SettingsRowKitView, ADisabledCapsuleButtonIsDimmedAndInert)
{
    ASSERT_TRUE(
        load("SettingsCapsuleActionButton",
             {{"title", "Remove"}, {"symbol", "xmark"}, {"isDestructive", true}, {"isEnabled", false}},
             {120, 40}));
    QSignalSpy clicked(view.rootObject(), SIGNAL(clicked()));
    clickCentre(view.rootItem());
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_DOUBLE_EQ(view.rootItem()->opacity(), 0.56);
}

} // namespace
} // namespace plumora::testing
