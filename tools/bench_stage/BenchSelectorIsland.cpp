// The companion selector island with twelve companions, over the real model on the Sim platform:
// opening it up to its first frame (the cards, their pictures, the empty first frame and the
// first that shows the island, without the spring's time between them), one frame of the open
// island with nothing changing, and the background render a card without a picture
// waits for (the worker's part: the pack's scene at time 0 into 420 × 420, then normalised).

#include "BenchSelectorIsland.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Desktop/Selector/CompanionSelectorOverlayModel.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewImageNormalizer.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewRenderer.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/SimPlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace plumora::bench {
namespace {

constexpr int islandCompanions = 12;
const QSize screenSize(1440, 900);

bool runEventsUntil(const std::function<bool()>& condition, int milliseconds = 30000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Copies the build's Mochi as another companion: its own id and name, the same art.
bool copyPackAs(const QString& source, const QString& target, int number)
{
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString copy = target + file.mid(source.size());
        if (!QDir().mkpath(QFileInfo(copy).absolutePath()) || !QFile::copy(file, copy))
            return false;
    }
    QFile manifest(target + QStringLiteral("/manifest.json"));
    if (!manifest.open(QIODevice::ReadOnly))
        return false;
    QJsonObject object = QJsonDocument::fromJson(manifest.readAll()).object();
    manifest.close();
    object[QStringLiteral("id")] = QStringLiteral("mochi%1").arg(number);
    object[QStringLiteral("displayName")] = QStringLiteral("Mochi %1").arg(number);
    return manifest.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           manifest.write(QJsonDocument(object).toJson()) > 0;
}

// The companions the build ships: each folder of its packs holding a manifest.
int shippedCompanions(const QString& packsFolder)
{
    int count = 0;
    for (const QFileInfo& folder : QDir(packsFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        count += QFileInfo::exists(folder.filePath() + QStringLiteral("/manifest.json")) ? 1 : 0;
    return count;
}

// The model signed in and started, with the build's companions and copies of Mochi up to twelve,
// and an offscreen window the island is drawn in.
class IslandFixture
{
public:
    IslandFixture()
    {
        const QString packs = PlumoraAppResourceBundle::bundle().folder() + QStringLiteral("/CompanionPacks");
        const QString mochi = packs + QStringLiteral("/Mochi");
        const int shipped = shippedCompanions(packs);
        if (shipped > islandCompanions) {
            m_error = "the build ships more than twelve companions";
            return;
        }
        for (int number = 1; number <= islandCompanions - shipped; ++number)
            if (!copyPackAs(
                    mochi, paths.applicationSupport() + QStringLiteral("/CompanionPacks/Mochi%1").arg(number),
                    number)) {
                m_error = "could not copy the build's Mochi pack from " + mochi.toStdString();
                return;
            }
        model = std::make_unique<AppModel>(AppModelEnvironment{.clock = clock,
                                                               .random = random,
                                                               .paths = paths,
                                                               .defaults = *defaults,
                                                               .platform = platform,
                                                               .configuration = configuration,
                                                               .overlay = overlayRelay,
                                                               .processEnvironment = QProcessEnvironment(),
                                                               .arguments = {QStringLiteral("fablewisp")}});
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.id = QStringLiteral("user-1");
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        model->lifecycle().bootstrap();
        if (!runEventsUntil([&] {
                return model->companionParts().companionScene->companionScene() != nullptr &&
                       model->companionParts().companionScene->companionRoster().size() ==
                           std::size_t(islandCompanions);
            })) {
            m_error = "the model did not start with twelve companions";
            return;
        }
        engine.addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../qml"));
        window.resize(screenSize);
        window.show();
        runEventsUntil([&] { return window.isExposed(); });
    }

    const std::string& error() const { return m_error; }
    // Runs the island's drop-in spring to its end.
    bool settle(QQuickItem& view)
    {
        auto* island = view.findChild<QQuickItem*>(QStringLiteral("selectorIsland"));
        return island &&
               runEventsUntil([&] { return island->property("progress").toDouble() >= 0.999; }, 5000);
    }
    CompanionSelectorOverlayModel& selector() const
    {
        return *model->desktopSelectorParts().companionSelector;
    }
    CompanionActivation& activation() const { return *model->companionLifecycleParts().companionActivation; }

    // The island's view in the window, as the overlay root mounts it.
    std::unique_ptr<QQuickItem> mountIsland()
    {
        QQmlComponent component(&engine);
        component.setData("import Plumora.Desktop.Selector\nCompanionSelectorOverlayView {}\n", QUrl());
        std::unique_ptr<QObject> made(
            component.createWithInitialProperties({{"selector", QVariant::fromValue(&selector())}}));
        auto* item = qobject_cast<QQuickItem*>(made.get());
        if (!item) {
            m_error = component.errorString().toStdString();
            return {};
        }
        made.release();
        item->setParentItem(window.contentItem());
        item->setSize(screenSize);
        return std::unique_ptr<QQuickItem>(item);
    }

    QTemporaryDir root;
    VirtualClock clock;
    SeededRandomSource random{7};
    AppPaths paths = AppPaths::underRoot(root.path());
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    PlatformServices platform = makeSimPlatformServices(clock);
    PlumoraAppConfiguration configuration;
    OverlayHostRelay overlayRelay;
    std::unique_ptr<AppModel> model;
    QQmlEngine engine;
    QQuickWindow window;

private:
    std::string m_error;
};

// Made by the first island entry that runs; its window must go before the application.
std::unique_ptr<IslandFixture>& madeFixture()
{
    static std::unique_ptr<IslandFixture> made;
    return made;
}

IslandFixture& fixture()
{
    if (!madeFixture())
        madeFixture() = std::make_unique<IslandFixture>();
    return *madeFixture();
}

void openingToFirstFrame(benchmark::State& state)
{
    IslandFixture& island = fixture();
    if (!island.error().empty()) {
        state.SkipWithError(island.error().c_str());
        return;
    }
    for (auto _ : state) {
        island.activation().presentCompanionSelector();
        std::unique_ptr<QQuickItem> view = island.mountIsland();
        if (!view) {
            state.SkipWithError(island.error().c_str());
            return;
        }
        // The island's first frame is still empty (its spring starts at 0); the first one that
        // shows it comes once the spring has run, which is waiting, not work.
        benchmark::DoNotOptimize(island.window.grabWindow());
        state.PauseTiming();
        const bool settled = island.settle(*view);
        state.ResumeTiming();
        if (!settled) {
            state.SkipWithError("the island never finished dropping in");
            return;
        }
        benchmark::DoNotOptimize(island.window.grabWindow());
        state.PauseTiming();
        view.reset();
        island.activation().dismissCompanionSelectorImmediately();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["cards"] = static_cast<double>(island.selector().cards().size());
}

void steadyFrame(benchmark::State& state)
{
    IslandFixture& island = fixture();
    if (!island.error().empty()) {
        state.SkipWithError(island.error().c_str());
        return;
    }
    island.activation().presentCompanionSelector();
    std::unique_ptr<QQuickItem> view = island.mountIsland();
    if (!view) {
        state.SkipWithError(island.error().c_str());
        return;
    }
    // The focus is seeded on the next turn; the frames measured are those of an island at rest.
    runEventsUntil([&] { return !island.selector().focusedPackID().isEmpty(); });
    if (!island.settle(*view)) {
        state.SkipWithError("the island never finished dropping in");
        return;
    }
    island.window.grabWindow();
    for (auto _ : state)
        benchmark::DoNotOptimize(island.window.grabWindow());
    view.reset();
    island.activation().dismissCompanionSelectorImmediately();
    QCoreApplication::processEvents();
}

void cardBackgroundRender(benchmark::State& state)
{
    IslandFixture& island = fixture();
    if (!island.error().empty()) {
        state.SkipWithError(island.error().c_str());
        return;
    }
    const CompanionPack pack = island.model->companionParts().companionScene->companionRoster().front();
    const CompanionPreviewStyle style(CompanionSelectorOverlayModel::previewPixels,
                                      CompanionSelectorOverlayModel::previewPixels, 0);
    for (auto _ : state) {
        const CompanionPreviewSnapshot snapshot =
            CompanionPreviewRenderer::render(pack, style, &SpineCompanionSceneLoading::semanticCatalog);
        benchmark::DoNotOptimize(CompanionPreviewImageNormalizer::normalize(snapshot.image));
    }
}

} // namespace

void releaseSelectorIsland()
{
    madeFixture().reset();
}

void registerSelectorIslandBenchmarks()
{
    benchmark::RegisterBenchmark("SelectorIsland/OpenTwelveCardsToFirstFrame", openingToFirstFrame)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SelectorIsland/SteadyFrame", steadyFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SelectorIsland/CardBackgroundRender", cardBackgroundRender)
        ->Unit(benchmark::kMillisecond);
}

} // namespace plumora::bench
