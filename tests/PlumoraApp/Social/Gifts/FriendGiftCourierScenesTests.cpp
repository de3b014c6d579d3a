#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Social/Gifts/FriendGiftCourierScenes.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include "../../Companion/CompanionTestPacks.h"
#include "TestSupport/EventLoopWait.h"

#include <QFuture>
#include <QPromise>
#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>

#include <map>

namespace plumora::testing {
namespace {

// Each courier load waits until the test finishes it; the flag it was handed stays readable.
class HeldCourierLoading final : public CompanionSceneLoading
{
public:
    ~HeldCourierLoading() override
    {
        for (auto& [id, promise] : m_pending) {
            promise->addResult(LoadedSpineSceneState{});
            promise->finish();
        }
    }
    QCoro::Task<LoadedSpineSceneState> loadSceneState(CompanionPack pack,
                                                      SpineRuntimeLoader::Cancellation cancellation) override
    {
        flags[pack.id()] = cancellation;
        auto promise = std::make_shared<QPromise<LoadedSpineSceneState>>();
        promise->start();
        m_pending[pack.id()] = promise;
        QFuture<LoadedSpineSceneState> future = promise->future();
        co_return co_await future;
    }
    void finish(const QString& packID, std::shared_ptr<NativeSpineScene> scene)
    {
        const auto promise = m_pending.at(packID);
        m_pending.erase(packID);
        promise->addResult(LoadedSpineSceneState{std::move(scene), nullptr, std::nullopt});
        promise->finish();
    }

    std::map<QString, SpineRuntimeLoader::Cancellation> flags;

private:
    std::map<QString, std::shared_ptr<QPromise<LoadedSpineSceneState>>> m_pending;
};

class CourierScenes : public ::testing::Test
{
protected:
    CourierScenes() { companionScene.setPacks({pebblePack(), zuvaPack()}); }

    // Starts a load of `packID`; `*into` holds its answer once it ends.
    void startLoad(const QString& packID, std::optional<std::shared_ptr<NativeSpineScene>>* into)
    {
        startTask(clock, nullptr, QStringLiteral("courierLoad"),
                  [this, packID, into](TaskContext context) -> QCoro::Task<> {
                      auto loading = scenes.load(context, packID);
                      into->emplace(co_await std::move(loading));
                  });
    }

    VirtualClock clock;
    CompanionSceneModel companionScene{{.clock = clock, .eventAudio = nullptr}};
    HeldCourierLoading loading;
    FriendGiftCourierScenes scenes{{.companionScene = companionScene, .sceneLoading = &loading}};
};

TEST_F(CourierScenes, ALoadedCouriersClipLengthsAreKeptForItsNextDelivery)
{
    EXPECT_FALSE(scenes.clipLength(QStringLiteral("pebble"))) << "nothing known before a load";
    std::optional<std::shared_ptr<NativeSpineScene>> answer;
    startLoad(QStringLiteral("pebble"), &answer);
    std::shared_ptr<NativeSpineScene> parsed = NativeSpineScene::load(pebblePack(), {});
    ASSERT_TRUE(parsed);
    const QStringList names = parsed->runtimeAnimationNames();
    ASSERT_FALSE(names.isEmpty());
    const double length = parsed->duration(names.first());
    loading.finish(QStringLiteral("pebble"), parsed);
    ASSERT_TRUE(waitUntil([&answer] { return answer.has_value(); }));
    EXPECT_EQ(*answer, parsed);

    parsed.reset();
    answer->reset();
    const FriendGiftClipLength kept = scenes.clipLength(QStringLiteral("pebble"));
    ASSERT_TRUE(kept) << "kept after the skeleton itself is gone";
    EXPECT_DOUBLE_EQ(kept(names.first()).value_or(-1), length);
    EXPECT_EQ(kept(QStringLiteral("no_such_clip")), std::nullopt);
    EXPECT_FALSE(scenes.clipLength(QStringLiteral("zuva"))) << "only the loaded companion's";
}

TEST_F(CourierScenes, CancellingStopsTheParsingAndTheLoadAnswersWithNoSkeleton)
{
    std::optional<std::shared_ptr<NativeSpineScene>> answer;
    startLoad(QStringLiteral("zuva"), &answer);
    ASSERT_TRUE(loading.flags.count(QStringLiteral("zuva")));
    const SpineRuntimeLoader::Cancellation flag = loading.flags.at(QStringLiteral("zuva"));
    EXPECT_FALSE(flag->load());

    scenes.cancelLoads();
    EXPECT_TRUE(flag->load()) << "the worker is told to stop parsing";
    loading.finish(QStringLiteral("zuva"), NativeSpineScene::load(zuvaPack(), {}));
    ASSERT_TRUE(waitUntil([&answer] { return answer.has_value(); }));
    EXPECT_EQ(*answer, nullptr);
    EXPECT_FALSE(scenes.hasClipLengths(QStringLiteral("zuva")));
}

TEST_F(CourierScenes, OnlyAnInstalledCompanionIsLoaded)
{
    std::optional<std::shared_ptr<NativeSpineScene>> answer;
    startLoad(QStringLiteral("../pebble"), &answer);
    ASSERT_TRUE(waitUntil([&answer] { return answer.has_value(); }));
    EXPECT_EQ(*answer, nullptr);
    EXPECT_TRUE(loading.flags.empty());
}

TEST_F(CourierScenes, TheReceiversOwnSkeletonTimesACourierOfTheSameCompanion)
{
    ASSERT_NO_FATAL_FAILURE(loadPackWithScene(companionScene, pebblePack()));
    const std::shared_ptr<NativeSpineScene> live = companionScene.companionScene();
    const QString clip = live->runtimeAnimationNames().first();
    const FriendGiftClipLength length = scenes.clipLength(QStringLiteral("pebble"));
    ASSERT_TRUE(length);
    EXPECT_DOUBLE_EQ(length(clip).value_or(-1), live->duration(clip));
    EXPECT_FALSE(scenes.clipLength(QStringLiteral("zuva")));
}

} // namespace
} // namespace plumora::testing
