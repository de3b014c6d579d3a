#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticAnalyzer.h"

#include <QCoreApplication>
#include <QPointer>

namespace plumora {

namespace {

// Everything the catalog follows from: the name rules (by their revision and the program's
// version), the pack's animation section and the skeleton's names in the order given.
QList<QByteArray> semanticCatalogInputs(const CompanionPack& pack, const QStringList& runtimeAnimationNames)
{
    const std::optional<CompanionAnimationSetManifest>& animations = pack.animations();
    return {QByteArrayLiteral("rules ") +
                QByteArray::number(CompanionAnimationSemanticAnalyzer::rulesRevision),
            QCoreApplication::applicationVersion().toUtf8(),
            animations ? QByteArray::fromStdString(record::encodeRecord(*animations).dump()) : QByteArray(),
            runtimeAnimationNames.join(QChar(0)).toUtf8()};
}

} // namespace

CompanionSceneLoading::~CompanionSceneLoading() = default;

// The loader reports from its worker thread; the journal is written from the main thread, and
// nothing once the application object is gone.
class SpineCompanionSceneLoading::LoaderDiagnostics final : public SpineRuntimeLoaderDiagnostics
{
public:
    explicit LoaderDiagnostics(PlumoraDiagnosticsStore* store) : m_store(store) {}
    void record(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        QCoreApplication* application = QCoreApplication::instance();
        if (!m_store || !application)
            return;
        PlumoraDiagnosticsStore* store = m_store;
        QMetaObject::invokeMethod(application, [store, level, category, message, metadata] {
            store->record(level, category, message, metadata);
        });
    }

private:
    PlumoraDiagnosticsStore* m_store;
};

SpineCompanionSceneLoading::SpineCompanionSceneLoading(PlumoraDiagnosticsStore* diagnostics,
                                                       const QString& cacheFolder)
    : m_diagnostics(std::make_unique<LoaderDiagnostics>(diagnostics)),
      m_images(DecodedImageCache::inCaches(cacheFolder)),
      m_bounds(cacheFolder + QStringLiteral("/model-bounds")),
      m_catalogs(cacheFolder + QStringLiteral("/semantic-catalogs")),
      m_loader(std::make_unique<SpineRuntimeLoader>(
          [catalogs = &m_catalogs](const CompanionPack& pack, const QStringList& runtimeAnimationNames) {
              return catalogs->catalog(pack.rootURL().toLocalFile(),
                                       semanticCatalogInputs(pack, runtimeAnimationNames),
                                       [&] { return semanticCatalog(pack, runtimeAnimationNames); });
          },
          m_diagnostics.get(), &m_images, &m_bounds))
{
}

SpineCompanionSceneLoading::~SpineCompanionSceneLoading()
{
    m_loader.reset();
}

QCoro::Task<LoadedSpineSceneState>
SpineCompanionSceneLoading::loadSceneState(CompanionPack pack, SpineRuntimeLoader::Cancellation cancellation)
{
    SpineRuntimeLoader* loader = m_loader.get();
    std::shared_ptr<LoadedSpineSceneHandle> handle =
        co_await loader->loadSceneState(std::move(pack), cancellation);
    // A cancelled load's owner may be gone: the loader is not touched again.
    if (cancellation && cancellation->load())
        co_return LoadedSpineSceneState{};
    co_return loader->takeSceneState(handle);
}

NativeSpineSemanticCatalog
SpineCompanionSceneLoading::semanticCatalog(const CompanionPack& pack,
                                            const QStringList& runtimeAnimationNames)
{
    const CompanionAnimationSemanticCatalog built = CompanionAnimationSemanticAnalyzer::build(
        &pack, std::vector<QString>(runtimeAnimationNames.begin(), runtimeAnimationNames.end()));
    NativeSpineSemanticCatalog catalog;
    for (const CompanionAnimationSemanticEntry& entry : built.entries) {
        NativeSpineSemanticEntry converted{entry.animationName, {}, {}};
        for (CompanionAnimationSemanticRole role : entry.roles)
            converted.roles.append(rawValue(role));
        for (const QString& source : entry.sources)
            converted.sources.append(source);
        catalog.entries.push_back(std::move(converted));
    }
    for (const QString& name : built.unmappedAnimationNames)
        catalog.unmappedAnimationNames.append(name);
    return catalog;
}

} // namespace plumora
