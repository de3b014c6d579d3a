#include "PlumoraApp/DesignSystem/GlassTheme.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace plumora {
namespace {

TEST(EmptyStatePlaceholderView, ShowsTitleInThemeColourAndHidesAMissingSubtitle)
{
    GlassTheme theme;
    testing::QmlViewHelper view;
    ASSERT_TRUE(view.load(QUrl("qrc:/qt/qml/Plumora/DesignSystem/PlumoraEmptyStatePlaceholder.qml"),
                          {{"systemImage", "envelope.fill"},
                           {"title", "Nothing here"},
                           {"glassTheme", QVariant::fromValue(&theme)}},
                          {300, 200}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_EQ(view.property("placeholderTitle", "color").value<QColor>().name(QColor::HexArgb),
              theme.primaryText().name(QColor::HexArgb));
    EXPECT_EQ(view.property("placeholderSubtitle", "visible"), QVariant(false));
    EXPECT_GE(view.property("", "implicitHeight").toDouble(), 160);
    theme.setDepth(0.95);
    EXPECT_EQ(view.property("placeholderTitle", "color").value<QColor>().name(QColor::HexArgb),
              theme.primaryText().name(QColor::HexArgb));
}

TEST(EmptyStatePlaceholderView, DrawsTheIconInBrandBlue)
{
    GlassTheme theme;
    testing::QmlViewHelper view;
    ASSERT_TRUE(view.load(QUrl("qrc:/qt/qml/Plumora/DesignSystem/PlumoraEmptyStatePlaceholder.qml"),
                          {{"systemImage", "envelope.fill"},
                           {"title", "Nothing here"},
                           {"subtitle", "Add something"},
                           {"glassTheme", QVariant::fromValue(&theme)}},
                          {300, 200}));
    EXPECT_EQ(view.property("placeholderSubtitle", "visible"), QVariant(true));
    auto* icon = view.findItem<QQuickItem>("placeholderIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(view.waitFor([&] { return icon->property("status").toInt() == 1; }));
    const QPointF body = icon->mapToScene(QPointF(icon->width() * 6 / 36, icon->height() * 24 / 36));
    const QColor drawn = view.pixel(body.toPoint());
    EXPECT_NEAR(drawn.redF(), 0.04, 0.02);
    EXPECT_NEAR(drawn.blueF(), 1.0, 0.02);
}

} // namespace
} // namespace plumora
