// The preview picture of the selected companion: the still picture at once, the rendered frame
// later, and never a frame rendered for a companion that is no longer selected.

#include "PlumoraApp/Companion/CompanionPreviewImageRefresh.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/EventLoopWait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <future>
#include <memory>

namespace plumora::testing {
namespace {

// Renders a plain square whose edge tells the pack apart; the first render waits until the test
// lets it go, so a newer request can overtake it.
class GatedRenderer
{
public:
    CompanionPreviewStore::Renderer renderer()
    {
        return [this](const CompanionPack& pack, const CompanionPreviewStyle&) {
            if (!m_released.exchange(true))
                m_gate.get_future().wait();
            QImage image(edgeOf(pack), edgeOf(pack), QImage::Format_ARGB32);
            image.fill(Qt::red);
            return CompanionPreviewSnapshot{image, CompanionPreviewSnapshotSource::normalizedScene};
        };
    }
    void release() { m_gate.set_value(); }
    static int edgeOf(const CompanionPack& pack) { return pack.id() == QStringLiteral("zuva") ? 20 : 10; }

private:
    std::promise<void> m_gate;
    std::atomic_bool m_released{false};
};

class PreviewRefresh : public ::testing::Test
{
protected:
    void select(const CompanionPack& pack)
    {
        scene.setSelectedPack(pack);
        refresh.refreshCompanionPreviewImage(scene.selectedPack());
    }
    // Every picture the scene was given, by size.
    QList<QSize> shownSizes() const
    {
        QList<QSize> sizes;
        for (const QImage& image : shown)
            sizes.append(image.size());
        return sizes;
    }

    VirtualClock clock;
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    GatedRenderer gate;
    CompanionPreviewImageRefresh refresh{
        {.scene = scene, .clock = clock, .store = std::make_unique<CompanionPreviewStore>(gate.renderer())}};
    QList<QImage> shown;
    QMetaObject::Connection recorder =
        QObject::connect(&scene, &CompanionSceneModel::companionPreviewImageChanged,
                         [this] { shown.append(scene.companionPreviewImage()); });
};

TEST_F(PreviewRefresh, AFrameRenderedForAnEarlierCompanionIsNeverShown)
{
    const CompanionPack pebble = pebblePack();
    const CompanionPack zuva = zuvaPack();
    select(pebble);
    select(zuva);
    gate.release();

    ASSERT_TRUE(waitUntil([&] { return scene.companionPreviewImage().size() == QSize(20, 20); }));
    EXPECT_FALSE(shownSizes().contains(QSize(10, 10))) << "pebble's frame reached the scene";
}

TEST_F(PreviewRefresh, NoCompanionClearsThePictureAndRendersNothing)
{
    select(pebblePack());
    EXPECT_FALSE(scene.companionPreviewImage().isNull()) << "the pack's still picture shows at once";
    scene.setSelectedPack(std::nullopt);
    refresh.refreshCompanionPreviewImage(nullptr);
    EXPECT_TRUE(scene.companionPreviewImage().isNull());
    gate.release();

    // A later selection's frame arrives after the dropped one: the worker keeps its order.
    select(zuvaPack());
    ASSERT_TRUE(waitUntil([&] { return scene.companionPreviewImage().size() == QSize(20, 20); }));
    EXPECT_FALSE(shownSizes().contains(QSize(10, 10)));
}

// The desktop scene's load already reads the pack: the picture waits for it and poses the
// skeleton it shares with the live figures.
TEST(PreviewRefreshDuringASceneLoad, WaitsForTheSceneAndBorrowsItsSkeleton)
{
    VirtualClock clock;
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    std::atomic_int loadingRenders{0};
    std::atomic<const NativeSpineSharedSkeleton*> borrowedSkeleton{nullptr};
    auto store = std::make_unique<CompanionPreviewStore>(
        [&](const CompanionPack&, const CompanionPreviewStyle&) {
            ++loadingRenders;
            return CompanionPreviewSnapshot{};
        },
        [&](const CompanionPack&, const CompanionPreviewStyle&, const NativeSpineSharedSkeleton& skeleton) {
            borrowedSkeleton = &skeleton;
            QImage image(30, 30, QImage::Format_ARGB32);
            image.fill(Qt::blue);
            return CompanionPreviewSnapshot{image, CompanionPreviewSnapshotSource::normalizedScene};
        });
    CompanionPreviewStore& renders = *store;
    CompanionPreviewImageRefresh refresh{{.scene = scene, .clock = clock, .store = std::move(store)}};

    const CompanionPack pebble = pebblePack();
    scene.setCompanionSceneLoadPending(true);
    scene.setSelectedPack(pebble);
    refresh.refreshCompanionPreviewImage(scene.selectedPack());
    EXPECT_TRUE(renders.cachedEntries().empty()) << "rendered while the scene still loads";

    const auto skeleton = NativeSpineSharedSkeleton::load(pebble, {});
    ASSERT_TRUE(skeleton);
    scene.setCompanionScene(skeleton->makeScene(QString(), {}, {}, std::nullopt));
    scene.setCompanionSceneLoadPending(false);
    ASSERT_TRUE(waitUntil([&] { return scene.companionPreviewImage().size() == QSize(30, 30); }));
    EXPECT_EQ(borrowedSkeleton.load(), skeleton.get());
    EXPECT_EQ(loadingRenders.load(), 0);
}

// A load that fails leaves no skeleton to borrow: the picture is rendered from the pack.
TEST(PreviewRefreshDuringASceneLoad, AFailedLoadRendersFromThePack)
{
    VirtualClock clock;
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    GatedRenderer gate;
    gate.release();
    CompanionPreviewImageRefresh refresh{
        {.scene = scene, .clock = clock, .store = std::make_unique<CompanionPreviewStore>(gate.renderer())}};

    scene.setCompanionSceneLoadPending(true);
    scene.setSelectedPack(zuvaPack());
    refresh.refreshCompanionPreviewImage(scene.selectedPack());
    scene.setCompanionSceneLoadPending(false);
    EXPECT_TRUE(waitUntil([&] { return scene.companionPreviewImage().size() == QSize(20, 20); }));
}

} // namespace
} // namespace plumora::testing
