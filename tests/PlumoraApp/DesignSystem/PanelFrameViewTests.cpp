#include "PlumoraApp/DesignSystem/GlassSurfaces.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace plumora {
namespace {

// The tray panel's frame is the route panel background with the brand glyph in its corner.
TEST(TrayPanelFrameView, DrawsTheRoutePanelWithTheBrandGlyph)
{
    testing::QmlViewHelper view;
    ASSERT_TRUE(view.load(QUrl("qrc:/qt/qml/Plumora/Shell/MenuPanelRoot.qml"), {}, {240, 160}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    auto* glyph = view.findItem<QQuickItem>("menuPanelBrandGlyph");
    ASSERT_NE(glyph, nullptr);
    ASSERT_TRUE(view.waitFor([&] { return glyph->property("status").toInt() == 1; }));
    EXPECT_EQ(view.property("menuPanelSurface", "color").value<QColor>().name(QColor::HexArgb),
              GlassSurfaces::routePanelFill(false).name(QColor::HexArgb));
    EXPECT_EQ(view.property("menuPanelSurface", "radius").toDouble(), GlassSurfaces::routePanelRadius);
}

} // namespace
} // namespace plumora
