#include "SemanticFixtures.h"

#include "PackFixtures.h"
#include "PlumoraCompanionKit/Catalog/CompanionLibrary.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeSupport.h"
#include "PlumoraSkeletalRuntime/Atlas.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "TestSupport/Fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace plumora::testing {

CompanionPack semanticTestPack(const QString& id, const Json& animations, const Json& extra)
{
    Json manifest = minimalManifest(id);
    if (!animations.is_null())
        manifest["animations"] = animations;
    if (extra.is_object())
        for (const auto& [key, value] : extra.items())
            manifest[key] = value;
    return CompanionPack(CompanionPackManifest::decode(manifest), CompanionPack::Source::project, QUrl());
}

CompanionAnimationSemanticCatalog
catalogOf(const std::vector<std::pair<QString, std::vector<CompanionAnimationSemanticRole>>>& entries)
{
    CompanionAnimationSemanticCatalog catalog;
    for (const auto& [name, roles] : entries) {
        auto sorted = roles;
        CompanionAnimationSemanticRoles::sortByName(sorted);
        catalog.entries.push_back({name, sorted, {QStringLiteral("runtime.pattern")}});
        if (roles.empty())
            catalog.unmappedAnimationNames.push_back(name);
    }
    return catalog;
}

namespace {

QByteArray readGeneratedPackFile(const CompanionPack& pack, const QString& name)
{
    const auto path = pack.resolveFile(name);
    QFile file(path.value_or(QString()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LoadedGeneratedPack loadGeneratedZuvaPack()
{
    LoadedGeneratedPack loaded;
    QTemporaryDir dropIns;
    const auto packs =
        CompanionLibrary(buildPath(QStringLiteral("test-resources/CompanionPacks")), dropIns.path())
            .loadPacks();
    const auto found =
        std::find_if(packs.begin(), packs.end(), [](const auto& p) { return p.id() == u"zuva"; });
    if (found == packs.end()) {
        ADD_FAILURE() << "the build generated no zuva pack";
        return loaded;
    }
    loaded.pack = *found;
    const auto& spine = found->rendering()->spine;
    const auto atlas = skeletal::NativeSpineRuntimeSupport::loadAtlas(
        readGeneratedPackFile(*found, spine->atlasFile).toStdString());
    const auto data = skeletal::NativeSpineRuntimeSupport::loadSkeletonData(
        *atlas, readGeneratedPackFile(*found, spine->skeletonFile).toStdString());
    for (const QString& name : skeletal::NativeSpineRuntimeSupport::animationNames(*data))
        loaded.runtimeAnimationNames.push_back(name);
    // The scene reports its names sorted ascending; these are ASCII, so UTF-16 order is byte order.
    std::sort(loaded.runtimeAnimationNames.begin(), loaded.runtimeAnimationNames.end());
    return loaded;
}

} // namespace

const LoadedGeneratedPack& generatedZuvaPack()
{
    static const LoadedGeneratedPack loaded = loadGeneratedZuvaPack();
    return loaded;
}

} // namespace plumora::testing
