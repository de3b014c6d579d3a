#include "PlumoraApp/Menu/Pages/Inventory/InventoryAccessorySections.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace plumora;

// Six slots of ten accessories, two colours each, five of them worn.
CompanionAccessoryCatalog sixtyAccessories()
{
    CompanionAccessoryCatalog catalog;
    for (int slot = 0; slot < 6; ++slot) {
        const QString slotID = QStringLiteral("slot-%1").arg(slot);
        catalog.slots_.push_back({slotID, QStringLiteral("Slot %1").arg(slot)});
        for (int index = 0; index < 10; ++index) {
            const QString id = QStringLiteral("accessory-%1-%2").arg(slot).arg(index);
            catalog.accessories.push_back(
                {.id = id,
                 .displayName = id,
                 .slot = slotID,
                 .disabledWearableType = {},
                 .disabledSlots = {},
                 .colorVariations = {{"red", "Red", "#FF0000", CompanionAccessoryRarity::rare, "red"},
                                     {"blue", "Blue", "#0000FF", CompanionAccessoryRarity::mythic, "blue"}}});
        }
    }
    return catalog;
}

void BM_SectionsForSixtyAccessories(benchmark::State& state)
{
    const CompanionAccessoryCatalog catalog = sixtyAccessories();
    const std::set<QString> worn{"accessory-0-1", "accessory-1-2", "accessory-2-3", "accessory-3-4",
                                 "accessory-4-5"};
    const AccessoryUnlockedRule unlocked = [](const CompanionAccessoryManifest&) { return true; };
    for (auto _ : state) {
        auto sections = inventoryAccessorySections(catalog, QStringLiteral("mochi"), worn, unlocked);
        benchmark::DoNotOptimize(sections.data());
    }
}
BENCHMARK(BM_SectionsForSixtyAccessories)->Unit(benchmark::kMicrosecond);

// Four 60-point mythic tiles; argument 1 shows them (their shine runs), 0 hides them.
const char* mythicTiles = R"(
import QtQuick
import Plumora.Menu.Pages.Inventory
Row {
    property bool shown: true
    spacing: 6
    Repeater {
        model: 4
        Rectangle {
            width: 60; height: 60; radius: 14
            color: Qt.rgba(0.96, 0.55, 0.2, 0.14)
            visible: parent.shown
            PlumoraInventoryMythicShine { anchors.fill: parent; running: parent.visible }
        }
    }
}
)";

void BM_FrameWithFourMythicTiles(benchmark::State& state)
{
    QQmlEngine engine;
    engine.addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../qml"));
    QQmlComponent component(&engine);
    component.setData(mythicTiles, QUrl(QStringLiteral("file:///bench/MythicTiles.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    item->setProperty("shown", state.range(0) != 0);
    QQuickWindow window;
    window.resize(270, 70);
    item->setParentItem(window.contentItem());
    window.show();
    for (auto _ : state) {
        QCoreApplication::processEvents();
        const QImage frame = window.grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_FrameWithFourMythicTiles)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
