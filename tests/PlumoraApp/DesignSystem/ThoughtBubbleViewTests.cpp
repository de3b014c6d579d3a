#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace plumora {
namespace {

TEST(ThoughtBubbleView, PlacesTheTrailWhereItsPlacementSays)
{
    struct Row
    {
        const char* placement;
        bool top;
        bool bottom;
        double spacing;
    };
    for (const Row& row : {Row{"bottom", false, true, 6.5}, Row{"top", true, false, 6.5},
                           Row{"topReserved", true, false, 6.5}, Row{"none", false, false, 0}}) {
        testing::QmlViewHelper view;
        ASSERT_TRUE(view.loadFromModule("Plumora.DesignSystem", "PlumoraGlassThoughtBubbleContainer",
                                        {{"trailPlacement", row.placement}, {"width", 200}}, {200, 200}));
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
        EXPECT_EQ(view.property("topTrail", "active").toBool(), row.top) << row.placement;
        EXPECT_EQ(view.property("bottomTrail", "active").toBool(), row.bottom) << row.placement;
        EXPECT_EQ(view.property("", "spacing").toDouble(), row.spacing) << row.placement;
        EXPECT_EQ(view.findItems("trailCircle").size(),
                  row.bottom || std::string(row.placement) == "top" ? 3 : 0)
            << row.placement;
    }
}

TEST(ThoughtBubbleView, TheTrailReachesTowardsTheHead)
{
    testing::QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.DesignSystem", "PlumoraGlassThoughtBubbleContainer",
                                    {{"alignment", "leading"}, {"headAnchorX", 0}, {"width", 200}},
                                    {200, 200}));
    const QList<QQuickItem*> circles = view.findItems("trailCircle");
    ASSERT_EQ(circles.size(), 3);
    EXPECT_DOUBLE_EQ(circles[0]->x() + circles[0]->width() / 2, 26);
    EXPECT_GT(circles[2]->x(), circles[0]->x());
}

// The glass bubble's inner border is bright along the top and faint along the bottom.
TEST(GlassBubbleView, InnerBorderFadesFromTopToBottom)
{
    testing::QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.DesignSystem", "PlumoraGlassBubbleBackground", {}, {120, 80}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    const QColor top = view.pixel({60, 0});
    const QColor middle = view.pixel({60, 40});
    const QColor bottom = view.pixel({60, 79});
    EXPECT_GT(top.red(), bottom.red() + 40) << "white at 0.55 over the blue against white at 0.16";
    EXPECT_GT(bottom.red(), middle.red()) << "the bottom edge still carries a faint line";
}

} // namespace
} // namespace plumora
