#include "MenuHeaderTestHost.h"
#include "MenuTestParts.h"
#include "PlumoraApp/Menu/MenuHeaderModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "TestSupport/PanelDragPointerAt.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kHeaderCardView(QStringLiteral("qrc:/qt/qml/Plumora/Menu/PlumoraMenuHeaderCard.qml"));
const QUrl kDragStripView(QStringLiteral("qrc:/qt/qml/Plumora/Menu/PlumoraMenuDragHandleStrip.qml"));

class HeaderView : public ::testing::Test
{
protected:
    void loadCard()
    {
        ASSERT_TRUE(view.load(
            kHeaderCardView,
            {{"header", QVariant::fromValue(&header)}, {"reduceMotion", true}, {"dark", true}}, {448, 66}));
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }
    QPoint centreOf(const QString& name) const
    {
        const QQuickItem* item = view.findItem(name);
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Presses at `from` and moves the pointer 3 points at a time, `steps` times, then releases.
    void drag(QPoint from, int steps)
    {
        QTest::mousePress(view.window(), Qt::LeftButton, Qt::NoModifier, from);
        QPoint at = from;
        for (int step = 0; step < steps; ++step) {
            at += QPoint(3, 0);
            pointer.at += QPointF(3, 0);
            QTest::mouseMove(view.window(), at);
        }
        QTest::mouseRelease(view.window(), Qt::LeftButton, Qt::NoModifier, at);
    }

    MenuTestParts parts;
    PanelDragPointerAt pointer{{500, 30}};
    SimPointerSource desktopPointer;
    MenuHeaderModel header{
        {.clock = parts.clock, .routing = *parts.menu, .pointer = desktopPointer, .globalPointer = pointer}};
    RecordingHeaderHost host;
    MenuSurfaceHostConnection hosting{{.model = *parts.menu, .host = host}};
    QmlViewHelper view;
};

TEST_F(HeaderView, TheTabButtonsTakeClicksThroughTheCard)
{
    loadCard();
    ASSERT_TRUE(view.click("menuTabButton_friends"));
    EXPECT_EQ(parts.menu->activeMenuTab(), PlumoraMenuTab::friends);
    EXPECT_TRUE(host.reports.isEmpty());
}

TEST_F(HeaderView, DraggingTheCardMovesThePanelInsteadOfSelectingATab)
{
    loadCard();
    drag(centreOf("menuTabButton_friends"), 4);
    EXPECT_EQ(parts.menu->activeMenuTab(), PlumoraMenuTab::home);
    ASSERT_GE(host.reports.size(), 3) << host.reports.join(" | ").toStdString();
    EXPECT_TRUE(host.reports.first().startsWith("began"));
    EXPECT_EQ(host.reports.first().mid(6), host.reports.at(1).mid(8)) << "began and the first change differ";
    EXPECT_EQ(host.reports.last(), "ended 512,30");
    EXPECT_EQ(host.reports.filter(QRegularExpression("^began")).size(), 1);
    EXPECT_FALSE(parts.menu->surfaceState()->headerDragInProgress());
}

TEST_F(HeaderView, TheCardIsAsTallAsItsTabBarWithTheButtonsSideBySide)
{
    ASSERT_TRUE(view.load(kHeaderCardView, {{"header", QVariant::fromValue(&header)}}, {}));
    view.rootItem()->setWidth(424);
    view.rootItem()->setHeight(view.rootItem()->implicitHeight());
    const QQuickItem* home = view.findItem("menuTabButton_home");
    const QQuickItem* settings = view.findItem("menuTabButton_settings");
    // The buttons share the bar's width once the row has laid them out again.
    ASSERT_TRUE(view.waitFor([&] { return std::abs(settings->x() + settings->width() - 404) < 1; }));
    // 7 points above and below a 15-point symbol over a line of title, and 8 around the bar.
    EXPECT_GT(home->height(), 40);
    EXPECT_EQ(view.rootItem()->implicitHeight(), home->height() + 16);
}

TEST_F(HeaderView, TheTabBarTakesThePanelsColourScheme)
{
    loadCard();
    EXPECT_TRUE(header.tabBar()->dark());
    view.rootObject()->setProperty("dark", false);
    EXPECT_FALSE(header.tabBar()->dark());
}

TEST_F(HeaderView, AClickOnTheStripShowsTheHintInPlaceOfTheGrip)
{
    ASSERT_TRUE(view.load(kDragStripView, {{"header", QVariant::fromValue(&header)}, {"reduceMotion", true}},
                          {448, 18}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_TRUE(view.findItem("menuDragGrip")->isVisible());
    EXPECT_FALSE(view.findItem("menuDragHint")->isVisible());

    ASSERT_TRUE(view.click("menuDragHandle"));
    parts.clock.advance(desktopPointer.doubleClickInterval());
    EXPECT_TRUE(header.dragHintVisible());
    EXPECT_TRUE(view.waitFor([&] { return !view.findItem("menuDragGrip")->isVisible(); }));
    EXPECT_TRUE(view.findItem("menuDragHint")->isVisible());
    EXPECT_EQ(view.property("menuDragHint", "title"), QVariant("Drag Me!"));

    // Well after the first click, so the next two make one double click of their own.
    parts.clock.advance(std::chrono::seconds(2));
    header.revealMenuDragHint();
    ASSERT_TRUE(view.click("menuDragHandle"));
    ASSERT_TRUE(view.click("menuDragHandle"));
    EXPECT_FALSE(header.dragHintVisible());
    EXPECT_EQ(host.reports, QStringList{"reset"});
}

} // namespace
} // namespace plumora::testing
