#include "PlumoraApp/Rendering/Raster/NativeSpineKeptRaster.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineRasterPlacement.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineFrameDamage.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"
#include "bench_render/PackRenderFrames.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

using namespace plumora;

namespace {

NativeSpineRenderVertex vertexAt(float x, float y)
{
    NativeSpineRenderVertex vertex;
    vertex.position = {x, y};
    vertex.uv = {0.5f, 0.5f};
    return vertex;
}

// Two passes of one triangle each: one near the bottom left, one near the top right of 100 × 100.
NativeSpineRenderFrame twoTriangles()
{
    QImage page(4, 4, QImage::Format_ARGB32_Premultiplied);
    page.fill(qRgba(200, 100, 50, 255));
    NativeSpineRenderFrame frame;
    frame.size = QSizeF(100, 100);
    for (const float corner : {10.0f, 70.0f}) {
        NativeSpineRenderPass pass;
        pass.image = page;
        pass.vertices = {vertexAt(corner, corner), vertexAt(corner + 20, corner),
                         vertexAt(corner, corner + 20)};
        frame.passes.push_back(pass);
    }
    return frame;
}

struct DamageCase
{
    const char* name;
    void (*change)(NativeSpineRenderFrame&);
    QRect expected; // render-frame pixels, y up
};

class FrameDamage : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P(FrameDamage, CoversWhatTheChangedTrianglesCoveredAndCover)
{
    const NativeSpineRenderFrame before = twoTriangles();
    NativeSpineRenderFrame after = before;
    GetParam().change(after);
    EXPECT_EQ(nativeSpineFrameDamage(&before, after, QSize(100, 100)), GetParam().expected);
}

const QRect kWholeFrame(0, 0, 100, 100);

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameDamage,
    ::testing::Values(
        DamageCase{"samePoseDamagesNothing", [](NativeSpineRenderFrame&) {}, QRect()},
        // Old place 10..30, new place 12.5..32.5, a pixel of smoothing either side.
        DamageCase{"movedTriangleCoversOldAndNewPlace",
                   [](NativeSpineRenderFrame& f) {
                       for (auto& v : f.passes[0].vertices)
                           v.position[0] += 2.5f;
                   },
                   QRect(9, 9, 25, 22)},
        // Well within the rasteriser's 1/256 pixel snapping: the same pixels.
        DamageCase{"aMoveWithinTheSnappingDamagesNothing",
                   [](NativeSpineRenderFrame& f) {
                       for (auto& v : f.passes[0].vertices)
                           v.position[0] += 1.0f / 2048;
                   },
                   QRect()},
        DamageCase{"aMoveAcrossASubpixelDamagesTheTriangle",
                   [](NativeSpineRenderFrame& f) { f.passes[0].vertices[1].position[1] += 0.003f; },
                   QRect(9, 9, 22, 22)},
        DamageCase{"recolouredTriangleIsDamagedInPlace",
                   [](NativeSpineRenderFrame& f) {
                       f.passes[1].vertices[2].color = {1, 0, 0, 0.5f};
                   },
                   QRect(69, 69, 22, 22)},
        DamageCase{"damageStaysInsideTheFrame",
                   [](NativeSpineRenderFrame& f) {
                       for (auto& v : f.passes[1].vertices)
                           v.position[1] += 20;
                   },
                   QRect(69, 69, 22, 31)},
        DamageCase{"aTriangleTurnedNotANumberDamagesItsOldPlace",
                   [](NativeSpineRenderFrame& f) {
                       f.passes[0].vertices[0].position[0] = std::numeric_limits<float>::quiet_NaN();
                   },
                   QRect(9, 9, 22, 22)},
        DamageCase{"anotherBlendModeDamagesEverything",
                   [](NativeSpineRenderFrame& f) { f.passes[1].blendMode = NativeSpineBlendMode::additive; },
                   kWholeFrame},
        DamageCase{"anotherPageDamagesEverything",
                   [](NativeSpineRenderFrame& f) {
                       QImage other(4, 4, QImage::Format_ARGB32_Premultiplied);
                       other.fill(Qt::white);
                       f.passes[0].image = other;
                   },
                   kWholeFrame},
        DamageCase{"aMissingPassDamagesEverything", [](NativeSpineRenderFrame& f) { f.passes.pop_back(); },
                   kWholeFrame},
        DamageCase{"moreVerticesDamageEverything",
                   [](NativeSpineRenderFrame& f) {
                       f.passes[0].vertices.push_back(vertexAt(1, 1));
                       f.passes[0].vertices.push_back(vertexAt(2, 1));
                       f.passes[0].vertices.push_back(vertexAt(1, 2));
                   },
                   kWholeFrame}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameDamageWithoutBefore, IsTheWholeFrame)
{
    EXPECT_EQ(nativeSpineFrameDamage(nullptr, twoTriangles(), QSize(100, 100)), kWholeFrame);
    EXPECT_EQ(nativeSpineFrameDamage(nullptr, twoTriangles(), QSize(0, 100)), QRect());
}

// The picture a frame got before it was kept: the part it covers drawn on its own with that part's
// corner as the origin, put in its place on a transparent frame.
QImage pictureOfThePartAlone(const NativeSpineRenderFrame& frame, QSize size, const QList<QImage>& pages,
                             bool premultiplied)
{
    QImage whole(size, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    const QRect drawn = nativeSpineRasterDrawnPixels(frame.passes, size);
    if (drawn.isEmpty())
        return whole;
    QImage part(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    NativeSpineRasterizer::drawPasses(part, frame.passes, pages,
                                      {NativeSpineTextureSampling::bilinear, premultiplied, drawn.topLeft()});
    QPainter painter(&whole);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(drawn.x(), size.height() - drawn.y() - drawn.height(), part);
    return whole;
}

std::set<int> tilesThatDiffer(const QImage& a, const QImage& b)
{
    std::set<int> tiles;
    const int columns = (a.width() + NativeSpineKeptRaster::kTileSide - 1) / NativeSpineKeptRaster::kTileSide;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                tiles.insert((y / NativeSpineKeptRaster::kTileSide) * columns +
                             x / NativeSpineKeptRaster::kTileSide);
    return tiles;
}

// For each tile, the box of the pixels that differ between `a` and `b` in it.
std::map<int, QRect> boxesThatDiffer(const QImage& a, const QImage& b)
{
    std::map<int, QRect> boxes;
    const int columns = (a.width() + NativeSpineKeptRaster::kTileSide - 1) / NativeSpineKeptRaster::kTileSide;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                boxes[(y / NativeSpineKeptRaster::kTileSide) * columns +
                      x / NativeSpineKeptRaster::kTileSide] |= QRect(x, y, 1, 1);
    return boxes;
}

// The box the kept raster gives each tile it reported is exactly the box of that tile's pixels
// that changed from `previous`.
void expectChangedBoxes(const NativeSpineKeptRaster& kept, const std::vector<int>& changed,
                        const QImage& previous, const std::string& what)
{
    ASSERT_EQ(kept.changedBoxes().size(), changed.size()) << what;
    const std::map<int, QRect> expected = boxesThatDiffer(previous, kept.image());
    for (std::size_t i = 0; i < changed.size(); ++i) {
        const auto box = expected.find(changed[i]);
        EXPECT_EQ(kept.changedBoxes()[i], box == expected.end() ? QRect() : box->second)
            << what << ", tile " << changed[i];
    }
}

struct PackClip
{
    QString (*folder)();
    const char* animation;
};

// Through a run of frames of a pack's idle clips, the kept picture is after every frame exactly
// the picture that frame got on its own, and the tiles reported changed are exactly those whose
// pixels changed, each with the box of its changed pixels.
TEST(KeptRaster, EveryFrameIsPixelIdenticalToItsOwnPictureAndReportsTheTilesThatChanged)
{
    for (const PackClip clip : {PackClip{renderfixtures::testPackFolder, "pebble_idle_A"},
                                PackClip{renderfixtures::defaultPackFolder, "mochi_idle_A"}}) {
        auto figure = renderfixtures::loadPackFigure(clip.folder());
        ASSERT_TRUE(figure) << "the pack was not generated: " << qPrintable(clip.folder());
        const QList<QImage> pages = figure->cache->premultipliedPages();
        const bool premultiplied = figure->cache->premultipliedAlpha();
        const QSize size(230, 270);
        NativeSpineKeptRaster kept;
        QImage previous;
        int partialFrames = 0;
        for (int step = 0; step < 40; ++step) {
            const double time = step / 24.0;
            auto frame = std::make_shared<NativeSpineRenderFrame>(renderfixtures::fittedFrame(
                renderfixtures::posedPasses(*figure, clip.animation, time), QSizeF(size)));
            ASSERT_FALSE(frame->passes.empty()) << clip.animation;
            const QImage expected = pictureOfThePartAlone(*frame, size, pages, premultiplied);
            const std::vector<int> changed = kept.update(frame, size, pages, premultiplied);
            ASSERT_EQ(kept.image().size(), size);
            ASSERT_TRUE(kept.image() == expected)
                << clip.animation << " at " << time
                << " s: " << tilesThatDiffer(kept.image(), expected).size() << " tiles differ";
            const std::set<int> reported(changed.begin(), changed.end());
            if (previous.isNull()) {
                EXPECT_EQ(static_cast<int>(reported.size()), kept.tileCount());
            } else {
                EXPECT_EQ(reported, tilesThatDiffer(previous, expected)) << clip.animation << " at " << time;
                expectChangedBoxes(kept, changed, previous,
                                   std::string(clip.animation) + " at " + std::to_string(time));
                partialFrames += static_cast<int>(reported.size()) < kept.tileCount();
            }
            previous = expected;
        }
        EXPECT_GT(partialFrames, 0) << clip.animation << ": every frame sent the whole picture";
    }
}

// Poses of the default companion's first idle, 12 a second, fitted to `size`, each with the
// picture drawing it alone gives; none when the pack was not generated.
struct IdlePoses
{
    QList<QImage> pages;
    bool premultiplied = false;
    std::vector<std::shared_ptr<NativeSpineRenderFrame>> poses;
    std::vector<QImage> pictures;
    // 0, 1, … : every pose in its order.
    std::vector<int> inOrder;
};

std::optional<IdlePoses> idleAPoses(QSize size, int count)
{
    auto figure = renderfixtures::loadPackFigure(renderfixtures::defaultPackFolder());
    if (!figure)
        return std::nullopt;
    IdlePoses idle{figure->cache->premultipliedPages(), figure->cache->premultipliedAlpha(), {}, {}, {}};
    for (int step = 0; step < count; ++step) {
        idle.poses.push_back(std::make_shared<NativeSpineRenderFrame>(renderfixtures::fittedFrame(
            renderfixtures::posedPasses(*figure, "mochi_idle_A", step / 12.0), QSizeF(size))));
        idle.pictures.push_back(
            pictureOfThePartAlone(*idle.poses.back(), size, idle.pages, idle.premultiplied));
        idle.inOrder.push_back(step);
    }
    return idle;
}

// A looping idle brings the same poses back: from the second time through, frames come from kept
// pictures, each pose drawn only once, and every picture and every reported tile is still exactly
// what drawing gives.
TEST(KeptRaster, PosesThatComeBackAreTheirOwnPicturesFromTheKeptOnes)
{
    const QSize size(230, 270);
    constexpr int kPoses = 12;
    const std::optional<IdlePoses> idle = idleAPoses(size, kPoses);
    ASSERT_TRUE(idle) << "the pack was not generated";
    const QList<QImage>& pages = idle->pages;
    const bool premultiplied = idle->premultiplied;
    const std::vector<std::shared_ptr<NativeSpineRenderFrame>>& poses = idle->poses;
    const std::vector<QImage>& pictures = idle->pictures;
    NativeSpineKeptRaster kept;
    QImage previous;
    for (int loop = 0; loop < 3; ++loop) {
        for (int step = 0; step < kPoses; ++step) {
            // A copy each time, as a new look makes a new frame of the same pose.
            const auto frame = std::make_shared<NativeSpineRenderFrame>(*poses[step]);
            const std::vector<int> changed = kept.update(frame, size, pages, premultiplied);
            ASSERT_TRUE(kept.image() == pictures[step]) << "loop " << loop << ", pose " << step;
            if (!previous.isNull()) {
                EXPECT_EQ(std::set<int>(changed.begin(), changed.end()),
                          tilesThatDiffer(previous, pictures[step]))
                    << "loop " << loop << ", pose " << step;
            }
            previous = pictures[step];
        }
        // Every pose is kept from its first drawing.
        EXPECT_EQ(kept.drawnPictures().pictureCount(), std::size_t{kPoses}) << "loop " << loop;
        EXPECT_LE(kept.rasterisedFrameCount(), std::size_t{kPoses}) << "loop " << loop;
    }
}

// Plays `order` (indices into `poses`) into `kept`, checking that every picture and every reported
// tile is exactly what drawing gives.
void playExactly(NativeSpineKeptRaster& kept,
                 const std::vector<std::shared_ptr<NativeSpineRenderFrame>>& poses,
                 const std::vector<QImage>& pictures, const std::vector<int>& order, QSize size,
                 const QList<QImage>& pages, bool premultiplied, QImage& previous, const char* what)
{
    for (const int pose : order) {
        const auto frame = std::make_shared<NativeSpineRenderFrame>(*poses[static_cast<std::size_t>(pose)]);
        const std::vector<int> changed = kept.update(frame, size, pages, premultiplied);
        const QImage& expected = pictures[static_cast<std::size_t>(pose)];
        ASSERT_TRUE(kept.image() == expected)
            << what << ", pose " << pose << ": " << tilesThatDiffer(kept.image(), expected).size()
            << " tiles differ";
        if (!previous.isNull()) {
            EXPECT_EQ(std::set<int>(changed.begin(), changed.end()), tilesThatDiffer(previous, expected))
                << what << ", pose " << pose;
            expectChangedBoxes(kept, changed, previous, std::string(what) + ", pose " + std::to_string(pose));
        }
        previous = expected;
    }
}

// The default companion's idle loops at about the size it has on the desktop fit the budget every
// figure shares: from the third time round no pose is drawn again. And a pose kept as the change
// from the one before it, shown after another pose (a look skipped, a clip begun), is still
// exactly its own picture.
TEST(KeptRaster, AnIdleLoopAtTheDesktopSizeFitsTheBudgetAndPosesStayExactInAnyOrder)
{
    const QSize size(300, 330);
    // Slow motion's grid: 3.2 s at 12 poses a second.
    constexpr int kPoses = 38;
    const std::optional<IdlePoses> idle = idleAPoses(size, kPoses);
    ASSERT_TRUE(idle) << "the pack was not generated";
    const QList<QImage>& pages = idle->pages;
    const bool premultiplied = idle->premultiplied;
    const std::vector<std::shared_ptr<NativeSpineRenderFrame>>& poses = idle->poses;
    const std::vector<QImage>& pictures = idle->pictures;
    const std::vector<int>& inOrder = idle->inOrder;
    NativeSpineKeptRaster kept{NativeSpineDrawnPictures::kDefaultByteBudget};
    QImage previous;
    for (const char* loop : {"first time round", "second time round"})
        playExactly(kept, poses, pictures, inOrder, size, pages, premultiplied, previous, loop);
    EXPECT_EQ(kept.drawnPictures().pictureCount(), std::size_t{kPoses});
    const std::size_t drawn = kept.rasterisedFrameCount();
    playExactly(kept, poses, pictures, inOrder, size, pages, premultiplied, previous, "third time round");
    EXPECT_EQ(kept.rasterisedFrameCount(), drawn) << "a kept pose was drawn again";

    std::vector<int> skipping;
    for (int step = 0; step < kPoses; step += 3)
        skipping.push_back(step);
    playExactly(kept, poses, pictures, skipping, size, pages, premultiplied, previous, "every third pose");
    const std::vector<int> backwards(inOrder.rbegin(), inOrder.rend());
    playExactly(kept, poses, pictures, backwards, size, pages, premultiplied, previous, "backwards");
    playExactly(kept, poses, pictures, inOrder, size, pages, premultiplied, previous, "in order again");
}

// A pose kept as the change from the one that came before it, which from then on comes after
// another (a look skipped the first time round, a clip begun), is drawn once more and from then
// on comes from its kept picture, exactly.
TEST(KeptRaster, APoseThatNowFollowsAnotherIsDrawnAgainOnlyOnce)
{
    const QSize size(230, 270);
    constexpr int kPoses = 8;
    const std::optional<IdlePoses> idle = idleAPoses(size, kPoses);
    ASSERT_TRUE(idle) << "the pack was not generated";
    const QList<QImage>& pages = idle->pages;
    const bool premultiplied = idle->premultiplied;
    const std::vector<std::shared_ptr<NativeSpineRenderFrame>>& poses = idle->poses;
    const std::vector<QImage>& pictures = idle->pictures;
    const std::vector<int>& inOrder = idle->inOrder;
    NativeSpineKeptRaster kept;
    QImage previous;
    for (const char* loop : {"first time round", "second time round"})
        playExactly(kept, poses, pictures, inOrder, size, pages, premultiplied, previous, loop);
    ASSERT_EQ(kept.drawnPictures().pictureCount(), std::size_t{kPoses});
    // Every other pose from now on: each shown pose follows one it did not follow before (the
    // first pose only from the second time round, after the last of every other).
    std::vector<int> everyOther;
    for (int step = 0; step < kPoses; step += 2)
        everyOther.push_back(step);
    for (const char* loop : {"every other, once", "every other, again"})
        playExactly(kept, poses, pictures, everyOther, size, pages, premultiplied, previous, loop);
    const std::size_t drawn = kept.rasterisedFrameCount();
    for (const char* loop : {"every other, a third time", "every other, a fourth time"})
        playExactly(kept, poses, pictures, everyOther, size, pages, premultiplied, previous, loop);
    EXPECT_EQ(kept.rasterisedFrameCount(), drawn) << "a kept pose was drawn again";
    playExactly(kept, poses, pictures, inOrder, size, pages, premultiplied, previous, "in order again");
}

// What a window that holds the steps of a kept loop on its server shows: a step it holds it
// shows from the pixels it kept of it, leaving the picture behind; any other frame it takes from
// the picture, the changed boxes only, and it holds a step from the second time it takes it.
class StepHoldingScreen
{
public:
    explicit StepHoldingScreen(QSize size) : m_screen(size, QImage::Format_ARGB32_Premultiplied)
    {
        m_screen.fill(Qt::transparent);
    }

    // The frame through `kept`, as the window's follower hands it on.
    void show(NativeSpineKeptRaster& kept, const std::shared_ptr<NativeSpineRenderFrame>& frame, QSize size,
              const QList<QImage>& pages, bool premultiplied)
    {
        bool held = false;
        kept.update(frame, size, pages, premultiplied, true, [&](const NativeSpinePictureStep& step) {
            const auto found = m_held.find({step.from, step.to});
            if (found == m_held.end())
                return false;
            for (const auto& [box, pixels] : found->second)
                put(pixels, box.topLeft());
            held = true;
            return true;
        });
        lastHeld = held;
        heldFrames += held;
        if (held)
            return;
        std::vector<std::pair<QRect, QImage>> boxes;
        for (const QRect& box : kept.changedBoxes()) {
            boxes.emplace_back(box, kept.image().copy(box));
            put(boxes.back().second, box.topLeft());
        }
        const NativeSpinePictureStep step = kept.step();
        if (!step.isNull() && ++m_sightings[{step.from, step.to}] >= 2)
            m_held[{step.from, step.to}] = std::move(boxes);
    }

    const QImage& screen() const { return m_screen; }
    bool lastHeld = false;
    int heldFrames = 0;

private:
    void put(const QImage& pixels, QPoint at)
    {
        QPainter painter(&m_screen);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(at, pixels);
    }

    using Key = std::pair<std::uint64_t, std::uint64_t>;
    QImage m_screen;
    std::map<Key, int> m_sightings;
    std::map<Key, std::vector<std::pair<QRect, QImage>>> m_held;
};

// A loop whose steps the window server holds: those frames leave the picture as it was, and yet
// the screen shows every pose exactly, in order, skipping poses or backwards (a pose reached from
// another than before is another step); the picture, once a frame needs it again (or the window
// asks for it), is exactly its pose's own.
TEST(KeptRaster, StepsShownFromTheServerLeaveThePictureBehindAndEveryPoseExact)
{
    const QSize size(230, 270);
    constexpr int kPoses = 12;
    const std::optional<IdlePoses> idle = idleAPoses(size, kPoses);
    ASSERT_TRUE(idle) << "the pack was not generated";
    NativeSpineKeptRaster kept;
    StepHoldingScreen window(size);
    std::vector<int> skipping, backwards(idle->inOrder.rbegin(), idle->inOrder.rend());
    for (int step = 0; step < kPoses; step += 3)
        skipping.push_back(step);
    const std::vector<std::pair<const char*, const std::vector<int>*>> orders = {
        {"first time round", &idle->inOrder},
        {"second time round", &idle->inOrder},
        {"third time round", &idle->inOrder},
        {"fourth time round", &idle->inOrder},
        {"every third pose", &skipping},
        {"backwards", &backwards},
        {"in order again", &idle->inOrder},
        {"every third pose again", &skipping},
        {"every third pose a third time", &skipping},
        {"in order once more", &idle->inOrder}};
    int behindAfter = -1;
    for (const auto& [what, order] : orders) {
        const int heldBefore = window.heldFrames;
        for (const int pose : *order) {
            const auto frame = std::make_shared<NativeSpineRenderFrame>(*idle->poses[std::size_t(pose)]);
            window.show(kept, frame, size, idle->pages, idle->premultiplied);
            const QImage& expected = idle->pictures[std::size_t(pose)];
            ASSERT_TRUE(window.screen() == expected)
                << what << ", pose " << pose << ": " << tilesThatDiffer(window.screen(), expected).size()
                << " tiles differ";
            EXPECT_EQ(kept.isBehind(), window.lastHeld) << what << ", pose " << pose;
            if (!kept.isBehind()) {
                ASSERT_TRUE(kept.image() == expected) << what << ", pose " << pose;
            }
            behindAfter = pose;
        }
        // The step from the last pose back to the first is one only from the third time round
        // (the first pose is a picture of its own, which learns what it follows then): it is
        // held a round later than the others.
        if (std::string_view(what) == "fourth time round") {
            EXPECT_EQ(window.heldFrames - heldBefore, kPoses - 1) << "a step of the loop was not held";
        }
    }
    ASSERT_TRUE(kept.isBehind()) << "the last frames were not shown from the server";
    kept.catchUp(idle->pages, idle->premultiplied);
    EXPECT_FALSE(kept.isBehind());
    EXPECT_TRUE(kept.image() == idle->pictures[std::size_t(behindAfter)]);
}

TEST(KeptRaster, TheSameFrameAgainChangesNoTile)
{
    auto frame = std::make_shared<NativeSpineRenderFrame>(twoTriangles());
    NativeSpineKeptRaster kept;
    const QList<QImage> pages;
    const std::vector<int> first = kept.update(frame, QSize(100, 100), pages, false);
    EXPECT_EQ(static_cast<int>(first.size()), kept.tileCount());
    EXPECT_TRUE(
        kept.update(std::make_shared<NativeSpineRenderFrame>(*frame), QSize(100, 100), pages, false).empty());
}

// A pose that draws what is shown already draws nothing and changes no tile; one that moved too
// little for the figure's pace but changes a pixel is drawn.
TEST(KeptRaster, APoseThatSnapsToTheShownOneIsNotDrawnAgain)
{
    NativeSpineKeptRaster kept;
    const QList<QImage> pages;
    const QSize size(100, 100);
    NativeSpineRenderFrame frame = twoTriangles();
    kept.update(std::make_shared<NativeSpineRenderFrame>(frame), size, pages, false);
    EXPECT_TRUE(kept.update(std::make_shared<NativeSpineRenderFrame>(frame), size, pages, false).empty());
    for (auto& vertex : frame.passes[1].vertices)
        vertex.position[1] -= 1.0f / 4096;
    EXPECT_TRUE(kept.update(std::make_shared<NativeSpineRenderFrame>(frame), size, pages, false).empty());
    EXPECT_EQ(kept.rasterisedFrameCount(), 1u);

    const QImage before = kept.image();
    for (auto& vertex : frame.passes[1].vertices)
        vertex.position[1] += 0.7f;
    const std::vector<int> changed =
        kept.update(std::make_shared<NativeSpineRenderFrame>(frame), size, pages, false);
    EXPECT_EQ(kept.rasterisedFrameCount(), 2u);
    EXPECT_FALSE(changed.empty());
    EXPECT_EQ(std::set<int>(changed.begin(), changed.end()), tilesThatDiffer(before, kept.image()));
    EXPECT_EQ(kept.image(), pictureOfThePartAlone(frame, size, pages, false));
}

// Moving the triangle near the top right (y up) redraws that tile only: in a 2 × 2 grid of
// 100 × 100 it lies in the first row's second tile, and the other triangle's tile keeps its pixels.
TEST(KeptRaster, AMovedTriangleChangesOnlyTheTilesUnderIt)
{
    NativeSpineKeptRaster kept;
    const QList<QImage> pages;
    NativeSpineRenderFrame frame = twoTriangles();
    kept.update(std::make_shared<NativeSpineRenderFrame>(frame), QSize(100, 100), pages, false);
    const QImage before = kept.image();
    for (auto& vertex : frame.passes[1].vertices)
        vertex.position[0] += 1.5f;
    const std::vector<int> changed =
        kept.update(std::make_shared<NativeSpineRenderFrame>(frame), QSize(100, 100), pages, false);
    EXPECT_EQ(changed, std::vector<int>{1});
    EXPECT_EQ(std::set<int>(changed.begin(), changed.end()), tilesThatDiffer(before, kept.image()));
    EXPECT_EQ(kept.image(), pictureOfThePartAlone(frame, QSize(100, 100), pages, false));
}

TEST(KeptRaster, ANewSizeOrNoFrameStartsAgain)
{
    NativeSpineKeptRaster kept;
    const QList<QImage> pages;
    auto frame = std::make_shared<NativeSpineRenderFrame>(twoTriangles());
    kept.update(frame, QSize(100, 100), pages, false);
    EXPECT_EQ(static_cast<int>(kept.update(frame, QSize(130, 100), pages, false).size()), 3 * 2);
    EXPECT_EQ(kept.image().size(), QSize(130, 100));
    EXPECT_TRUE(kept.update(nullptr, QSize(130, 100), pages, false).empty());
    EXPECT_TRUE(kept.image().isNull());
    EXPECT_EQ(static_cast<int>(kept.update(frame, QSize(130, 100), pages, false).size()), 3 * 2);
}

} // namespace
