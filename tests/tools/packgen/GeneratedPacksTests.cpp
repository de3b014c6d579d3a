// The companion packs the build generates, loaded as the application loads them: the pack
// library finds and decodes them, the skeletal runtime loads their atlas and skeleton, and every
// animation the manifest names plays and draws.

#include "PlumoraAppSupport/Json.h"
#include "PlumoraCompanionKit/Catalog/CompanionLibrary.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeSupport.h"
#include "PlumoraSkeletalRuntime/Atlas.h"
#include "PlumoraSkeletalRuntime/RenderCommand.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"
#include "PlumoraSkeletalRuntime/Slot.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace plumora;
using namespace plumora::skeletal;

namespace {

QString buildFolder(const char* name)
{
    return plumora::testing::buildPath(QLatin1String(name) + QStringLiteral("/CompanionPacks"));
}

QByteArray readPackFile(const CompanionPack& pack, const QString& name)
{
    const auto path = pack.resolveFile(name);
    if (!path)
        return {};
    QFile file(*path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct LoadedFigure
{
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<SkeletonData> data;
    QList<QImage> pages;
};

LoadedFigure loadFigure(const CompanionPack& pack)
{
    const auto& spine = pack.rendering()->spine;
    LoadedFigure figure;
    figure.atlas = NativeSpineRuntimeSupport::loadAtlas(readPackFile(pack, spine->atlasFile).toStdString());
    QStringList textures;
    for (const QString& texture : spine->textureFiles)
        textures << texture;
    figure.pages = NativeSpineRuntimeSupport::loadPageImages(
        *figure.atlas, QUrl::fromLocalFile(*pack.resolveFile(spine->atlasFile)), textures, pack.rootURL());
    figure.data = NativeSpineRuntimeSupport::loadSkeletonData(
        *figure.atlas, readPackFile(pack, spine->skeletonFile).toStdString());
    return figure;
}

class GeneratedPacks : public ::testing::TestWithParam<const char*>
{
protected:
    std::vector<CompanionPack> loadPacks()
    {
        CompanionLibrary library(buildFolder(GetParam()), dropIns.path());
        const CompanionPackLoadResult result = library.loadPacksReportingSkipped();
        for (const auto& skip : result.skipped)
            ADD_FAILURE() << "skipped " << skip.folder.toStdString() << ": " << skip.reason;
        return result.packs;
    }

    QTemporaryDir dropIns;
};

TEST_P(GeneratedPacks, DecodeThroughThePackLibrary)
{
    const auto packs = loadPacks();
    ASSERT_FALSE(packs.empty()) << "no pack generated under " << buildFolder(GetParam()).toStdString();
    for (const CompanionPack& pack : packs) {
        ASSERT_TRUE(pack.rendering() && pack.rendering()->spine) << pack.id().toStdString();
        ASSERT_TRUE(pack.animations()) << pack.id().toStdString();
    }
}

// The manifest survives encoding, and the accessory catalog beside it loads and round-trips.
TEST_P(GeneratedPacks, ManifestAndAccessoryCatalogRoundTrip)
{
    for (const CompanionPack& pack : loadPacks()) {
        SCOPED_TRACE(pack.id().toStdString());
        EXPECT_EQ(CompanionPackManifest::decode(pack.manifest().encode()), pack.manifest());
        const auto catalog = pack.loadAccessoryCatalog();
        if (pack.accessorySlots().empty()) {
            EXPECT_FALSE(catalog);
            continue;
        }
        ASSERT_TRUE(catalog);
        EXPECT_EQ(CompanionAccessoryCatalog::decode(catalog->encode()), *catalog);
    }
}

// Every colour of every accessory has its thumbnail, and two colours look different.
TEST_P(GeneratedPacks, EachAccessoryColourHasAThumbnail)
{
    for (const CompanionPack& pack : loadPacks()) {
        SCOPED_TRACE(pack.id().toStdString());
        const auto catalog = pack.loadAccessoryCatalog();
        if (!catalog)
            continue;
        for (const CompanionAccessoryManifest& accessory : catalog->accessories) {
            QImage previous;
            for (const auto& variation : accessory.colorVariations) {
                const auto file =
                    pack.resolveFile(QStringLiteral("accessory-icons/") + accessory.id +
                                     QStringLiteral("--") + variation.id + QStringLiteral(".png"));
                ASSERT_TRUE(file);
                const QImage icon(*file);
                ASSERT_FALSE(icon.isNull()) << file->toStdString();
                EXPECT_NE(icon, previous) << file->toStdString();
                previous = icon;
            }
        }
    }
}

// Plays `name` from the start for a second and checks the figure it draws.
void expectPlaysAndDraws(const LoadedFigure& figure, const QString& name)
{
    SCOPED_TRACE(name.toStdString());
    SkeletonDrawable drawable(*figure.data);
    drawable.animationState().setAnimation(0, name.toStdString(), true);
    int vertices = 0;
    for (int frame = 0; frame < 30; ++frame) {
        drawable.animationState().update(1.0f / 30);
        drawable.animationState().apply(drawable.skeleton());
        drawable.skeleton().update(1.0f / 30);
        drawable.skeleton().updateWorldTransform(Physics::update);
        vertices = 0;
        for (const RenderCommand* command = drawable.render(); command; command = command->next) {
            vertices += command->numVertices();
            for (float value : command->positions)
                ASSERT_TRUE(std::isfinite(value));
            ASSERT_LT(command->atlasPage, figure.pages.size());
        }
    }
    EXPECT_GT(vertices, 0) << "draws nothing";
}

TEST_P(GeneratedPacks, EveryNamedAnimationExistsPlaysAndDraws)
{
    for (const CompanionPack& pack : loadPacks()) {
        SCOPED_TRACE(pack.id().toStdString());
        const LoadedFigure figure = loadFigure(pack);
        ASSERT_TRUE(figure.data);
        EXPECT_EQ(figure.pages.size(), qsizetype(figure.atlas->pages().size()));

        const QStringList available = NativeSpineRuntimeSupport::animationNames(*figure.data);
        EXPECT_EQ(qint64(available.size()), pack.rendering()->spine->availableAnimationCount);
        for (const QString& name : pack.animations()->referencedAnimationNames()) {
            ASSERT_TRUE(available.contains(name)) << "manifest names a missing clip " << name.toStdString();
            expectPlaysAndDraws(figure, name);
        }
    }
}

// Features find many clips by name alone (the petting phases, the notch couch routine, the
// lean-outs' entries and exits), so every clip the skeleton has must play.
TEST_P(GeneratedPacks, EveryClipOfTheSkeletonPlaysAndDraws)
{
    for (const CompanionPack& pack : loadPacks()) {
        SCOPED_TRACE(pack.id().toStdString());
        const LoadedFigure figure = loadFigure(pack);
        ASSERT_TRUE(figure.data);
        for (const QString& name : NativeSpineRuntimeSupport::animationNames(*figure.data))
            expectPlaysAndDraws(figure, name);
    }
}

// Whether the popcorn bucket shows after playing `name` once from the start to `time`.
bool popcornBucketShowsAt(const LoadedFigure& figure, const std::string& name, float time)
{
    SkeletonDrawable drawable(*figure.data);
    drawable.animationState().setAnimation(0, name, false);
    drawable.animationState().update(time);
    drawable.animationState().apply(drawable.skeleton());
    const Slot* bucket = drawable.skeleton().findSlot("prop_popcorn");
    return bucket && bucket->attachment();
}

// The popcorn clips put the bucket in the figure's paw from their first frame (the sit-down, the
// loops and their variations, the notch's, the cloud rider's); the clip that gets up puts it
// away by its end. Every other clip leaves the slot as the setup pose has it: empty.
TEST_P(GeneratedPacks, OnlyThePopcornClipsShowThePopcornBucket)
{
    for (const CompanionPack& pack : loadPacks()) {
        SCOPED_TRACE(pack.id().toStdString());
        const LoadedFigure figure = loadFigure(pack);
        ASSERT_TRUE(figure.data);
        ASSERT_TRUE(figure.data->findSlot("prop_popcorn"));
        bool notchLoopShowsIt = false;
        for (const QString& clip : NativeSpineRuntimeSupport::animationNames(*figure.data)) {
            SCOPED_TRACE(clip.toStdString());
            const std::string name = clip.toStdString();
            const float length = figure.data->findAnimation(name)->duration();
            const bool popcorn = clip.contains(QLatin1String("popcorn"));
            EXPECT_EQ(popcornBucketShowsAt(figure, name, 0), popcorn);
            EXPECT_EQ(popcornBucketShowsAt(figure, name, length * 0.5f), popcorn);
            const bool getsUp = popcorn && clip.endsWith(QLatin1String("_phase3"));
            EXPECT_EQ(popcornBucketShowsAt(figure, name, length + 0.1f), popcorn && !getsUp);
            notchLoopShowsIt |= popcorn && clip.endsWith(QLatin1String("notch_popcorn_A_phase2_loop"));
        }
        EXPECT_TRUE(notchLoopShowsIt);
    }
}

// Every sound the manifest lists is a file inside the pack, the swarm's entrance among them.
TEST_P(GeneratedPacks, EverySoundIsAFileOfThePack)
{
    for (const CompanionPack& pack : loadPacks()) {
        SCOPED_TRACE(pack.id().toStdString());
        ASSERT_TRUE(pack.service());
        QStringList identifiers;
        for (const auto& sound : pack.service()->staticAudio) {
            const auto file = pack.resolveFile(sound.url);
            ASSERT_TRUE(file) << sound.url.toStdString();
            EXPECT_TRUE(QFileInfo(*file).isFile()) << sound.url.toStdString();
            identifiers << sound.identifier.value_or(QString());
        }
        EXPECT_TRUE(identifiers.contains(QStringLiteral("scubbaaa")));
    }
}

TEST(GeneratedAppPacks, EachSpeaksWithAVoiceOfItsOwn)
{
    QTemporaryDir dropIns;
    const auto packs = CompanionLibrary(buildFolder("resources"), dropIns.path()).loadPacks();
    ASSERT_FALSE(packs.empty());
    for (const CompanionPack& pack : packs) {
        SCOPED_TRACE(pack.id().toStdString());
        ASSERT_TRUE(pack.service());
        const auto voice = pack.service()->spokenReplyVoice();
        ASSERT_TRUE(voice);
        EXPECT_FALSE(voice->voiceID.isEmpty());
        EXPECT_EQ(pack.service()->realtimeVoiceID(), voice->voiceID);
    }
}

// A family's activity plays only when the pack has every clip its table names, so a shipped pack
// of a family with a table carries all of them, under the names the table builds for its id.
TEST(GeneratedAppPacks, CarryEveryClipTheirFamilysActivityTableNames)
{
    QTemporaryDir dropIns;
    std::map<QString, CompanionPack> byID;
    for (CompanionPack& pack : CompanionLibrary(buildFolder("resources"), dropIns.path()).loadPacks())
        byID.emplace(pack.id(), std::move(pack));
    for (const char* id : {"zuva", "dizo", "doru", "mopwell", "doge", "vavad", "wrenlo", "quillet"}) {
        SCOPED_TRACE(id);
        const auto found = byID.find(QLatin1String(id));
        ASSERT_NE(found, byID.end()) << "not shipped";
        const LoadedFigure figure = loadFigure(found->second);
        ASSERT_TRUE(figure.data);
        const QStringList available = NativeSpineRuntimeSupport::animationNames(*figure.data);
        std::set<QString> named;
        for (auto category : allCases<CompanionContextCategory>)
            for (const auto& descriptor :
                 ReviewedBriskoDesktopActivities::reviewedBriskoDesktopActivityDescriptors(
                     found->first, category, found->second.displayName()))
                for (const QString& name : descriptor.allAnimationNames())
                    named.insert(name);
        EXPECT_FALSE(named.empty()) << "no activity table";
        for (const QString& name : named)
            EXPECT_TRUE(available.contains(name)) << "missing " << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Build, GeneratedPacks, ::testing::Values("resources", "test-resources"),
                         [](const auto& info) {
                             return std::string(info.param) == "resources" ? "default" : "test";
                         });

} // namespace
