#include "PlumoraApp/Rendering/RenderFrame.h"
#include "PlumoraApp/Rendering/SceneValues.h"

#include <gtest/gtest.h>

using namespace plumora;

namespace {

std::vector<int> trackIndices(const NativeSpinePlayback& playback)
{
    std::vector<int> indices;
    for (const NativeSpineTrackPlayback& track : playback.tracks)
        indices.push_back(track.trackIndex);
    return indices;
}

TEST(NativeSpinePlayback, NormalizedListsTracksByAscendingIndex)
{
    NativeSpinePlayback playback;
    for (int index : {3, 0, 1})
        playback.tracks.push_back({index, QString("clip%1").arg(index), true, 1.0f, {}});
    EXPECT_EQ(trackIndices(playback.normalized()), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(playback.normalized().tracks.front().animationName, QString("clip0"));
    EXPECT_TRUE(NativeSpinePlayback{}.normalized().tracks.empty());
}

TEST(NativeSpinePlayback, EqualityComparesEveryFieldExactly)
{
    const auto base = NativeSpinePlayback::single(QString("idle"), true);
    auto otherDelay = base;
    otherDelay.tracks[0].queued.push_back({"wave", false, 0.25f});
    auto otherDelayAgain = otherDelay;
    otherDelayAgain.tracks[0].queued[0].delay = 0.5f;
    auto nudgedSpeed = base;
    nudgedSpeed.tracks[0].timeScale = 1.0000001f;

    EXPECT_EQ(base, NativeSpinePlayback::single(QString("idle"), true));
    EXPECT_NE(otherDelay, otherDelayAgain);
    EXPECT_NE(base, nudgedSpeed);
}

TEST(NativeSpineBlendMode, OnlyTheRuntimesFourNumbersConstructOne)
{
    EXPECT_EQ(nativeSpineBlendMode(0), NativeSpineBlendMode::normal);
    EXPECT_EQ(nativeSpineBlendMode(3), NativeSpineBlendMode::screen);
    EXPECT_EQ(nativeSpineBlendMode(4), std::nullopt);
    EXPECT_EQ(nativeSpineBlendMode(-1), std::nullopt);
}

TEST(NativeSpineRenderFrame, TotalVertexCountSumsEveryPass)
{
    NativeSpineRenderFrame frame;
    frame.passes.resize(2);
    frame.passes[0].vertices.resize(6);
    frame.passes[1].vertices.resize(3);
    EXPECT_EQ(frame.totalVertexCount(), 9u);
}

} // namespace
