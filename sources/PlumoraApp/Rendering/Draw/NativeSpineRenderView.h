#pragma once

#include "PlumoraApp/Rendering/Draw/NativeSpineLoopLooks.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineOwnWindowFollower.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineKeptHitMasks.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineRenderFrameHitMask.h"
#include "PlumoraApp/Rendering/RenderFrame.h"
#include "PlumoraApp/Rendering/SceneValues.h"

#include "PlumoraAppSupport/Clock.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace plumora {

class ClockTimer;
class NativeSpineAtlasTextureCache;
class NativeSpineFigureWindow;
class NativeSpineRenderFrameSource;

// The one view an animated figure is drawn in: a transparent Qt Quick item showing the frames of
// its frame source as textured, vertex-coloured triangles. On a GPU scene graph every render pass
// is one geometry node with the figure's material; under the software scene graph (no GPU,
// headless runs) the same frames are drawn by the processor rasteriser into a picture kept from
// frame to frame: a new frame is drawn again only where its triangles moved, and the window
// repaints and sends only the tiles of it whose pixels changed (NativeSpineRasterNode).
//
// It draws on request: a property change that asks for a redraw (the host pushes a new
// timeline time on every stage update) asks the source for a frame, and only a changed frame
// is drawn. With its own clock it asks at most once per screen refresh, again drawing only
// changed frames, and asks the window for nothing while the figure holds still, so a figure that
// holds still costs no drawing at all. On its own clock a pose counts as changed once a part of
// the figure moved half a pixel, and the view looks again when the figure's speed says the next
// such step is due (NativeSpineLookPacing), so slow motion costs few looks; slow motion (below
// 30 px/s) draws at most 12 frames a second, and its looping clips are then posed on a grid of
// their own time at that rate, so each loop draws the very frames of the loop before and the
// looks come as the pose reaches each point. When the window draws a frame for something else (a
// walk moving the figure), a look due before the next refresh is taken into that frame, so the
// pose and the move cost one picture, not two.
//
// Where it is allowed to (a desktop figure on the processor, on X11), the view draws its frames
// into a window of its own just above its scene's window instead (NativeSpineOwnWindowFollower): no
// scene graph runs for a frame of the figure, and only its changed pixels reach the window
// server. It does so only while that shows exactly what the scene would: the view in its window
// pixel for pixel, fully opaque, unclipped, and no other item drawn over it there. Each frame of
// the scene's window asks again; an item that comes over the figure (a speech bubble) hands the
// figure back to the scene in that frame, and the own window hides once that frame is shown.
class NativeSpineRenderView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // Seconds of the host's timeline; a change asks for a frame.
    Q_PROPERTY(double timelineTime READ timelineTime WRITE setTimelineTime NOTIFY timelineTimeChanged)
    // Whether the view advances on its own clock instead of the host's timeline time.
    Q_PROPERTY(bool usesInternalPlaybackClock READ usesInternalPlaybackClock WRITE
                   setUsesInternalPlaybackClock NOTIFY usesInternalPlaybackClockChanged)
    // Whether the drawn frame has a live hit mask, built when first asked for.
    Q_PROPERTY(bool buildsLiveHitMask READ buildsLiveHitMask WRITE setBuildsLiveHitMask NOTIFY
                   buildsLiveHitMaskChanged)
    Q_PROPERTY(bool hasLiveHitMask READ hasLiveHitMask NOTIFY liveHitMaskChanged)
    // With its own clock, the most frames a second the view asks for (0: one per screen refresh);
    // slow motion asks for fewer.
    Q_PROPERTY(double maximumFrameRate READ maximumFrameRate WRITE setMaximumFrameRate NOTIFY
                   maximumFrameRateChanged)
    // Whether frames are drawn by the processor (software scene graph) rather than the GPU.
    Q_PROPERTY(bool drawsOnProcessor READ drawsOnProcessor NOTIFY drawsOnProcessorChanged)
    // Whether the view may draw in a window of its own where that shows what its scene would.
    Q_PROPERTY(bool mayDrawInOwnWindow READ mayDrawInOwnWindow WRITE setMayDrawInOwnWindow NOTIFY
                   mayDrawInOwnWindowChanged)
    // Whether the frames go to the view's own window rather than its scene.
    Q_PROPERTY(bool drawsInOwnWindow READ drawsInOwnWindow NOTIFY drawsInOwnWindowChanged)
    // How far the figure stands from this item's place in the scene: its host may hold the item
    // still while the figure moves in its own window, so that the scene draws no frame for a move.
    // The own window, the hit test's callers and the pacing of the looks add it.
    Q_PROPERTY(QPointF placeShift READ placeShift WRITE setPlaceShift NOTIFY placeShiftChanged)

public:
    explicit NativeSpineRenderView(QQuickItem* parent = nullptr);
    ~NativeSpineRenderView() override;

    // The figure to show; null shows nothing. A different source drops the hit mask.
    void setFrameSource(std::shared_ptr<NativeSpineRenderFrameSource> source);
    std::shared_ptr<NativeSpineRenderFrameSource> frameSource() const { return m_source; }
    // The clock the view's own playback clock runs on.
    void setClock(Clock* clock);

    double timelineTime() const { return m_timelineTime; }
    void setTimelineTime(double time);
    bool usesInternalPlaybackClock() const { return m_usesInternalPlaybackClock; }
    void setUsesInternalPlaybackClock(bool uses);
    bool buildsLiveHitMask() const { return m_buildsLiveHitMask; }
    void setBuildsLiveHitMask(bool builds);
    double maximumFrameRate() const { return m_maximumFrameRate; }
    void setMaximumFrameRate(double framesPerSecond);
    // The mask of the frame drawn last, built the first time it is asked for: most frames are
    // drawn with the pointer nowhere near the figure, and nobody asks.
    const std::optional<NativeSpineRenderFrameHitMask>& liveHitMask() const;
    bool hasLiveHitMask() const { return liveHitMask().has_value(); }
    // Whether a drawn frame has the say on hits (building the mask, a frame drawn), without
    // building its mask: a frame that covers nothing takes no hit.
    bool masksDrawnFrame() const { return m_buildsLiveHitMask && m_hitMaskFrame; }
    bool drawsOnProcessor() const { return m_drawsOnProcessor; }
    bool mayDrawInOwnWindow() const { return m_mayDrawInOwnWindow; }
    void setMayDrawInOwnWindow(bool may);
    bool drawsInOwnWindow() const { return m_ownWindowFollower.isInOwnWindow(); }
    QPointF placeShift() const { return m_placeShift; }
    void setPlaceShift(QPointF shift);
    // The window of the view's own, while it has one (shown or not); for tests and diagnostics.
    const NativeSpineFigureWindow* ownWindow() const;
    // A picture the own window draws under the figure, its top left corner at `at` in the view's
    // pixels (NativeSpineOwnWindowFollower::setUnderlay): the ground shadow, so that a step of a
    // walk moves one window. Null draws none.
    void setOwnWindowUnderlay(const QImage* underlay, QPoint at, bool redrawn);

    // Whether the live hit mask covers a point in item coordinates (false without a mask). A point
    // off the view builds no mask.
    Q_INVOKABLE bool hitTest(QPointF point) const;

    // Asks the source for a frame before the next picture (the figure's state changed).
    Q_INVOKABLE void requestFrame();
    // The host moved the view (a walk's step): a look due before the next refresh is taken in
    // now, so its pose goes into the frame the move asks for rather than a frame of its own.
    Q_INVOKABLE void joinMove();

    // Frames the source reported as changed and this view drew; for tests and diagnostics.
    int drawnFrameCount() const { return m_drawnFrameCount; }
    // Masks built from frames (not found among the kept ones); for tests and diagnostics.
    std::size_t builtHitMaskCount() const { return m_keptHitMasks.madeCount(); }
    // Times the view asked its window for a polish or a new picture; for tests and diagnostics.
    int windowRequestCount() const { return m_windowRequestCount; }
    // Whether the view's own clock is ticking; it rests while the view or its window is hidden.
    bool isTicking() const;

signals:
    void timelineTimeChanged();
    void usesInternalPlaybackClockChanged();
    void buildsLiveHitMaskChanged();
    void maximumFrameRateChanged();
    // The mask came or went with no frame of its own (another figure, none, building switched on
    // or off). A drawn frame brings its own mask unannounced: read it once the window has drawn.
    void liveHitMaskChanged();
    void drawsOnProcessorChanged();
    void mayDrawInOwnWindowChanged();
    void drawsInOwnWindowChanged();
    void placeShiftChanged();
    // A changed frame was handed to the scene graph.
    void frameDrawn();

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Follows the window's frames, visibility and place, once per window the view comes to.
    void watchWindow();
    void updateTicking();
    double tickerRate() const;
    double screenRefreshRate() const;
    void tick();
    // The next look of the view's own clock, `wait` seconds from now.
    void scheduleLook(double wait);
    // The window draws a frame: a look due before its next refresh is taken into this one.
    void joinWindowFrame();
    // Takes the next look now when it is due before the next refresh.
    void takeDueLook();
    // Asks the source for the current frame and hands a changed one to the scene graph.
    void pullFrame();
    // Follows a look through the loop of a figure posed on the grid: the next look that draws,
    // when the loop before knew it.
    std::optional<NativeSpineLoopLooks::Look> followLoop(bool drew, double now);
    // Whether the item has kept its place in the scene for a while, as of this look.
    bool standsInPlace(double now);
    double clockSeconds() const;
    // The frame the live mask is to be of; announces a mask that comes or goes.
    void setHitMaskFrame(std::shared_ptr<const NativeSpineRenderFrame> frame);
    QSGNode* gpuNode(QSGNode* oldNode);
    QSGNode* processorNode(QSGNode* oldNode);

    std::shared_ptr<NativeSpineRenderFrameSource> m_source;
    Clock* m_clock = nullptr;
    std::unique_ptr<ClockTimer> m_ticker;
    double m_tickerRate = 0;
    // Clock seconds the ticker's next look is due at, and whether a look came since the window's
    // last frame (that frame may be the look's own picture, which no look joins).
    double m_nextLookAt = 0;
    bool m_lookedSinceWindowFrame = false;
    // Clock seconds of the last frame a tick drew, and how far the last look found the figure
    // moved: together they pace the ticks.
    std::optional<double> m_lastDrawnAt;
    std::optional<float> m_lastLookDisplacement;
    // What the last tick found when it drew nothing: a pose that gets no farther holds still.
    std::optional<float> m_passedOverDisplacement;
    // Seconds between the points of a looping clip's time the pose is sampled at (0: its exact
    // times), and the step the last look was sampled with.
    double m_gridStep = 0;
    double m_lastLookGridStep = 0;
    // Where the view stood in the scene when last asked (standsInPlace), and the item's place in
    // the scene as mapped since the scene's last frame began (none: to be mapped again).
    std::optional<QPointF> m_lastLookPlace;
    std::optional<QPointF> m_scenePlace;
    std::optional<double> m_lastMovedAt;
    std::optional<NativeSpineGridSample> m_lastLookGridSample;
    // The looks of the loop before, and the contents of the frame the last look drew.
    NativeSpineLoopLooks m_loopLooks;
    std::optional<std::uint64_t> m_lastDrawnContents;
    QPointer<QQuickWindow> m_watchedWindow;
    double m_timelineTime = 0;
    bool m_usesInternalPlaybackClock = false;
    bool m_buildsLiveHitMask = false;
    double m_maximumFrameRate = 0;
    bool m_drawsOnProcessor = false;
    std::shared_ptr<const NativeSpineRenderFrame> m_hitMaskFrame;
    // Built from m_hitMaskFrame when asked; a looping idle's poses come back, and their masks with
    // them.
    mutable std::shared_ptr<const NativeSpineRenderFrame> m_liveHitMaskFrame;
    mutable std::optional<NativeSpineRenderFrameHitMask> m_liveHitMask;
    mutable NativeSpineKeptHitMasks m_keptHitMasks;

    // Handed from the GUI thread to updatePaintNode, which runs while the GUI thread waits.
    std::shared_ptr<const NativeSpineRenderFrame> m_frame;
    std::shared_ptr<NativeSpineAtlasTextureCache> m_frameCache;
    QSizeF m_frameDrawableSize;
    // Whether m_frame was posed on its clip's grid: such a pose comes back with the loop.
    bool m_frameOnGrid = false;
    bool m_frameDirty = false;
    int m_drawnFrameCount = 0;
    int m_windowRequestCount = 0;

    // Render thread: the cache whose textures the current nodes use, and where the last picture
    // handed to the processor's nodes stood on the device.
    std::shared_ptr<NativeSpineAtlasTextureCache> m_nodeCache;
    std::optional<QPointF> m_lastNodePlace;

    bool m_mayDrawInOwnWindow = false;
    QPointF m_placeShift;
    // A move of the own window asked for and not yet made: made once the host's bindings settled.
    bool m_shiftFollowPending = false;
    // Declared last, so it goes before the frame and the settings it reads.
    NativeSpineOwnWindowFollower m_ownWindowFollower{{*this, m_mayDrawInOwnWindow, m_drawsOnProcessor,
                                                      m_frame, m_frameCache, m_frameDrawableSize,
                                                      m_frameOnGrid, m_placeShift}};
};

} // namespace plumora
