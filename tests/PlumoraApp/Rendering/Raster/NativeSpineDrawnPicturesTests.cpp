#include "PlumoraApp/Rendering/Raster/NativeSpineDrawnPictures.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineFrameMemo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace plumora;

namespace {

const QSize kSize(40, 40);

QImage pageOf(QRgb colour)
{
    QImage page(4, 4, QImage::Format_ARGB32_Premultiplied);
    page.fill(colour);
    return page;
}

const QImage kPage = pageOf(qRgba(10, 20, 30, 255));

NativeSpineRenderFrame triangle()
{
    NativeSpineRenderFrame frame;
    frame.size = QSizeF(kSize);
    NativeSpineRenderPass pass;
    pass.image = kPage;
    for (const auto& [x, y] : {std::pair{5.0f, 5.0f}, std::pair{25.0f, 5.0f}, std::pair{5.0f, 25.0f}}) {
        NativeSpineRenderVertex vertex;
        vertex.position = {x, y};
        vertex.uv = {0.5f, 0.5f};
        pass.vertices.push_back(vertex);
    }
    frame.passes.push_back(pass);
    return frame;
}

std::shared_ptr<const NativeSpineRenderFrame> shared(NativeSpineRenderFrame frame)
{
    return std::make_shared<const NativeSpineRenderFrame>(std::move(frame));
}

// A picture the size of `part` filled with one colour inside a kept image of kSize.
QImage keptImage(QRgb colour)
{
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

const QRect kPart(2, 10, 30, 28);

NativeSpineDrawnPictures::Drawing drawingOf(const QList<QImage>& pages, bool premultiplied = false,
                                            QSize size = kSize)
{
    return {size, &pages, premultiplied};
}

// Looks the frame up twice, offering after each miss: the second offer keeps it.
void seeTwice(NativeSpineDrawnPictures& pictures, const NativeSpineRenderFrame& frame,
              const NativeSpineDrawnPictures::Drawing& drawing, const QImage& kept)
{
    for (int i = 0; i < 2; ++i) {
        if (!pictures.find(shared(frame), drawing))
            pictures.offer(kept, kPart);
    }
}

// The first drawing of a frame is kept (on trial), so the frame seen again is not drawn again.
TEST(DrawnPictures, AFrameIsKeptFromItsFirstDrawingAndThenFoundWithItsPicture)
{
    const QList<QImage> pages{kPage};
    NativeSpineDrawnPictures pictures;
    const QImage kept = keptImage(qRgba(1, 2, 3, 4));
    EXPECT_EQ(pictures.find(shared(triangle()), drawingOf(pages)), nullptr);
    pictures.offer(kept, kPart);
    ASSERT_EQ(pictures.pictureCount(), 1u);
    const NativeSpineDrawnPictures::Kept* found = pictures.find(shared(triangle()), drawingOf(pages));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->picture.toImage(), kept.copy(kPart));
}

// A picture kept on its own learns what it changed over the pose it was shown after, so that the
// next time round it follows that pose nothing need be compared; what it learnt counts in the
// budget, and a picture that goes away takes its name with it.
TEST(DrawnPictures, APictureOfItsOwnKeepsWhatItChangedOverThePoseItFollowed)
{
    const QList<QImage> pages{kPage};
    NativeSpineDrawnPictures pictures(std::size_t{1} << 20);
    EXPECT_EQ(pictures.find(shared(triangle()), drawingOf(pages)), nullptr);
    const std::uint64_t serial = pictures.offer(keptImage(qRgba(1, 2, 3, 4)), kPart);
    ASSERT_NE(serial, 0u);
    const NativeSpineDrawnPictures::Kept* found = pictures.find(shared(triangle()), drawingOf(pages));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->follows, 0u);
    const std::size_t bytesBefore = pictures.byteCount();

    const std::vector<QRect> boxes{QRect(2, 10, 5, 4), QRect(20, 30, 3, 3)};
    pictures.noteFollowing(serial + 40, {0, 3}, boxes);
    found = pictures.find(shared(triangle()), drawingOf(pages));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->follows, serial + 40);
    EXPECT_EQ(found->changedTiles, (std::vector<int>{0, 3}));
    EXPECT_EQ(found->changedBoxes, boxes);
    EXPECT_EQ(found->serial, serial);
    EXPECT_GE(pictures.byteCount(), bytesBefore + boxes.size() * sizeof(QRect));

    pictures.clear();
    EXPECT_EQ(pictures.find(shared(triangle()), drawingOf(pages)), nullptr);
    EXPECT_GT(pictures.offer(keptImage(qRgba(1, 2, 3, 4)), kPart), serial);
}

struct OtherDrawingCase
{
    const char* name;
    void (*change)(NativeSpineRenderFrame&);
    bool premultiplied = false;
    QSize size = kSize;
    bool otherPages = false;
};

class DrawnPicturesTellApart : public ::testing::TestWithParam<OtherDrawingCase>
{
};

// Anything the rasteriser would draw differently is another picture, down to a single bit.
TEST_P(DrawnPicturesTellApart, AFrameThatDiffersInAnyBitOrHowItIsDrawn)
{
    const QList<QImage> pages{kPage};
    const QList<QImage> otherPages{pageOf(qRgba(90, 80, 70, 255))};
    NativeSpineDrawnPictures pictures;
    seeTwice(pictures, triangle(), drawingOf(pages), keptImage(qRgba(1, 2, 3, 4)));
    ASSERT_EQ(pictures.pictureCount(), 1u);

    NativeSpineRenderFrame other = triangle();
    GetParam().change(other);
    const QList<QImage>& asked = GetParam().otherPages ? otherPages : pages;
    EXPECT_EQ(pictures.find(shared(other), drawingOf(asked, GetParam().premultiplied, GetParam().size)),
              nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawnPicturesTellApart,
    ::testing::Values(
        OtherDrawingCase{"negativeZero",
                         [](NativeSpineRenderFrame& f) { f.passes[0].vertices[0].uv[1] = -0.0f; }},
        OtherDrawingCase{"lastBitOfAPosition",
                         [](NativeSpineRenderFrame& f) {
                             float& x = f.passes[0].vertices[1].position[0];
                             x = std::nextafter(x, std::numeric_limits<float>::infinity());
                         }},
        OtherDrawingCase{"colour",
                         [](NativeSpineRenderFrame& f) { f.passes[0].vertices[2].color[3] = 0.5f; }},
        OtherDrawingCase{
            "blendMode",
            [](NativeSpineRenderFrame& f) { f.passes[0].blendMode = NativeSpineBlendMode::additive; }},
        OtherDrawingCase{"passPage",
                         [](NativeSpineRenderFrame& f) { f.passes[0].image = pageOf(qRgba(9, 9, 9, 255)); }},
        OtherDrawingCase{"pageIndex", [](NativeSpineRenderFrame& f) { f.passes[0].atlasPageIndex = 1; }},
        OtherDrawingCase{"anotherPass", [](NativeSpineRenderFrame& f) { f.passes.push_back(f.passes[0]); }},
        OtherDrawingCase{
            "aVertexMore",
            [](NativeSpineRenderFrame& f) { f.passes[0].vertices.push_back(f.passes[0].vertices[0]); }},
        OtherDrawingCase{"premultipliedColours", [](NativeSpineRenderFrame&) {}, true},
        OtherDrawingCase{"drawableSize", [](NativeSpineRenderFrame&) {}, false, QSize(41, 40)},
        OtherDrawingCase{"atlasPages", [](NativeSpineRenderFrame&) {}, false, kSize, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames of motion that cannot come back keep nothing; a full budget keeps what was shown lately
// (a long loop keeps part of itself) and gives way only to pictures unused for a while.
TEST(DrawnPictures, TheBudgetKeepsRecentPicturesAndLetsStaleOnesGo)
{
    const QList<QImage> pages{kPage};
    const QImage kept = keptImage(qRgba(1, 2, 3, 4));
    const std::size_t onePicture =
        NativeSpineCompactPicture::of(kept, kPart).byteCount() + 3 * sizeof(NativeSpineRenderVertex);
    NativeSpineDrawnPictures pictures(2 * onePicture);
    const auto poseAt = [](float shift) {
        NativeSpineRenderFrame frame = triangle();
        for (auto& vertex : frame.passes[0].vertices)
            vertex.position[0] += shift;
        return frame;
    };
    for (int i = 0; i < 100; ++i) {
        if (!pictures.find(shared(poseAt(static_cast<float>(i) / 8)), drawingOf(pages), false))
            pictures.offer(kept, kPart);
    }
    EXPECT_EQ(pictures.pictureCount(), 0u);

    for (const float shift : {1.0f, 2.0f, 3.0f})
        seeTwice(pictures, poseAt(shift), drawingOf(pages), kept);
    // The third did not fit, and the first two were in use.
    EXPECT_EQ(pictures.pictureCount(), 2u);
    EXPECT_EQ(pictures.byteCount(), 2 * onePicture);
    EXPECT_NE(pictures.find(shared(poseAt(1)), drawingOf(pages)), nullptr);
    EXPECT_EQ(pictures.find(shared(poseAt(3)), drawingOf(pages)), nullptr);

    // Once the first has gone unused long enough, the third takes its place.
    for (std::uint64_t i = 0; i < NativeSpineDrawnPictures::kStaleAfterLooks; ++i)
        pictures.find(shared(poseAt(2)), drawingOf(pages));
    seeTwice(pictures, poseAt(3), drawingOf(pages), kept);
    EXPECT_EQ(pictures.pictureCount(), 2u);
    EXPECT_EQ(pictures.find(shared(poseAt(1)), drawingOf(pages)), nullptr);
    EXPECT_NE(pictures.find(shared(poseAt(3)), drawingOf(pages)), nullptr);

    pictures.clear();
    EXPECT_EQ(pictures.pictureCount(), 0u);
    EXPECT_EQ(pictures.byteCount(), 0u);
}

// A clip that looped and stopped gives its pictures back (to the budget every figure shares too)
// once they went unused long enough, while the pictures still shown stay.
TEST(DrawnPictures, PicturesUnusedForLongAreLetGoAndTheOnesInUseStay)
{
    const QList<QImage> pages{kPage};
    const QImage kept = keptImage(qRgba(1, 2, 3, 4));
    const auto poseAt = [](float shift) {
        NativeSpineRenderFrame frame = triangle();
        for (auto& vertex : frame.passes[0].vertices)
            vertex.position[0] += shift;
        return frame;
    };
    NativeSpineDrawnPictures pictures;
    NativeSpineDrawnPictures otherFigure;
    seeTwice(pictures, poseAt(1), drawingOf(pages), kept); // the clip that stops
    seeTwice(pictures, poseAt(2), drawingOf(pages), kept); // the loop that goes on
    seeTwice(otherFigure, poseAt(3), drawingOf(pages), kept);
    ASSERT_EQ(pictures.pictureCount(), 2u);
    // The two keep the same picture, so each holds half the bytes.
    const std::size_t onePicture = pictures.byteCount() / 2;

    // Not yet stale: nothing goes.
    for (std::uint64_t i = 0; i + 4 < NativeSpineDrawnPictures::kStaleAfterLooks; ++i)
        ASSERT_NE(pictures.find(shared(poseAt(2)), drawingOf(pages)), nullptr);
    EXPECT_EQ(pictures.pictureCount(), 2u);

    for (std::uint64_t i = 0; i < NativeSpineDrawnPictures::kSweepEveryLooks + 4; ++i)
        ASSERT_NE(pictures.find(shared(poseAt(2)), drawingOf(pages)), nullptr);
    EXPECT_EQ(pictures.pictureCount(), 1u);
    EXPECT_EQ(pictures.byteCount(), onePicture);
    EXPECT_EQ(pictures.find(shared(poseAt(1)), drawingOf(pages)), nullptr);
    // Another figure's pictures age by its own looks, not by this one's.
    EXPECT_NE(otherFigure.find(shared(poseAt(3)), drawingOf(pages)), nullptr);
}

// Figures shown at once share one budget: what one keeps, another cannot, until it is let go.
TEST(FrameMemo, MemosOnOneBudgetKeepNoMoreTogetherThanIt)
{
    const auto budget =
        std::make_shared<NativeSpineMemoBudget>(2 * (100 + 3 * sizeof(NativeSpineRenderVertex)));
    auto first = std::make_unique<NativeSpineFrameMemo<int, int>>(budget);
    NativeSpineFrameMemo<int, int> second(budget);
    const auto seeTwiceIn = [](NativeSpineFrameMemo<int, int>& memo, float shift) {
        NativeSpineRenderFrame frame = triangle();
        frame.passes[0].vertices[0].position[0] += shift;
        const auto shared = std::make_shared<const NativeSpineRenderFrame>(frame);
        for (int i = 0; i < 2; ++i) {
            if (!memo.find(shared, 0, 0))
                memo.offer(100, [] { return std::optional<int>(7); });
        }
        return memo.find(shared, 0, 0) != nullptr;
    };
    EXPECT_TRUE(seeTwiceIn(*first, 1));
    EXPECT_TRUE(seeTwiceIn(*first, 2));
    EXPECT_FALSE(seeTwiceIn(second, 3));
    EXPECT_EQ(budget->used(), first->byteCount());
    first->clear();
    EXPECT_EQ(budget->used(), 0u);
    EXPECT_TRUE(seeTwiceIn(second, 3));
    // A memo gone gives back what it held.
    EXPECT_TRUE(seeTwiceIn(*first, 4));
    const std::size_t held = budget->used();
    first.reset();
    EXPECT_EQ(budget->used(), held - (100 + 3 * sizeof(NativeSpineRenderVertex)));

    // What a memo lets go for staleness is the budget's again.
    NativeSpineRenderFrame looping = triangle();
    looping.passes[0].vertices[0].position[0] += 5;
    const auto loopingFrame = std::make_shared<const NativeSpineRenderFrame>(looping);
    std::size_t letGo = 0;
    for (std::uint64_t i = 0; i < NativeSpineFrameMemo<int, int>::kStaleAfterLooks +
                                      NativeSpineFrameMemo<int, int>::kSweepEveryLooks;
         ++i) {
        second.find(loopingFrame, 0, 0);
        letGo += second.letStaleEntriesGo();
    }
    EXPECT_EQ(letGo, 100 + 3 * sizeof(NativeSpineRenderVertex));
    EXPECT_EQ(second.entryCount(), 0u);
    EXPECT_EQ(budget->used(), 0u);
}

// Poses of a loop as frames of distinct contents, and one time round it through a memo: each pose
// looked up, offered when not found; returns how many were found.
std::vector<std::shared_ptr<const NativeSpineRenderFrame>> loopOfPoses(int poses, float offset)
{
    std::vector<std::shared_ptr<const NativeSpineRenderFrame>> loop;
    for (int pose = 0; pose < poses; ++pose) {
        NativeSpineRenderFrame frame = triangle();
        frame.passes[0].vertices[0].position[0] += offset + static_cast<float>(pose) / 8;
        loop.push_back(shared(std::move(frame)));
    }
    return loop;
}

int timeRound(NativeSpineFrameMemo<int, int>& memo,
              const std::vector<std::shared_ptr<const NativeSpineRenderFrame>>& loop)
{
    int found = 0;
    for (const auto& frame : loop) {
        if (memo.find(frame, 0, 0))
            ++found;
        else
            memo.offer(100, [] { return std::optional<int>(1); });
    }
    return found;
}

constexpr std::size_t kEntryBytes = 100 + 3 * sizeof(NativeSpineRenderVertex);

// The idle after another: its poses, seen again a loop later, take the room of the idle that
// stopped rather than waiting for those to go stale, so from its third time round it is kept whole.
TEST(FrameMemo, ANewLoopTakesTheRoomOfALoopThatStopped)
{
    NativeSpineFrameMemo<int, int> memo(40 * kEntryBytes);
    const auto first = loopOfPoses(40, 0), next = loopOfPoses(40, 100);
    for (int round = 0; round < 3; ++round)
        timeRound(memo, first);
    ASSERT_EQ(timeRound(memo, first), 40);
    EXPECT_EQ(timeRound(memo, next), 0);
    EXPECT_EQ(timeRound(memo, next), 0);
    EXPECT_EQ(timeRound(memo, next), 40);
    EXPECT_EQ(memo.entryCount(), 40u);
    EXPECT_EQ(memo.find(first.front(), 0, 0), nullptr);
}

// A loop longer than the budget keeps the part it holds round after round: its own poses never
// give way to each other.
TEST(FrameMemo, ALoopLongerThanTheBudgetKeepsThePartItHolds)
{
    NativeSpineFrameMemo<int, int> memo(40 * kEntryBytes);
    const auto loop = loopOfPoses(70, 0);
    timeRound(memo, loop);
    timeRound(memo, loop);
    for (int round = 0; round < 4; ++round)
        EXPECT_EQ(timeRound(memo, loop), 40) << "round " << round;
    EXPECT_EQ(memo.entryCount(), 40u);
}

using TrialMemo = NativeSpineFrameMemo<int, int>;

TrialMemo trialMemo(std::size_t entries)
{
    return TrialMemo(entries * kEntryBytes, TrialMemo::Trials::onFirstSighting);
}

// With trials, a loop's second time round finds every pose its first made, and a loop longer than
// the trial share finds the part the share held, keeps the rest when seen again and is whole from
// its third time round.
TEST(FrameMemo, TrialsKeepWhatAFirstSightingMadeWithinTheirShare)
{
    TrialMemo memo = trialMemo(40);
    const std::size_t share = 40 / TrialMemo::kTrialShareDivisor;
    const auto shortLoop = loopOfPoses(static_cast<int>(share), 0);
    EXPECT_EQ(timeRound(memo, shortLoop), 0);
    EXPECT_EQ(timeRound(memo, shortLoop), static_cast<int>(share));
    EXPECT_EQ(memo.trialByteCount(), 0u);

    TrialMemo other = trialMemo(40);
    const std::size_t longPoses = share + share / 2;
    const auto longLoop = loopOfPoses(static_cast<int>(longPoses), 0);
    EXPECT_EQ(timeRound(other, longLoop), 0);
    EXPECT_EQ(other.trialByteCount(), share * kEntryBytes);
    EXPECT_EQ(timeRound(other, longLoop), static_cast<int>(share));
    EXPECT_EQ(timeRound(other, longLoop), static_cast<int>(longPoses));
    EXPECT_EQ(other.entryCount(), longPoses);
}

// Frames that might come back and never do (a clip played once) hold no more than the trial share
// at any time, take nothing of what a loop kept, and once its entries went unused long enough a new loop's
// first time round is kept on trial again.
TEST(FrameMemo, MotionThatNeverComesBackHoldsAtMostTheTrialShare)
{
    TrialMemo memo = trialMemo(40);
    const std::size_t shareBytes = 40 * kEntryBytes / TrialMemo::kTrialShareDivisor;
    const auto loop = loopOfPoses(8, 0);
    for (int round = 0; round < 2; ++round)
        timeRound(memo, loop);
    ASSERT_EQ(timeRound(memo, loop), 8);
    const auto once = loopOfPoses(static_cast<int>(4 * TrialMemo::kTrialGivesWayAfterLooks), 200);
    for (const auto& frame : once) {
        if (!memo.find(frame, 0, 0) && memo.keepsOffer())
            memo.offer(100, [] { return std::optional<int>(1); });
        ASSERT_LE(memo.trialByteCount(), shareBytes);
    }
    EXPECT_EQ(memo.byteCount(), 8 * kEntryBytes + memo.trialByteCount());
    EXPECT_EQ(timeRound(memo, loop), 8);

    for (std::uint64_t look = 0; look < TrialMemo::kTrialGivesWayAfterLooks; ++look)
        memo.find(loop[0], 0, 0);
    const auto next = loopOfPoses(4, 100);
    EXPECT_EQ(timeRound(memo, next), 0);
    EXPECT_EQ(timeRound(memo, next), 4);
}

// Frames looked up as ones that cannot come back (motion posed at any time) make no trial entry,
// and are kept only once seen again after all.
TEST(FrameMemo, FramesThatCannotComeBackAreKeptOnlyWhenSeenAgain)
{
    TrialMemo memo = trialMemo(40);
    const auto loop = loopOfPoses(4, 0);
    // Returns how many were found, and how many misses the memo would keep.
    const auto lookAsMotion = [&] {
        std::pair<int, int> foundAndKept;
        for (const auto& frame : loop) {
            if (memo.find(frame, 0, 0, false)) {
                ++foundAndKept.first;
                continue;
            }
            foundAndKept.second += memo.keepsOffer();
            memo.offer(100, [] { return std::optional<int>(1); });
        }
        return foundAndKept;
    };
    EXPECT_EQ(lookAsMotion(), std::pair(0, 0));
    EXPECT_EQ(memo.entryCount(), 0u);
    EXPECT_EQ(lookAsMotion(), std::pair(0, 4));
    EXPECT_EQ(lookAsMotion(), std::pair(4, 0));
    EXPECT_EQ(memo.trialByteCount(), 0u);
}

// What was found is changed in place, within the budget: a larger value takes only the room the
// budget has left once the old one is let go, and without that room the old one stays.
TEST(FrameMemo, AFoundEntryIsChangedOnlyWithinTheBudget)
{
    const auto budget = std::make_shared<NativeSpineMemoBudget>(3 * kEntryBytes);
    NativeSpineFrameMemo<int, int> memo(budget);
    const auto loop = loopOfPoses(2, 0);
    timeRound(memo, loop);
    timeRound(memo, loop);
    ASSERT_EQ(budget->used(), 2 * kEntryBytes);

    ASSERT_TRUE(memo.find(loop[0], 0, 0));
    EXPECT_TRUE(memo.changeFound(200, [](int& value) { value = 8; }));
    EXPECT_EQ(budget->used(), 2 * kEntryBytes + 100);
    EXPECT_EQ(memo.byteCount(), budget->used());
    EXPECT_EQ(*memo.find(loop[0], 0, 0), 8);

    ASSERT_TRUE(memo.find(loop[1], 0, 0));
    EXPECT_FALSE(memo.changeFound(400, [](int& value) { value = 9; }));
    EXPECT_EQ(*memo.find(loop[1], 0, 0), 1);
    EXPECT_EQ(budget->used(), 2 * kEntryBytes + 100);
    // Only what the last look found can be changed.
    memo.find(loopOfPoses(1, 50)[0], 0, 0);
    EXPECT_EQ(memo.found(), nullptr);
    EXPECT_FALSE(memo.changeFound(100, [](int& value) { value = 10; }));
    memo.clear();
    EXPECT_EQ(budget->used(), 0u);
}

} // namespace
