#pragma once

// Render frames of a generated companion pack, posed by the skeletal runtime, for the drawing
// side's tests and benchmark. The conversion of render commands into passes and the fit into a
// view stand in for the scene's own until the two meet.

#include "PlumoraApp/Rendering/Draw/NativeSpineRenderFrameSource.h"
#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plumora::skeletal {
class Atlas;
class SkeletonData;
class SkeletonDrawable;
struct RenderCommand;
} // namespace plumora::skeletal

namespace plumora::renderfixtures {

// A pack's skeleton loaded with its atlas pages, wearing its default skin.
struct PackFigure
{
    PackFigure();
    ~PackFigure();
    PackFigure(PackFigure&&) noexcept;
    PackFigure& operator=(PackFigure&&) noexcept;

    std::unique_ptr<skeletal::Atlas> atlas;
    std::unique_ptr<skeletal::SkeletonData> data;
    std::unique_ptr<skeletal::SkeletonDrawable> drawable;
    QList<QImage> pages;
    bool premultipliedAlpha = false;
    std::shared_ptr<NativeSpineAtlasTextureCache> cache;
};

// Loads the pack in `packFolder` (its manifest names the skeleton and atlas). None when any file
// is missing or unreadable.
std::optional<PackFigure> loadPackFigure(const QString& packFolder);

// The pack folders the build generates: the default companion and the test pack.
QString defaultPackFolder();
QString testPackFolder();

// Poses the figure at `time` seconds into `animation` from its setup pose, and returns its passes
// in render units (y up).
std::vector<NativeSpineRenderPass> posedPasses(PackFigure& figure, const std::string& animation, double time);

// The passes of a chain of render commands: one per usable command, its triangles unrolled.
std::vector<NativeSpineRenderPass> collectRenderPasses(const skeletal::RenderCommand* first,
                                                       const QList<QImage>& pages);

// The passes fitted into a view of `size`: their bounds with side margins and headroom, centred
// horizontally and standing on the bottom edge.
NativeSpineRenderFrame fittedFrame(const std::vector<NativeSpineRenderPass>& passes, QSizeF size);

// The figure posed at `time` seconds into `animation`, fitted into a view of `size` and drawn on
// the processor (premultiplied, image space).
QImage posedPicture(PackFigure& figure, const std::string& animation, double time, QSizeF size);

// The poses of a loop fitted as one: the fit of all their bounds together, so the figure keeps
// its scale and place from pose to pose, as a view framing a clip by its bounds shows it.
std::vector<NativeSpineRenderFrame> fittedLoop(const std::vector<std::vector<NativeSpineRenderPass>>& poses,
                                               QSizeF size);

// A frame source over a pack figure playing one animation: time is the animation's time.
class PackFrameSource : public NativeSpineRenderFrameSource
{
public:
    PackFrameSource(PackFigure figure, std::string animation);

    NativeSpineFrameResult frame(const NativeSpineFrameRequest& request) override;
    std::shared_ptr<NativeSpineAtlasTextureCache> atlasTextureCache() const override
    {
        return m_figure.cache;
    }

    int frameCount() const { return m_frameCount; }

private:
    PackFigure m_figure;
    std::string m_animation;
    std::shared_ptr<const NativeSpineRenderFrame> m_last;
    int m_frameCount = 0;
};

} // namespace plumora::renderfixtures
