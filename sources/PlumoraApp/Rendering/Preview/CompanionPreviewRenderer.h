#pragma once

#include "PlumoraApp/Rendering/Scene/NativeSpineSemantics.h"
#include "PlumoraApp/Rendering/SceneValues.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace plumora {

class CompanionPack;
class NativeSpineScene;
class NativeSpineSharedSkeleton;

// The size and moment of a still picture. Width and height are at least 1 pixel; the sample time
// (seconds into the posed playback) is at least 0.
class CompanionPreviewStyle
{
public:
    CompanionPreviewStyle(std::int64_t pixelWidth, std::int64_t pixelHeight, double sampleTime);

    static CompanionPreviewStyle menuCard() { return {320, 320, 0.35}; }
    static CompanionPreviewStyle surfaceFallback() { return {420, 420, 0.35}; }

    std::int64_t pixelWidth() const { return m_pixelWidth; }
    std::int64_t pixelHeight() const { return m_pixelHeight; }
    double sampleTime() const { return m_sampleTime; }

    friend bool operator==(const CompanionPreviewStyle&, const CompanionPreviewStyle&) = default;

private:
    std::int64_t m_pixelWidth;
    std::int64_t m_pixelHeight;
    double m_sampleTime;
};

size_t qHash(const CompanionPreviewStyle& style, size_t seed = 0);

enum class CompanionPreviewSnapshotSource {
    normalizedScene,    // rendered from the pack's scene
    compatibilityImage, // the preview image file the pack ships
    unavailable,        // no picture
};

struct CompanionPreviewSnapshot
{
    QImage image; // null when there is none (always for `unavailable`)
    CompanionPreviewSnapshotSource source = CompanionPreviewSnapshotSource::unavailable;
};

// What a preview poses.
struct CompanionPreviewRenderPlan
{
    std::optional<QString> animationName;
    std::optional<NativeSpinePlayback> playback;
    NativeSpinePresentationMode presentationMode = NativeSpinePresentationMode::articulated;
    double sampleTime = 0;

    friend bool operator==(const CompanionPreviewRenderPlan&, const CompanionPreviewRenderPlan&) = default;
};

// Still pictures of a companion made from its pack: a fresh scene posed in the pack's first idle
// (with its support tracks) or its reference pose, drawn on the processor; the pack's own preview
// image when no scene can be posed. Synchronous on the calling thread; the scene load and the
// pose each hold the runtime gate, the drawing does not.
namespace CompanionPreviewRenderer {

CompanionPreviewRenderPlan makeRenderPlan(const CompanionPack& pack, const CompanionPreviewStyle& style);

// `semantics` is the catalog builder the live scenes are loaded with, so the preview is fitted by
// the same model bounds.
CompanionPreviewSnapshot render(const CompanionPack& pack, const CompanionPreviewStyle& style,
                                const NativeSpineSemanticCatalogBuilder& semantics = {});

// The same picture posed on a fresh scene of `skeleton`, the pack's data already loaded for the
// live figures, instead of loading the pack again.
CompanionPreviewSnapshot render(const CompanionPack& pack, const CompanionPreviewStyle& style,
                                const NativeSpineSharedSkeleton& skeleton);

// One pose of `scene` drawn into a transparent image of `size` (rounded up, at least 1 × 1):
// facing its authored direction, fitted by the model bounds. The playback, or else one looping
// track of `animationName` (the scene's default when none). A size that is not finite gives a
// null image; a size that is not positive a transparent image, without touching the scene.
// The scene keeps the pose, as after a frame of the live view.
QImage snapshot(NativeSpineScene& scene, QSizeF size, const std::optional<QString>& animationName,
                const std::optional<NativeSpinePlayback>& playback, double time,
                NativeSpinePresentationMode presentationMode);

// The scene snapshot of a plan at the style's size; when nothing comes back from an articulated
// plan and the pack declares a reference pose, the reference pose at time 0. Null when neither
// gives a picture.
QImage snapshotWithReferenceFallback(NativeSpineScene& scene, const CompanionPack& pack,
                                     const CompanionPreviewRenderPlan& plan,
                                     const CompanionPreviewStyle& style);

} // namespace CompanionPreviewRenderer

} // namespace plumora
