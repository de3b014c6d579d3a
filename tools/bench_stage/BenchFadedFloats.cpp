// One render tick of a walk over the stage's floats long after they ran: the pet's "+1" and a
// burst of sleep Zs, each shown once and faded. The stage hands every float the render time on
// each tick; what a tick then costs is the floats' bindings that still follow it (no frame is
// drawn: nothing they show changes).

#include "BenchFadedFloats.h"

#include "PlumoraApp/Desktop/Stage/StageFloatLooks.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>

#include "BenchQmlComponent.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace plumora::bench {
namespace {

void fadedFloatsTick(benchmark::State& state)
{
    SeededRandomSource random(7);
    SleepZBurstSource bursts(random);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport Plumora.Desktop.Stage\n"
        "Item { width: 1440; height: 900; property real renderSeconds: 100\n"
        "  property real trigger: 0; property QtObject bursts: null\n"
        "  DesktopPetFloatView { anchors.fill: parent; anchor: Qt.point(700, 500);"
        " trigger: parent.trigger; renderSeconds: parent.renderSeconds }\n"
        "  DesktopSleepZFloatView { anchors.fill: parent; anchor: Qt.point(700, 500);"
        " trigger: parent.trigger; renderSeconds: parent.renderSeconds; burstSource: parent.bursts } }\n",
        QUrl());
    const std::unique_ptr<QObject> root =
        createOrSkip(component, {{QStringLiteral("bursts"), QVariant::fromValue(&bursts)}}, state);
    if (!root)
        return;
    // A pet and a burst, then a minute of the clock: both have long faded.
    root->setProperty("trigger", 1);
    root->setProperty("renderSeconds", 160.0);
    double seconds = 160;
    for (auto _ : state) {
        seconds += 1.0 / 60;
        root->setProperty("renderSeconds", seconds);
    }
}

} // namespace

void registerFadedFloatBenchmarks()
{
    benchmark::RegisterBenchmark("WalkRenderTick/FadedFloats", fadedFloatsTick);
}

} // namespace plumora::bench
