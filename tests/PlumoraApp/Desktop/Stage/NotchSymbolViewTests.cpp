// The band's figure when it is only a symbol (the "hidden for this page" eye, or a companion
// whose scene is missing): drawn whole inside the band, never cut by the screen's top edge.

#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

constexpr QSize kBand(424, 30);
constexpr double kLaneWidth = 74;

struct SymbolCase
{
    const char* name;
    const char* symbolName;
    const char* peekState;
    const char* shoulder;
};

void PrintTo(const SymbolCase& each, std::ostream* out)
{
    *out << each.name;
}

class NotchSymbolView : public ::testing::TestWithParam<SymbolCase>
{
};

TEST_P(NotchSymbolView, ShowsTheWholeSymbolInsideTheBandOnceRisen)
{
    const SymbolCase& each = GetParam();
    const bool left = QByteArray(each.shoulder) == "left";
    QmlViewHelper view;
    // What the suppression chrome and the companion chrome pass: no scene, no picture.
    ASSERT_TRUE(
        view.loadFromModule("Plumora.Desktop.Stage", "PlumoraNotchChromeView",
                            {{"symbolName", each.symbolName},
                             {"peekState", each.peekState},
                             {"shoulder", each.shoulder},
                             {"riseProgress", 1.0},
                             {"allowsMissingSceneFallback", true},
                             {"layout", QVariantMap{{"chromeWidth", kBand.width()},
                                                    {"chromeHeight", kBand.height()},
                                                    {"mascotLaneWidth", kLaneWidth},
                                                    {"hiddenZoneWidth", 224},
                                                    {"hiddenZoneHeight", 30},
                                                    {"drawsCutoutRecess", false}}},
                             {"mascotCenterX", left ? kLaneWidth / 2 : kBand.width() - kLaneWidth / 2}},
                            kBand));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();

    // Every symbol drawn, wherever it sits in the tree, lies inside the band.
    const QRectF band(QPointF(0, 0), QSizeF(kBand));
    int shown = 0;
    for (const char* name : {"notchSymbol", "companionFigureSymbol"})
        for (QQuickItem* symbol : view.findItems(QString::fromLatin1(name)))
            if (symbol->isVisible() && symbol->width() > 0) {
                ++shown;
                const QRectF drawn = symbol->mapRectToScene(symbol->boundingRect());
                EXPECT_TRUE(band.contains(drawn))
                    << name << " at " << ::testing::PrintToString(drawn) << " leaves the band";
            }
    EXPECT_EQ(shown, 1) << "one symbol stands for the figure";
    // It is drawn: light strokes on the black band, in the shoulder's half.
    const QImage rendered = view.grab();
    int light = 0;
    for (int y = 0; y < kBand.height(); ++y)
        for (int x = left ? 0 : kBand.width() / 2; x < (left ? kBand.width() / 2 : kBand.width()); ++x)
            light += qGray(QmlViewHelper::pixelAt(rendered, QPoint(x, y)).rgb()) > 180 ? 1 : 0;
    EXPECT_GT(light, 20) << "the symbol is not drawn in the band";
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, NotchSymbolView,
    ::testing::Values(SymbolCase{"hiddenForAPageOnTheLeft", "eye.slash.fill", "peek", "left"},
                      SymbolCase{"hiddenForAPageOnTheRight", "eye.slash.fill", "peek", "right"},
                      SymbolCase{"missingSceneSpeaking", "sparkles", "speaking", "right"},
                      SymbolCase{"missingSceneCrown", "sparkles", "crown", "left"}),
    [](const ::testing::TestParamInfo<SymbolCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
