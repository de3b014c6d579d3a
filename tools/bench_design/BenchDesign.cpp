#include "PlumoraApp/DesignSystem/PlumoraMenuGlassTheme.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using plumora::PlumoraMenuGlassTheme;

// 1,000 reads spread over the roles and over depths across the contrast transition.
void BM_ThousandThemeColourReads(benchmark::State& state)
{
    const PlumoraMenuGlassTheme themes[] = {
        {0.78, false, 0}, {0.9, true, 0}, {1.5, false, 0.84}, {0.3, true, 0.84}};
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < 1000; ++i) {
            const PlumoraMenuGlassTheme& theme = themes[i % 4];
            QColor colour;
            switch (i % 7) {
            case 0:
                colour = theme.primaryText();
                break;
            case 1:
                colour = theme.secondaryText();
                break;
            case 2:
                colour = theme.activeText();
                break;
            case 3:
                colour = theme.controlTone();
                break;
            case 4:
                colour = theme.capsuleBase();
                break;
            case 5:
                colour = theme.panelBase();
                break;
            default:
                colour = theme.panelHighlight();
                break;
            }
            sum += colour.alphaF();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ThousandThemeColourReads)->Unit(benchmark::kMicrosecond);

const char* panelCard = R"(
import QtQuick
import Plumora.DesignSystem
Item {
    width: 320; height: 200
    PlumoraPanelCardBackground { anchors.fill: parent }
    Column {
        x: 12; y: 12; spacing: 8
        Row {
            spacing: 8
            PlumoraTagPill { title: "Focus"; isActive: true }
            PlumoraTogglePill { isOn: true }
            PlumoraStatPill { symbol: "checkmark"; value: "12"; tint: "orange" }
        }
        Row {
            spacing: 8
            PlumoraIconButtonShell { accent: "royalblue"; isActive: true; showsBadge: true }
            PlumoraChatBarButtonVisual { symbol: "circle"; fillTint: "royalblue"; iconTint: "white" }
            PlumoraCapsuleControlSurface { accent: "royalblue"; isSelected: true; width: 80; height: 32 }
        }
    }
}
)";

// One frame of the card rendered offscreen with the software scene graph.
void BM_PanelCardFrame(benchmark::State& state)
{
    QQmlEngine engine;
    engine.addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../qml"));
    QQmlComponent component(&engine);
    component.setData(panelCard, QUrl(QStringLiteral("file:///bench/PanelCard.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    QQuickWindow window;
    window.resize(320, 200);
    item->setParentItem(window.contentItem());
    window.show();
    bool odd = false;
    for (auto _ : state) {
        // A change the scene graph must draw, so each grab renders a new frame.
        odd = !odd;
        item->setOpacity(odd ? 0.99 : 1.0);
        const QImage frame = window.grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PanelCardFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
