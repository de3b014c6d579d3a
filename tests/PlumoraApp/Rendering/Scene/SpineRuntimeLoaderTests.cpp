// The runtime scene loader: loads on its worker, the registry and its handles, and the events it
// records.

#include "PlumoraApp/Rendering/Scene/SpineRuntimeLoader.h"
#include "SceneFixtures.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

using namespace plumora;
using namespace plumora::testing;

namespace {

struct RecordedEvent
{
    PlumoraDiagnosticsLogLevel level;
    QString category;
    QString message;
    bool hasMetadata;
};

class RecordingDiagnostics : public SpineRuntimeLoaderDiagnostics
{
public:
    void record(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        std::lock_guard guard(m_lock);
        m_events.push_back({level, category, message, metadata.has_value()});
    }
    std::vector<RecordedEvent> events()
    {
        std::lock_guard guard(m_lock);
        return m_events;
    }

private:
    std::mutex m_lock;
    std::vector<RecordedEvent> m_events;
};

// A catalog builder that remembers what it was given and where it ran.
class RecordingSemantics
{
public:
    NativeSpineSemanticCatalogBuilder builder()
    {
        return [this](const CompanionPack&, const QStringList& names) {
            std::lock_guard guard(m_lock);
            calls.push_back(names);
            threads.push_back(QThread::currentThread());
            if (throwOnCall == static_cast<int>(calls.size()))
                throw std::runtime_error("catalog unavailable");
            return NativeSpineSemanticCatalog{{{names.value(0), {"pet"}, {"runtime.pattern"}}}, {}};
        };
    }
    std::mutex m_lock;
    std::vector<QStringList> calls;
    std::vector<QThread*> threads;
    int throwOnCall = 0;
};

class RuntimeLoader : public ::testing::Test
{
protected:
    std::shared_ptr<LoadedSpineSceneHandle> load(std::optional<CompanionPack> pack,
                                                 SpineRuntimeLoader::Cancellation cancellation = {})
    {
        return QCoro::waitFor(loader->loadSceneState(std::move(pack), std::move(cancellation)));
    }

    RecordingDiagnostics diagnostics;
    RecordingSemantics semantics;
    std::unique_ptr<SpineRuntimeLoader> loader =
        std::make_unique<SpineRuntimeLoader>(semantics.builder(), &diagnostics);
};

TEST_F(RuntimeLoader, LoadsBothScenesAndTheCatalogOffTheMainThread)
{
    const auto handle = load(rigPack());
    ASSERT_TRUE(handle);
    const LoadedSpineSceneState state = loader->takeSceneState(handle);
    ASSERT_TRUE(state.scene);
    ASSERT_TRUE(state.notchScene);
    EXPECT_NE(state.scene, state.notchScene);
    // One read of the pack: the notch figure draws from the same decoded pages.
    ASSERT_TRUE(state.scene->atlasPages());
    EXPECT_EQ(state.scene->atlasPages(), state.notchScene->atlasPages());
    EXPECT_EQ(state.scene->modelBounds(), state.notchScene->modelBounds());
    ASSERT_TRUE(state.semanticCatalog);
    EXPECT_EQ(state.semanticCatalog->entries.front().animationName, "idle");
    // Built once, by the skeleton's load, from the scene's sorted names.
    ASSERT_EQ(semantics.calls.size(), 1u);
    EXPECT_EQ(semantics.calls.back(), QStringList({"idle", "nod", "still", "wave"}));
    EXPECT_EQ(semantics.calls.back(), state.scene->runtimeAnimationNames());
    for (QThread* thread : semantics.threads)
        EXPECT_NE(thread, QThread::currentThread());
    EXPECT_TRUE(diagnostics.events().empty());
}

TEST_F(RuntimeLoader, NoPackGivesNoHandleAndNoEvent)
{
    EXPECT_EQ(load(std::nullopt), nullptr);
    EXPECT_TRUE(diagnostics.events().empty());
}

TEST_F(RuntimeLoader, PackWithoutSkeletalAssetsRecordsOneError)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(fixturePath("packs/manifests/minimal.json"), folder.filePath("manifest.json")));
    EXPECT_EQ(load(packAt(folder.path())), nullptr);
    const auto events = diagnostics.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, PlumoraDiagnosticsLogLevel::error);
    EXPECT_EQ(events[0].category, "pack");
    EXPECT_EQ(events[0].message, "spine_scene_load_failed");
    EXPECT_FALSE(events[0].hasMetadata);
}

// The two figures share the pack's data, never a pose: each plays its own clip.
TEST_F(RuntimeLoader, TheNotchFigurePosesIndependentlyOfTheDesktopFigure)
{
    const LoadedSpineSceneState state = loader->takeSceneState(load(rigPack()));
    ASSERT_TRUE(state.scene && state.notchScene);
    const auto pose = [](NativeSpineScene& scene, const char* animation, double time) {
        NativeSpineFrameInputs inputs;
        inputs.playbackTime = time;
        inputs.animationName = QString::fromLatin1(animation);
        inputs.size = QSizeF(120, 120);
        const NativeSpineFrameStepResult step = scene.tryRenderFrame(inputs);
        std::vector<std::vector<NativeSpineRenderVertex>> vertices;
        if (step.frame)
            for (const NativeSpineRenderPass& pass : step.frame->passes)
                vertices.push_back(pass.vertices);
        return vertices;
    };
    const auto resting = pose(*state.notchScene, "idle", 0);
    ASSERT_FALSE(resting.empty());
    EXPECT_NE(pose(*state.scene, "wave", 0.5), resting);
    EXPECT_EQ(pose(*state.notchScene, "idle", 0), resting);
}

TEST_F(RuntimeLoader, AFailingCatalogStillLoadsTheCompanion)
{
    semantics.throwOnCall = 1;
    const auto handle = load(rigPack());
    ASSERT_TRUE(handle);
    const LoadedSpineSceneState state = loader->takeSceneState(handle);
    EXPECT_TRUE(state.scene);
    EXPECT_TRUE(state.notchScene);
    ASSERT_TRUE(state.semanticCatalog);
    EXPECT_TRUE(state.semanticCatalog->entries.empty());
    EXPECT_TRUE(diagnostics.events().empty());
}

TEST_F(RuntimeLoader, EachStateCanBeTakenOnce)
{
    const auto handle = load(rigPack());
    EXPECT_TRUE(loader->takeSceneState(handle).scene);
    const LoadedSpineSceneState again = loader->takeSceneState(handle);
    EXPECT_FALSE(again.scene || again.notchScene || again.semanticCatalog);
    const LoadedSpineSceneState none = loader->takeSceneState(nullptr);
    EXPECT_FALSE(none.scene || none.notchScene || none.semanticCatalog);
}

TEST(LoadedSpineSceneHandle, ReleasesItsStateWhenDropped)
{
    std::vector<QUuid> released;
    const QUuid id = QUuid::createUuid();
    {
        LoadedSpineSceneHandle handle(id, [&](const QUuid& stored) { released.push_back(stored); });
        EXPECT_TRUE(released.empty());
    }
    EXPECT_EQ(released, std::vector<QUuid>{id});
}

TEST_F(RuntimeLoader, HandleOutlivingTheLoaderReleasesNothing)
{
    auto handle = load(rigPack());
    ASSERT_TRUE(handle);
    loader.reset();
    handle.reset(); // must not reach the destroyed registry
    SUCCEED();
}

TEST_F(RuntimeLoader, CancelledLoadStopsBeforeThePack)
{
    auto cancellation = std::make_shared<std::atomic_bool>(true);
    EXPECT_EQ(load(rigPack(), cancellation), nullptr);
    EXPECT_TRUE(semantics.calls.empty());
    EXPECT_TRUE(diagnostics.events().empty());
}

TEST_F(RuntimeLoader, LoadsRunOneAtATimeInOrder)
{
    auto first = loader->loadSceneState(rigPack());
    auto second = loader->loadSceneState(pebblePack());
    const auto one = QCoro::waitFor(std::move(first));
    const auto two = QCoro::waitFor(std::move(second));
    ASSERT_TRUE(one && two);
    // One call a load, which serves the skeleton's bounds and the loader's catalog.
    ASSERT_EQ(semantics.calls.size(), 2u);
    EXPECT_TRUE(semantics.calls[0].contains("idle"));
    EXPECT_TRUE(semantics.calls[1].contains("pebble_idle_A"));
    for (QThread* thread : semantics.threads)
        EXPECT_EQ(thread, semantics.threads.front());
}

} // namespace
