#include "PlumoraApp/DesignSystem/GlassSurfaces.h"
#include "PlumoraApp/DesignSystem/PlumoraAccessibility.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>

#include <gtest/gtest.h>

#include <memory>

namespace plumora {
namespace {

// Views read the desktop's settings through the singleton, without the caller passing them.
class FollowedAccessibility : public ::testing::Test
{
protected:
    void TearDown() override { PlumoraAccessibility::follow(nullptr); }

    SimAccessibilitySettings settings;
};

// Without a behind-window blur the route panel is opaque whatever the desktop asks: any
// translucency would show the windows behind sharp through the page's text.
TEST_F(FollowedAccessibility, RoutePanelIsOpaqueWithAndWithoutReducedTransparency)
{
    PlumoraAccessibility::follow(&settings);
    testing::QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.DesignSystem", "PlumoraRoutePanelBackground", {}, {120, 80}));
    // The panel alone, on nothing: the window's own grab is drawn over its opaque clear colour.
    auto alphaInside = [&] {
        const QSharedPointer<QQuickItemGrabResult> grab =
            qobject_cast<QQuickItem*>(view.rootObject())->grabToImage();
        if (!grab || !view.waitFor([&] { return !grab->image().isNull(); }))
            return -1;
        return grab->image().pixelColor(60, 40).alpha();
    };
    EXPECT_EQ(alphaInside(), 255);

    settings.setReduceTransparency(true);
    EXPECT_EQ(alphaInside(), 255);
}

TEST_F(FollowedAccessibility, SettingsHandedOverAfterTheViewsExistStillReachThem)
{
    settings.setReduceMotion(true);
    testing::QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.DesignSystem", "PlumoraMenuSectionReveal", {}, {120, 80}));
    EXPECT_FALSE(view.property({}, "reduceMotion").toBool());

    PlumoraAccessibility::follow(&settings);
    auto* singleton = view.engine().singletonInstance<PlumoraAccessibility*>(
        qmlTypeId("Plumora.DesignSystem", 1, 0, "PlumoraAccessibility"));
    ASSERT_NE(singleton, nullptr);
    EXPECT_TRUE(singleton->reduceMotion());
    EXPECT_TRUE(view.property({}, "reduceMotion").toBool()) << view.warnings().join('\n').toStdString();
}

TEST_F(FollowedAccessibility, DestroyedSettingsReadAsOff)
{
    auto transient = std::make_unique<SimAccessibilitySettings>();
    transient->setReduceMotion(true);
    transient->setReduceTransparency(true);
    PlumoraAccessibility preferences;
    PlumoraAccessibility::follow(transient.get());
    ASSERT_TRUE(preferences.reduceMotion());

    transient.reset();
    EXPECT_FALSE(preferences.reduceMotion());
    EXPECT_FALSE(preferences.reduceTransparency());
}

} // namespace
} // namespace plumora
