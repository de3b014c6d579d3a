#include "PlumoraApp/DesignSystem/GlassSurfaces.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace plumora {
namespace {

// The tray panel's frame is the route panel background; the menu surface joins it once the
// model is handed in.
TEST(TrayPanelFrameView, DrawsTheRoutePanel)
{
    testing::QmlViewHelper view;
    ASSERT_TRUE(view.load(QUrl("qrc:/qt/qml/Plumora/Shell/MenuPanelRoot.qml"), {}, {240, 160}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_EQ(view.property("menuSurfaceLoader", "item").value<QObject*>(), nullptr);
    EXPECT_TRUE(view.property("menuSurfaceLoader", "source").toUrl().isEmpty());
    EXPECT_EQ(view.property("menuPanelSurface", "color").value<QColor>().name(QColor::HexArgb),
              GlassSurfaces::routePanelFill().name(QColor::HexArgb));
    EXPECT_EQ(view.property("menuPanelSurface", "radius").toDouble(), GlassSurfaces::routePanelRadius);
}

} // namespace
} // namespace plumora
