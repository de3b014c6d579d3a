#include "BenchRenderReports.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineKeptRaster.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineSnapshotRenderer.h"
#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"

#include <QCryptographicHash>
#include <QDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace plumora::benchrender {

renderfixtures::PackFigure defaultFigure()
{
    auto figure = renderfixtures::loadPackFigure(renderfixtures::defaultPackFolder());
    if (!figure) {
        std::fprintf(stderr, "bench_render: no default pack at %s (build default_companion_pack)\n",
                     qPrintable(renderfixtures::defaultPackFolder()));
        std::exit(1);
    }
    return std::move(*figure);
}

std::vector<std::shared_ptr<const NativeSpineRenderFrame>> breathingFrames(renderfixtures::PackFigure& figure)
{
    constexpr int kBreathingFrameCount = 48;
    std::vector<std::shared_ptr<const NativeSpineRenderFrame>> frames;
    for (int i = 0; i < kBreathingFrameCount; ++i)
        frames.push_back(std::make_shared<const NativeSpineRenderFrame>(renderfixtures::fittedFrame(
            renderfixtures::posedPasses(figure, "mochi_idle_A", i * kBreathingFrameInterval),
            QSizeF(kBreathingSize))));
    return frames;
}

// Writes the breathing frames' kept pictures and a snapshot of each as PNG files into `folder`,
// so the pixels of two builds can be compared file by file.
int writeFrames(const QString& folder)
{
    renderfixtures::PackFigure figure = defaultFigure();
    const QList<QImage> pages = figure.cache->premultipliedPages();
    const std::vector<std::shared_ptr<const NativeSpineRenderFrame>> frames = breathingFrames(figure);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "bench_render: cannot make %s\n", qPrintable(folder));
        return 1;
    }
    NativeSpineKeptRaster kept;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        kept.update(frames[i], kBreathingSize, pages, figure.premultipliedAlpha);
        const QImage snapshot = NativeSpineSnapshotRenderer::render(*frames[i], QSizeF(kBreathingSize), pages,
                                                                    figure.premultipliedAlpha);
        if (!kept.image().save(
                QStringLiteral("%1/kept-%2.png").arg(folder).arg(i, 2, 10, QLatin1Char('0'))) ||
            !snapshot.save(
                QStringLiteral("%1/snapshot-%2.png").arg(folder).arg(i, 2, 10, QLatin1Char('0')))) {
            std::fprintf(stderr, "bench_render: cannot write into %s\n", qPrintable(folder));
            return 1;
        }
    }
    std::printf("%zu kept pictures and snapshots in %s\n", frames.size(), qPrintable(folder));
    return 0;
}

// Prints a digest of the pixels of every clip of the default pack, each posed 24 times a second
// through its length and fitted as one loop: the kept picture after each pose, drawn again where
// it differs from the pose before, and the snapshot of each pose drawn whole. Two builds draw the
// same pixels when they print the same lines.
int printPoseDigests()
{
    renderfixtures::PackFigure figure = defaultFigure();
    const QList<QImage> pages = figure.cache->premultipliedPages();
    NativeSpineKeptRaster kept{0};
    for (const auto& animation : figure.data->animations) {
        const std::string& clip = animation->name();
        std::vector<std::vector<NativeSpineRenderPass>> poses;
        for (int step = 0; poses.empty() || step / 24.0 < animation->duration() - 1e-6; ++step)
            poses.push_back(renderfixtures::posedPasses(figure, clip, step / 24.0));
        QCryptographicHash keptDigest(QCryptographicHash::Sha1), snapshotDigest(QCryptographicHash::Sha1);
        for (const NativeSpineRenderFrame& frame :
             renderfixtures::fittedLoop(poses, QSizeF(kBreathingSize))) {
            kept.update(std::make_shared<const NativeSpineRenderFrame>(frame), kBreathingSize, pages,
                        figure.premultipliedAlpha);
            const QImage snapshot = NativeSpineSnapshotRenderer::render(frame, QSizeF(kBreathingSize), pages,
                                                                        figure.premultipliedAlpha);
            for (const QImage* image : {&kept.image(), &snapshot}) {
                QCryptographicHash& digest = image == &snapshot ? snapshotDigest : keptDigest;
                for (int y = 0; y < image->height(); ++y)
                    digest.addData(QByteArrayView(reinterpret_cast<const char*>(image->constScanLine(y)),
                                                  image->width() * 4));
            }
        }
        std::printf("%s %zu poses: kept %s, snapshots %s\n", clip.c_str(), poses.size(),
                    keptDigest.result().toHex().constData(), snapshotDigest.result().toHex().constData());
    }
    return 0;
}

// Plays the default pack's looping idles one after the other, each three times round at `rate`
// poses a second (12 for the slow motion a figure breathing in place is posed at, 24 otherwise),
// into one kept picture with the budget every figure shares, as a figure on the desktop shows
// them, and prints for each what the kept pictures hold and how many poses of its last time
// round were drawn rather than copied: whether the loops fit the budget. `size` is the figure's
// drawable size; the default draws a part of about 300 KB, as the desktop figure does.
int printLoopMemory(QSize size, double rate)
{
    renderfixtures::PackFigure figure = defaultFigure();
    const QList<QImage> pages = figure.cache->premultipliedPages();
    NativeSpineKeptRaster kept{NativeSpineDrawnPictures::kDefaultByteBudget};
    for (const char* clip : {"mochi_idle_A", "mochi_idle_B", "mochi_idle_C"}) {
        const skeletal::Animation* animation = figure.data->findAnimation(clip);
        if (!animation) {
            std::fprintf(stderr, "bench_render: the default pack has no %s\n", clip);
            return 1;
        }
        const int poseCount = static_cast<int>(std::floor(animation->duration() * rate + 1e-6));
        std::vector<std::shared_ptr<const NativeSpineRenderFrame>> poses;
        for (int step = 0; step < poseCount; ++step)
            poses.push_back(std::make_shared<const NativeSpineRenderFrame>(renderfixtures::fittedFrame(
                renderfixtures::posedPasses(figure, clip, step / rate), QSizeF(size))));
        std::size_t drawnLastTime = 0;
        for (int loop = 0; loop < 3; ++loop) {
            const std::size_t drawnBefore = kept.rasterisedFrameCount();
            // A copy each time, as each look makes a new frame of the same pose.
            for (const auto& pose : poses)
                kept.update(std::make_shared<const NativeSpineRenderFrame>(*pose), size, pages,
                            figure.premultipliedAlpha);
            drawnLastTime = kept.rasterisedFrameCount() - drawnBefore;
        }
        const QRect drawn = kept.drawnRect();
        const NativeSpineDrawnPictures& pictures = kept.drawnPictures();
        std::printf(
            "%s at %dx%d, %g poses/s (drawn part %dx%d, %.0f KB plain): %d poses; the budget holds %zu "
            "pictures in %.2f MB (%.0f KB each); the third time round %zu of %d drawn, the others "
            "copied\n",
            clip, size.width(), size.height(), rate, drawn.width(), drawn.height(),
            drawn.width() * drawn.height() * 4 / 1024.0, poseCount, pictures.pictureCount(),
            pictures.byteCount() / 1048576.0,
            pictures.pictureCount() > 0 ? pictures.byteCount() / 1024.0 / pictures.pictureCount() : 0.0,
            drawnLastTime, poseCount);
    }
    return 0;
}

} // namespace plumora::benchrender
