#include "TestSupport/Fixtures.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QQuickItem>

#include <chrono>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::fixtureUrl;
using namespace std::chrono_literals;

class ToolTipView : public ::testing::Test
{
protected:
    void load(const QVariantMap& properties)
    {
        ASSERT_TRUE(view.load(fixtureUrl("qml/DesignSystem/ToolTipFixture.qml"), properties, {300, 200}));
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }
    bool opened() const { return view.property("tip", "opened").toBool(); }
    QRectF bubble() const
    {
        const QQuickItem* item = view.findItem("toolTip");
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }

    testing::QmlViewHelper view;
};

TEST_F(ToolTipView, ShowsAfterItsDelayAndGoesAtOnce)
{
    load({{"delay", 150}});
    view.rootObject()->setProperty("asked", true);
    EXPECT_FALSE(opened()) << "shown before its delay";
    ASSERT_TRUE(view.waitFor([&] { return opened(); }));
    view.rootObject()->setProperty("asked", false);
    EXPECT_FALSE(opened());

    // Asked for and let go within the delay: it never shows.
    view.rootObject()->setProperty("asked", true);
    view.rootObject()->setProperty("asked", false);
    EXPECT_FALSE(view.waitFor([&] { return opened(); }, 400ms));
}

// The item sits at the window's top in a frame that clips it: the help goes under it, drawn over
// the rest of the window in the palette's tooltip colours.
TEST_F(ToolTipView, DrawsUnderAnItemAtTheTopUnclippedInThePalettesColours)
{
    load({});
    view.rootObject()->setProperty("asked", true);
    ASSERT_TRUE(opened());
    view.settle();
    const QRectF shown = bubble();
    EXPECT_DOUBLE_EQ(shown.top(), 18 + 3);
    EXPECT_NEAR(shown.center().x(), 130, 0.5) << "centred over the item, on a whole pixel";
    const QPalette palette = QGuiApplication::palette();
    const QImage image = view.grab();
    const QPoint inside = (shown.topLeft() + QPointF(2, shown.height() / 2)).toPoint();
    EXPECT_EQ(testing::QmlViewHelper::pixelAt(image, inside), palette.color(QPalette::ToolTipBase));
    EXPECT_EQ(testing::QmlViewHelper::pixelAt(image, shown.topLeft().toPoint() + QPoint(10, 0)),
              palette.color(QPalette::ToolTipText))
        << "the border";
    const QFont font = view.property("toolTipText", "font").value<QFont>();
    EXPECT_EQ(font.family(), QGuiApplication::font().family());
    EXPECT_EQ(view.property("toolTipText", "color").value<QColor>(), palette.color(QPalette::ToolTipText));
}

TEST_F(ToolTipView, AHelpWiderThanTheWindowWrapsInsideItsMargins)
{
    load({{"asked", true},
          {"text", "Drag the menu. Double-click to snap it back under the status icon, where it opened."}});
    view.settle();
    const QRectF shown = bubble();
    EXPECT_DOUBLE_EQ(shown.left(), 6);
    EXPECT_DOUBLE_EQ(shown.width(), 300 - 12);
    EXPECT_GT(view.property("toolTipText", "lineCount").toInt(), 1);
    EXPECT_DOUBLE_EQ(shown.height(), view.property("toolTipText", "height").toDouble() + 12)
        << "the bubble holds every line with its padding";
}

} // namespace
} // namespace plumora
