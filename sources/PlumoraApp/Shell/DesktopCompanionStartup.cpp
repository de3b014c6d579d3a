#include "PlumoraApp/Shell/DesktopCompanionStartup.h"

#include "PlumoraApp/Rendering/Scene/SpineRuntimeLoader.h"
#include "PlumoraApp/Rendering/Sound/PackSoundBank.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionStage.h"
#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Catalog/CompanionLibrary.h"
#include "PlumoraPlatformKit/PlatformServices.h"

#include <qcoro/qcorotask.h>

namespace plumora {

namespace {

const QString kCompanionStartupCategory = QStringLiteral("companion");

// The loader reports from its worker thread; the journal is written from the main thread.
class CompanionStartupLoaderDiagnostics : public SpineRuntimeLoaderDiagnostics
{
public:
    CompanionStartupLoaderDiagnostics(QObject* context, PlumoraDiagnosticsStore* store)
        : m_context(context), m_store(store)
    {
    }
    void record(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        if (!m_store)
            return;
        PlumoraDiagnosticsStore* store = m_store;
        QMetaObject::invokeMethod(m_context, [store, level, category, message, metadata] {
            store->record(level, category, message, metadata);
        });
    }

private:
    QObject* m_context;
    PlumoraDiagnosticsStore* m_store;
};

// The first looping idle the manifest names that the skeleton has; none leaves the scene's default.
QString companionStartupIdle(const CompanionPack& pack, const NativeSpineScene& scene)
{
    if (const auto& animations = pack.manifest().animations) {
        for (const CompanionIdleVariantManifest& idle : animations->idle)
            if (idle.loops.value_or(true) && scene.containsAnimation(idle.animation))
                return idle.animation;
    }
    return {};
}

} // namespace

DesktopCompanionStartup::DesktopCompanionStartup(const AppServices& services,
                                                 PlumoraDiagnosticsStore* diagnostics, QObject* parent)
    : QObject(parent), m_services(services), m_diagnostics(diagnostics)
{
    // The companion's animation events play the pack's event sounds, once per drawn frame.
    if (m_services.platform.audio) {
        m_sounds = std::make_unique<PackSoundBank>(*m_services.platform.audio);
        m_eventAudio = std::make_unique<SpineEventAudioPlayer>(
            *m_services.platform.audio, *m_sounds,
            [this](PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                   const DiagnosticsMetadata& metadata) {
                if (m_diagnostics)
                    m_diagnostics->record(level, category, message, metadata);
            });
    }
    m_stage = std::make_unique<NativeSpineCompanionStage>(m_services.clock, m_eventAudio.get());
}

DesktopCompanionStartup::~DesktopCompanionStartup() = default;

void DesktopCompanionStartup::record(bool warning, const QString& message, const QString& detail)
{
    if (warning)
        qCWarning(lcShell).noquote() << message << detail;
    else
        qCInfo(lcShell).noquote() << message << detail;
    if (!m_diagnostics)
        return;
    std::optional<DiagnosticsMetadata> metadata;
    if (!detail.isEmpty())
        metadata = DiagnosticsMetadata{{QStringLiteral("detail"), detail}};
    m_diagnostics->record(warning ? PlumoraDiagnosticsLogLevel::warning : PlumoraDiagnosticsLogLevel::info,
                          kCompanionStartupCategory, message, metadata);
}

void DesktopCompanionStartup::start()
{
    std::optional<CompanionPack> pack;
    try {
        const CompanionLibrary library(m_services.paths);
        std::vector<CompanionPack> packs = library.loadPacks();
        record(false, QStringLiteral("Companion packs found"), QString::number(packs.size()));
        for (CompanionPack& candidate : packs) {
            if (candidate.manifest().id == QLatin1String(defaultPackId)) {
                pack = std::move(candidate);
                break;
            }
        }
        if (!pack && !packs.empty())
            pack = std::move(packs.front());
    } catch (const std::exception& error) {
        record(true, QStringLiteral("Companion packs could not be listed"), QString::fromUtf8(error.what()));
    }
    if (!pack) {
        record(true, QStringLiteral("No companion pack to show"));
        return;
    }
    record(false, QStringLiteral("Loading the companion"), pack->manifest().id);

    m_loaderDiagnostics = std::make_unique<CompanionStartupLoaderDiagnostics>(this, m_diagnostics);
    // The animation semantics come with the model; the scene needs no catalog to be shown.
    m_loader = std::make_unique<SpineRuntimeLoader>(
        [](const CompanionPack&, const QStringList& names) {
            NativeSpineSemanticCatalog catalog;
            catalog.unmappedAnimationNames = names;
            return catalog;
        },
        m_loaderDiagnostics.get());
    m_loading = startTask(m_services.clock, this, QStringLiteral("companion start-up"),
                          [this, pack = std::move(*pack)](TaskContext) { return loadCompanion(pack); });
}

QCoro::Task<> DesktopCompanionStartup::loadCompanion(CompanionPack pack)
{
    std::shared_ptr<LoadedSpineSceneHandle> handle = co_await m_loader->loadSceneState(pack);
    LoadedSpineSceneState state = m_loader->takeSceneState(handle);
    // One load at start-up: the loader's worker thread ends here rather than at exit.
    handle.reset();
    m_loader.reset();
    if (!state.scene) {
        record(true, QStringLiteral("The companion scene did not load"), pack.manifest().id);
        co_return;
    }
    const QString idle = companionStartupIdle(pack, *state.scene);
    record(false, QStringLiteral("The companion scene loaded"),
           idle.isEmpty() ? QStringLiteral("default animation") : idle);
    m_stage->show(std::move(state.scene), std::move(pack), idle);
}

} // namespace plumora
