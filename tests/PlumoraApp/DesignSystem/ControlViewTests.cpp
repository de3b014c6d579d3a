#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora {
namespace {

TEST(TogglePillView, ShowsCheckmarkAndOnExactlyWhenOn)
{
    testing::QmlViewHelper view;
    ASSERT_TRUE(
        view.loadFromModule("Plumora.DesignSystem", "PlumoraTogglePill", {{"isOn", false}}, {100, 40}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_EQ(view.property("toggleText", "text"), QVariant("Off"));
    EXPECT_EQ(view.property("toggleSymbol", "name"), QVariant("circle"));
    view.rootObject()->setProperty("isOn", true);
    EXPECT_EQ(view.property("toggleText", "text"), QVariant("On"));
    EXPECT_EQ(view.property("toggleSymbol", "name"), QVariant("checkmark"));
}

TEST(TogglePillView, ATapAsksForTheOppositeValue)
{
    testing::QmlViewHelper view;
    ASSERT_TRUE(
        view.loadFromModule("Plumora.DesignSystem", "PlumoraTogglePill", {{"isOn", true}}, {100, 40}));
    QSignalSpy toggled(view.rootObject(), SIGNAL(toggled(bool)));
    view.click("toggleText");
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.first().first(), QVariant(false));
}

TEST(IconButtonShellView, DrawsTheBadgeOnlyWhenAsked)
{
    testing::QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.DesignSystem", "PlumoraIconButtonShell",
                                    {{"accent", QColor("blue")}, {"size", 32}}, {40, 40}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_EQ(view.property("shellBadge", "visible"), QVariant(false));
    view.rootObject()->setProperty("showsBadge", true);
    EXPECT_EQ(view.property("shellBadge", "visible"), QVariant(true));
    // One point outside the top-right corner.
    EXPECT_EQ(view.property("shellBadge", "x").toDouble(), view.property("", "width").toDouble() - 7 + 1);
    EXPECT_EQ(view.property("shellBadge", "y").toDouble(), -1);
}

TEST(InfoChipView, ShowsTheLabelInUpperCase)
{
    testing::QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.DesignSystem", "PlumoraInfoChip",
                                    {{"label", "Streak"}, {"value", "4 days"}}, {200, 60}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_EQ(view.property("chipLabel", "text"), QVariant("STREAK"));
}

TEST(InfoChipView, AValueLongerThanItsLineLimitIsCutWhileAHigherLimitGrows)
{
    const QString longValue = QStringLiteral("a value long enough to need several lines in a narrow chip");
    double oneLineHeight = 0;
    for (const int limit : {1, 4}) {
        testing::QmlViewHelper view;
        ASSERT_TRUE(view.loadFromModule("Plumora.DesignSystem", "PlumoraInfoChip",
                                        {{"label", "Note"}, {"value", longValue}, {"lineLimit", limit}},
                                        {120, 200}));
        EXPECT_EQ(view.property("chipValue", "lineCount").toInt(), limit) << "limit " << limit;
        const double height = view.property("", "implicitHeight").toDouble();
        if (limit == 1)
            oneLineHeight = height;
        else
            EXPECT_GT(height, oneLineHeight);
    }
}

} // namespace
} // namespace plumora
