#include "PlumoraApp/Rendering/Raster/NativeSpineSnapshotRenderer.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "TestSupport/Fixtures.h"
#include "bench_render/PackRenderFrames.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace plumora;

namespace {

std::unique_ptr<renderfixtures::PackFrameSource> testPackSource(const char* animation = "pebble_idle_A")
{
    auto figure = renderfixtures::loadPackFigure(renderfixtures::testPackFolder());
    if (!figure)
        return nullptr;
    return std::make_unique<renderfixtures::PackFrameSource>(std::move(*figure), animation);
}

class EmptySource : public NativeSpineRenderFrameSource
{
public:
    NativeSpineFrameResult frame(const NativeSpineFrameRequest&) override { return {}; }
    std::shared_ptr<NativeSpineAtlasTextureCache> atlasTextureCache() const override { return nullptr; }
};

// Pixels whose channels differ by more than `tolerance`, and the largest difference.
std::pair<int, int> difference(const QImage& a, const QImage& b, int tolerance)
{
    int count = 0, largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int worst = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            largest = std::max(largest, worst);
            count += worst > tolerance;
        }
    }
    return {count, largest};
}

// The test pack's idle pose at a fixed time, drawn at 160 × 200, against the stored picture.
// Set PLUMORA_UPDATE_REFERENCE_IMAGES=1 to store a new picture after an intended change.
TEST(SnapshotRenderer, MatchesTheStoredPictureOfTheTestPack)
{
    auto source = testPackSource();
    ASSERT_TRUE(source) << "the test pack was not generated";
    const QImage snapshot = NativeSpineSnapshotRenderer::snapshot(*source, QSizeF(160, 200), 0.5);
    ASSERT_EQ(snapshot.size(), QSize(160, 200));
    const QString referencePath =
        plumora::testing::sourcePath("tests/fixtures/rendering/pebble-idle-snapshot.png");
    if (qEnvironmentVariableIntValue("PLUMORA_UPDATE_REFERENCE_IMAGES") == 1) {
        ASSERT_TRUE(snapshot.convertToFormat(QImage::Format_ARGB32).save(referencePath));
    }
    const QImage reference = QImage(referencePath).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(reference.size(), snapshot.size()) << referencePath.toStdString();
    const auto [count, largest] = difference(snapshot, reference, 3);
    EXPECT_LE(count, 160 * 200 / 1000) << "largest channel difference " << largest;
    // The picture shows a figure: covered pixels, and the top rows free as headroom.
    int covered = 0;
    for (int y = 0; y < snapshot.height(); ++y) {
        for (int x = 0; x < snapshot.width(); ++x)
            covered += qAlpha(snapshot.pixel(x, y)) > 0;
    }
    EXPECT_GT(covered, 160 * 200 / 5);
    for (int x = 0; x < snapshot.width(); ++x)
        ASSERT_EQ(qAlpha(snapshot.pixel(x, 0)), 0);
}

TEST(SnapshotRenderer, ImageIsTheRequestedSizeRoundedUp)
{
    auto source = testPackSource();
    ASSERT_TRUE(source);
    EXPECT_EQ(NativeSpineSnapshotRenderer::snapshot(*source, QSizeF(99.2, 100.0), 0).size(), QSize(100, 100));
    EXPECT_EQ(source->frameCount(), 1);
}

TEST(SnapshotRenderer, EmptySizeGivesATransparentImageWithoutPosing)
{
    auto source = testPackSource();
    ASSERT_TRUE(source);
    const QImage image = NativeSpineSnapshotRenderer::snapshot(*source, QSizeF(0, 300), 0);
    ASSERT_EQ(image.size(), QSize(1, 300));
    EXPECT_EQ(image.pixel(0, 150), 0u);
    EXPECT_EQ(source->frameCount(), 0);
}

TEST(SnapshotRenderer, SizeThatIsNotANumberGivesNoImage)
{
    EmptySource source;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(NativeSpineSnapshotRenderer::snapshot(source, QSizeF(nan, 10), 0).isNull());
    EXPECT_TRUE(
        NativeSpineSnapshotRenderer::snapshot(source, QSizeF(10, std::numeric_limits<double>::infinity()), 0)
            .isNull());
}

TEST(SnapshotRenderer, NothingToDrawGivesATransparentImageOfFullSize)
{
    EmptySource source;
    const QImage image = NativeSpineSnapshotRenderer::snapshot(source, QSizeF(30, 20), 0);
    ASSERT_EQ(image.size(), QSize(30, 20));
    QImage transparent(30, 20, QImage::Format_ARGB32_Premultiplied);
    transparent.fill(Qt::transparent);
    EXPECT_EQ(image, transparent);
}

} // namespace

namespace {

// The popcorn bucket's red stripes, which nothing else of the family's figure is drawn in.
int popcornStripePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y)).toRgb();
            count += c.alpha() > 200 && c.red() > 170 && c.green() < 110 && c.blue() < 110;
        }
    return count;
}

} // namespace

// Settled in with popcorn, the companion holds a bucket of it; seated at another activity it holds
// nothing.
TEST(SnapshotRenderer, ThePopcornLoopDrawsTheBucketInThePaw)
{
    const QString zuva = plumora::testing::buildPath(QStringLiteral("test-resources/CompanionPacks/Zuva"));
    const auto snapshotOf = [&](const char* animation) {
        auto figure = renderfixtures::loadPackFigure(zuva);
        if (!figure)
            return QImage();
        renderfixtures::PackFrameSource source(std::move(*figure), animation);
        return NativeSpineSnapshotRenderer::snapshot(source, QSizeF(300, 300), 0.6);
    };
    const QImage popcorn = snapshotOf("zuva_popcorn_A_phase2_loopA");
    const QImage reading = snapshotOf("zuva_reading_A_phase2_loop");
    ASSERT_FALSE(popcorn.isNull() || reading.isNull()) << "the family's pack was not generated";
    EXPECT_GT(popcornStripePixels(popcorn), 250);
    EXPECT_EQ(popcornStripePixels(reading), 0);
}
