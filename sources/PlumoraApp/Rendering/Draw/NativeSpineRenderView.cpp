#include "PlumoraApp/Rendering/Draw/NativeSpineRenderView.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineLookPacing.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineOwnWindowFollower.h"
#include "PlumoraApp/Rendering/Draw/NativeSpinePassesNode.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineRasterNode.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineRasterPlacement.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineRenderFrameSource.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineFrameContents.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"

#include "PlumoraAppSupport/ClockTimer.h"

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <utility>

// One line per frame of a figure handed to its window, for the benchmarks that count them; off
// unless asked for (QT_LOGGING_RULES).
Q_LOGGING_CATEGORY(lcRenderViewFrames, "com.plumora.app.rendering.frames", QtWarningMsg)

namespace plumora {

namespace {

// On its own clock the view draws a pose once some part of the figure moved a whole pixel: the
// smaller moves between change little more than the shading of an edge, and a breathing idle
// (about 10 px/s at its fastest part) steps a pixel or two about six times a second rather than
// under a pixel twelve times, each frame spared a wake-up and a picture.
constexpr float kRenderViewStillWithinPixels = 1.0f;
constexpr double kRenderViewRestInterval = 0.25;
// Slow motion draws at most 12 frames a second: below 30 px/s no part steps more than 2.5 px
// from one frame to the next. Each frame spared is the CPU of a whole frame of the window.
constexpr double kRenderViewSlowFrameInterval = 1.0 / 12.0;
constexpr double kRenderViewSlowBelow = 30.0;
// Faster motion of a figure standing in place (a lively idle) is posed on a finer grid, at most
// 24 poses a second, which a looping idle shows again every loop. A figure moving across the scene
// (a walk) is posed on the grid of its frame rate, never the slow one: as many poses a second as
// at its exact times, so its feet keep to its path, and every loop shows the first one's frames.
constexpr double kRenderViewInPlaceGridStep = 1.0 / 24.0;
// Standing in place: not moved in the scene for this long (a walk moves it on most frames).
constexpr double kRenderViewInPlaceAfter = 0.5;

bool renderViewUsesProcessor(const QQuickWindow* window)
{
    return window && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

} // namespace

NativeSpineRenderView::NativeSpineRenderView(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(&m_ownWindowFollower, &NativeSpineOwnWindowFollower::inOwnWindowChanged, this,
            &NativeSpineRenderView::drawsInOwnWindowChanged);
    // The scene draws the figure again, or drops it once the own window shows it.
    connect(&m_ownWindowFollower, &NativeSpineOwnWindowFollower::backInScene, this, [this] {
        m_frameDirty = true;
        ++m_windowRequestCount;
        update();
    });
    connect(&m_ownWindowFollower, &NativeSpineOwnWindowFollower::pictureShown, this, [this] { update(); });
}

NativeSpineRenderView::~NativeSpineRenderView() = default;

void NativeSpineRenderView::setFrameSource(std::shared_ptr<NativeSpineRenderFrameSource> source)
{
    if (source == m_source)
        return;
    m_source = std::move(source);
    m_gridStep = 0;
    m_keptHitMasks.clear();
    setHitMaskFrame(nullptr);
    requestFrame();
}

void NativeSpineRenderView::setClock(Clock* clock)
{
    m_ticker.reset();
    m_clock = clock;
    updateTicking();
}

void NativeSpineRenderView::setTimelineTime(double time)
{
    if (time != m_timelineTime) {
        m_timelineTime = time;
        emit timelineTimeChanged();
    }
    requestFrame();
}

void NativeSpineRenderView::setUsesInternalPlaybackClock(bool uses)
{
    if (uses != m_usesInternalPlaybackClock) {
        m_usesInternalPlaybackClock = uses;
        m_gridStep = 0;
        emit usesInternalPlaybackClockChanged();
    }
    updateTicking();
    requestFrame();
}

void NativeSpineRenderView::setBuildsLiveHitMask(bool builds)
{
    if (builds == m_buildsLiveHitMask)
        return;
    m_buildsLiveHitMask = builds;
    emit buildsLiveHitMaskChanged();
    if (m_hitMaskFrame)
        emit liveHitMaskChanged();
    if (builds)
        requestFrame();
}

void NativeSpineRenderView::setMaximumFrameRate(double framesPerSecond)
{
    const double rate = std::isfinite(framesPerSecond) && framesPerSecond > 0 ? framesPerSecond : 0.0;
    if (rate == m_maximumFrameRate)
        return;
    m_maximumFrameRate = rate;
    emit maximumFrameRateChanged();
    updateTicking();
}

const std::optional<NativeSpineRenderFrameHitMask>& NativeSpineRenderView::liveHitMask() const
{
    std::shared_ptr<const NativeSpineRenderFrame> frame = m_buildsLiveHitMask ? m_hitMaskFrame : nullptr;
    if (frame != m_liveHitMaskFrame) {
        m_liveHitMask = m_keptHitMasks.maskOf(frame);
        m_liveHitMaskFrame = std::move(frame);
    }
    return m_liveHitMask;
}

void NativeSpineRenderView::setHitMaskFrame(std::shared_ptr<const NativeSpineRenderFrame> frame)
{
    const bool had = m_hitMaskFrame != nullptr;
    m_hitMaskFrame = std::move(frame);
    if (m_buildsLiveHitMask && had != (m_hitMaskFrame != nullptr))
        emit liveHitMaskChanged();
}

bool NativeSpineRenderView::hitTest(QPointF point) const
{
    if (!(width() > 0) || !(height() > 0) || !QRectF(0, 0, width(), height()).contains(point))
        return false;
    const std::optional<NativeSpineRenderFrameHitMask>& mask = liveHitMask();
    return mask && mask->contains(point.x() / width(), 1.0 - point.y() / height());
}

void NativeSpineRenderView::requestFrame()
{
    if (!window())
        return;
    ++m_windowRequestCount;
    polish();
    // The host changed something: the motion measured so far may no longer hold, and a new clip
    // or placement is shown at its exact time until its motion is judged slow again.
    m_gridStep = 0;
    m_loopLooks.clear();
    m_lastDrawnContents.reset();
    if (isTicking())
        scheduleLook(1.0 / m_tickerRate);
}

void NativeSpineRenderView::scheduleLook(double wait)
{
    m_nextLookAt = clockSeconds() + wait;
    m_ticker->start(seconds(wait), [this] { tick(); });
}

void NativeSpineRenderView::joinWindowFrame()
{
    // Asked before the window synchronises its items, so the pose pulled here is in this frame,
    // though its request for a picture has the window draw a second, empty one straight after.
    // A frame that follows a look shows that look's pose, or the pose held still: joining it would
    // look twice a frame.
    // The scene's items may have moved since its last frame: a pose pulled now looks at them.
    m_ownWindowFollower.sceneChanged();
    m_scenePlace.reset();
    if (std::exchange(m_lookedSinceWindowFrame, false))
        return;
    takeDueLook();
}

void NativeSpineRenderView::joinMove()
{
    // The window has not begun the frame the move asks for: a look already taken goes into it.
    if (!m_lookedSinceWindowFrame)
        takeDueLook();
}

void NativeSpineRenderView::takeDueLook()
{
    if (!isTicking() || clockSeconds() + 1.0 / screenRefreshRate() < m_nextLookAt)
        return;
    tick();
}

void NativeSpineRenderView::watchWindow()
{
    // Followed here rather than on a scene change only: an item made inside a window gets its
    // first scene change while it is still being constructed.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            disconnect(m_watchedWindow, nullptr, this, nullptr);
        m_watchedWindow = window();
        if (m_watchedWindow) {
            connect(m_watchedWindow, &QWindow::visibleChanged, this, [this] {
                updateTicking();
                m_ownWindowFollower.follow(false);
            });
            connect(m_watchedWindow, &QQuickWindow::afterAnimating, this,
                    &NativeSpineRenderView::joinWindowFrame);
            // Every frame of the scene asks where the figure's frames go, before the scene takes
            // the items' nodes (the software scene graph draws on this thread: only there can
            // the own window stand in for it).
            connect(
                m_watchedWindow, &QQuickWindow::beforeSynchronizing, this,
                [this] {
                    if (QThread::currentThread() == thread())
                        m_ownWindowFollower.follow(true);
                },
                Qt::DirectConnection);
            // The scene's window moved (to another screen, say) without drawing a frame.
            const auto followWindowMove = [this] {
                m_ownWindowFollower.sceneChanged();
                m_ownWindowFollower.follow(false);
            };
            connect(m_watchedWindow, &QWindow::xChanged, this, followWindowMove);
            connect(m_watchedWindow, &QWindow::yChanged, this, followWindowMove);
        }
    }
}

void NativeSpineRenderView::updateTicking()
{
    watchWindow();
    // A hidden figure (no companion, a closed stage, a minimised window) asks for no frames;
    // showing it again starts the ticker and asks for the current frame.
    if (!m_usesInternalPlaybackClock || !m_clock || !window() || !isVisible() || !window()->isVisible()) {
        m_ticker.reset();
        return;
    }
    if (m_ticker && m_ticker->isActive() && m_tickerRate == tickerRate())
        return;
    if (!m_ticker)
        m_ticker = std::make_unique<ClockTimer>(*m_clock);
    m_tickerRate = tickerRate();
    scheduleLook(1.0 / m_tickerRate);
}

double NativeSpineRenderView::screenRefreshRate() const
{
    const QScreen* screen = window() ? window()->screen() : nullptr;
    return screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
}

double NativeSpineRenderView::tickerRate() const
{
    // Never more often than the screen shows frames, nor than the host allows.
    double rate = screenRefreshRate();
    if (m_maximumFrameRate > 0)
        rate = std::min(rate, m_maximumFrameRate);
    return rate;
}

bool NativeSpineRenderView::isTicking() const
{
    return m_ticker && m_ticker->isActive();
}

void NativeSpineRenderView::tick()
{
    // Asked here rather than through a polish: a polish makes the window draw a whole frame
    // even when the figure held still. Only a changed frame asks the window for one.
    m_lookedSinceWindowFrame = true;
    const double now = clockSeconds();
    const std::optional<double> drawnBefore = m_lastDrawnAt;
    const int drawn = m_drawnFrameCount;
    pullFrame();
    const bool drew = m_drawnFrameCount != drawn;
    if (drew)
        m_lastDrawnAt = now;
    // A drawn frame is measured from the one drawn before it, a passed-over pose from the last
    // drawn frame.
    const std::optional<double> reference = drew ? drawnBefore : m_lastDrawnAt;
    const NativeSpineLookPacing pacing{1.0 / m_tickerRate, kRenderViewRestInterval,
                                       kRenderViewStillWithinPixels, kRenderViewSlowFrameInterval,
                                       kRenderViewSlowBelow};
    const std::optional<float> displacement = reference ? m_lastLookDisplacement : std::nullopt;
    const double sinceReference = reference ? now - *reference : 0.0;
    std::optional<NativeSpineLookGrid> grid;
    if (m_lastLookGridSample)
        grid = NativeSpineLookGrid{m_lastLookGridSample->heldFor, m_lastLookGridStep,
                                   m_lastLookGridSample->samePoint};
    double wait =
        nativeSpineNextLookDelay(pacing, displacement, drew, sinceReference, m_passedOverDisplacement, grid);
    // A look at the point the look before saw learnt nothing about the motion.
    if (!grid || !grid->samePoint || drew) {
        m_passedOverDisplacement = drew ? std::nullopt : displacement;
        // A change within a clip sampled on the grid (an attachment swapped, a colour keyed) is
        // as much a function of the grid point as the pose: it keeps the grid.
        const bool changedOnGrid = !displacement && m_lastLookGridSample && m_gridStep > 0;
        if (!changedOnGrid) {
            // A walk slows at the end of each stride and speeds up at once: the slow rate's
            // grid would hold its poses past the stride's next steps.
            m_gridStep = !standsInPlace(now) ? 1.0 / m_tickerRate
                         : nativeSpineLookIsSlow(pacing, displacement, sinceReference)
                             ? kRenderViewSlowFrameInterval
                             : kRenderViewInPlaceGridStep;
        }
    }
    if (const std::optional<NativeSpineLoopLooks::Look> learnt = followLoop(drew, now)) {
        wait = learnt->after;
        m_gridStep = learnt->gridStep;
    }
    // The pull may have hidden the view, which drops the ticker.
    if (m_ticker)
        scheduleLook(wait);
}

std::optional<NativeSpineLoopLooks::Look> NativeSpineRenderView::followLoop(bool drew, double now)
{
    // Only a pose sampled on the grid of a clip's time comes back with the loop.
    if (!m_frame || !m_usesInternalPlaybackClock || !(m_lastLookGridStep > 0) || !m_lastLookGridSample) {
        m_loopLooks.clear();
        m_lastDrawnContents.reset();
        return std::nullopt;
    }
    if (!drew) {
        m_loopLooks.passedOver();
        return std::nullopt;
    }
    const std::uint64_t contents = nativeSpineFrameContentHash(*m_frame);
    const std::optional<std::uint64_t> reference = std::exchange(m_lastDrawnContents, contents);
    return m_loopLooks.drew(reference, contents, now, m_lastLookGridStep, m_lastLookGridSample->heldFor);
}

bool NativeSpineRenderView::standsInPlace(double now)
{
    // Mapping the item to the scene walks every ancestor's transform, a good part of a look's
    // work: it is mapped again only once the scene began a frame (which any move of the item or
    // an ancestor asks for) or the item's own geometry changed. A move found a look late, or
    // between two asks, counts from the later look, which only keeps the in-place grid away a
    // little longer.
    if (!m_scenePlace)
        m_scenePlace = mapToScene(QPointF(0, 0));
    const QPointF place = *m_scenePlace + m_placeShift;
    // A view asked for the first time has not been seen to move.
    if (m_lastLookPlace && *m_lastLookPlace != place)
        m_lastMovedAt = now;
    m_lastLookPlace = place;
    return !m_lastMovedAt || now - *m_lastMovedAt >= kRenderViewInPlaceAfter;
}

double NativeSpineRenderView::clockSeconds() const
{
    return m_clock ? toSeconds(m_clock->monotonicNow()) : m_timelineTime;
}

void NativeSpineRenderView::updatePolish()
{
    pullFrame();
}

void NativeSpineRenderView::pullFrame()
{
    watchWindow();
    const bool processor = renderViewUsesProcessor(window());
    if (processor != m_drawsOnProcessor) {
        m_drawsOnProcessor = processor;
        emit drawsOnProcessorChanged();
    }
    m_lastLookDisplacement.reset();
    m_lastLookGridSample.reset();
    auto clearPicture = [this] {
        setHitMaskFrame(nullptr);
        if (!m_frame)
            return;
        m_frame.reset();
        m_frameCache.reset();
        m_ownWindowFollower.follow(false);
        m_frameDirty = true;
        ++m_windowRequestCount;
        update();
    };
    if (!m_source)
        return clearPicture();
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSizeF drawableSize(std::round(width() * ratio), std::round(height() * ratio));
    const double time = m_usesInternalPlaybackClock ? clockSeconds() : m_timelineTime;
    const float stillWithin = m_usesInternalPlaybackClock ? kRenderViewStillWithinPixels : 0.0f;
    // Slow motion, and any motion of a figure standing in place, on the view's own clock is posed
    // on a grid of the clip's time: the same moments of every loop, drawn from bit-identical
    // frames.
    const double samplingStep = m_usesInternalPlaybackClock ? m_gridStep : 0.0;
    m_lastLookGridStep = samplingStep;
    const NativeSpineFrameResult result =
        m_source->frame({drawableSize, time, m_usesInternalPlaybackClock, stillWithin, samplingStep});
    m_lastLookDisplacement = result.displacement;
    m_lastLookGridSample = result.gridSample;
    if (!result.frame)
        return clearPicture();

    const bool unchanged = !result.changed && m_frame && m_frameDrawableSize == drawableSize;
    if (!unchanged || !m_hitMaskFrame)
        setHitMaskFrame(result.frame);
    if (unchanged)
        return;
    m_frame = result.frame;
    m_frameCache = m_source->atlasTextureCache();
    m_frameDrawableSize = drawableSize;
    m_frameOnGrid = result.gridSample.has_value();
    m_frameDirty = true;
    ++m_drawnFrameCount;
    if (m_ownWindowFollower.isInOwnWindow())
        m_ownWindowFollower.follow(false);
    if (m_ownWindowFollower.isInOwnWindow())
        m_ownWindowFollower.present();
    // Until the own window shows its first picture the scene goes on drawing the figure.
    if (!m_ownWindowFollower.showsFigure()) {
        ++m_windowRequestCount;
        update();
    }
    // How far the figure moved since the frame drawn before, for the benchmarks that ask whether
    // drawn frames show a visible step ("changed": more than the pose's place changed), and a
    // hash of the frame's exact contents, for those that count how many differ.
    if (lcRenderViewFrames().isDebugEnabled()) {
        const QString moved =
            result.displacement ? QString::number(*result.displacement, 'f', 3) : QStringLiteral("changed");
        qCDebug(lcRenderViewFrames).noquote()
            << "figure frame drawn" << objectName() << "moved" << moved << "frame"
            << QString::number(
                   nativeSpineMixHash(nativeSpineFrameContentHash(*m_frame),
                                      qHashMulti(0, m_frame->size.width(), m_frame->size.height())),
                   16);
    }
    emit frameDrawn();
}

QSGNode* NativeSpineRenderView::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return renderViewUsesProcessor(window()) ? processorNode(oldNode) : gpuNode(oldNode);
}

QSGNode* NativeSpineRenderView::gpuNode(QSGNode* oldNode)
{
    const bool frameChanged = std::exchange(m_frameDirty, false);
    return nativeSpinePassesNode(oldNode, *window(), height(), m_frame.get(), m_frameCache, frameChanged);
}

QSGNode* NativeSpineRenderView::processorNode(QSGNode* oldNode)
{
    auto* root = static_cast<NativeSpineRasterNode*>(oldNode);
    // The own window shows the figure: the scene draws none. Until that window has shown its
    // first picture the scene goes on showing the figure, so no frame lacks it.
    if (!m_frame || !m_frameCache || m_ownWindowFollower.showsFigure()) {
        // A dirty empty frame clears the picture; a clean one was cleared before.
        m_frameDirty = false;
        delete root;
        return nullptr;
    }
    if (!root)
        root = new NativeSpineRasterNode;
    if (root->cache != m_frameCache) {
        root->raster.reset();
        root->cache = m_frameCache;
    }
    std::vector<int> changedTiles;
    // A new node (the scene graph may have dropped the old one) draws the held frame again.
    if (std::exchange(m_frameDirty, false) || !oldNode) {
        const std::size_t rasterisedBefore = root->raster.rasterisedFrameCount();
        changedTiles =
            root->raster.update(m_frame, m_frameDrawableSize.toSize(), m_frameCache->premultipliedPages(),
                                m_frameCache->premultipliedAlpha(), m_frameOnGrid);
        // Whether the picture was drawn or came from the kept ones, for measuring how much of an
        // idle loop the kept pictures hold.
        qCDebug(lcRenderViewFrames).noquote()
            << "figure picture" << objectName()
            << (root->raster.rasterisedFrameCount() != rasterisedBefore ? "drawn" : "copied") << "size"
            << root->raster.drawnRect().width() << "x" << root->raster.drawnRect().height() << "holding"
            << root->raster.drawnPictures().pictureCount() << "pictures"
            << root->raster.drawnPictures().byteCount() / 1024 << "KB";
    }
    const QImage& picture = root->raster.image();
    if (picture.isNull()) {
        delete root;
        return nullptr;
    }
    bool mapped = false;
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QTransform toDevice = itemTransform(nullptr, &mapped) * QTransform::fromScale(ratio, ratio);
    // The drawn part lies at whole frame pixels, so it lands pixel for pixel when the frame does.
    const bool pixelForPixel =
        mapped && nativeSpineRasterLandsPixelForPixel(toDevice, size() * ratio, picture.size());
    const QPointF place = toDevice.map(QPointF(0, 0));
    const bool moved = m_lastNodePlace && *m_lastNodePlace != place;
    m_lastNodePlace = place;
    using Layout = NativeSpineRasterNode::Layout;
    root->present(*window(), changedTiles,
                  !pixelForPixel ? Layout::smoothedWhole
                  : moved        ? Layout::whole
                                 : Layout::tiles,
                  size());
    return root;
}

void NativeSpineRenderView::setMayDrawInOwnWindow(bool may)
{
    if (may == m_mayDrawInOwnWindow)
        return;
    m_mayDrawInOwnWindow = may;
    emit mayDrawInOwnWindowChanged();
    if (!may)
        m_ownWindowFollower.follow(false);
    else if (window())
        window()->update();
}

void NativeSpineRenderView::setPlaceShift(QPointF shift)
{
    if (shift == m_placeShift)
        return;
    m_placeShift = shift;
    emit placeShiftChanged();
    // The host sets the shift and its items' places in one go, in any order: the own window
    // moves once both are settled, before the event loop sleeps again.
    if (m_shiftFollowPending)
        return;
    m_shiftFollowPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_shiftFollowPending = false;
            // The move is the own window's frame: a pose due by the next refresh goes with it.
            if (m_ownWindowFollower.isInOwnWindow())
                takeDueLook();
            m_ownWindowFollower.followShift();
        },
        Qt::QueuedConnection);
}

const NativeSpineFigureWindow* NativeSpineRenderView::ownWindow() const
{
    return m_ownWindowFollower.window();
}

void NativeSpineRenderView::setOwnWindowUnderlay(const QImage* underlay, QPoint at, bool redrawn)
{
    m_ownWindowFollower.setUnderlay(underlay, at, redrawn);
}

void NativeSpineRenderView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_scenePlace.reset();
    if (newGeometry.size() != oldGeometry.size()) {
        requestFrame();
        update();
    }
}

void NativeSpineRenderView::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemParentHasChanged)
        m_scenePlace.reset();
    if (change == ItemSceneChange) {
        m_ownWindowFollower.dropWindow();
        updateTicking();
        requestFrame();
    } else if (change == ItemVisibleHasChanged) {
        updateTicking();
        m_ownWindowFollower.follow(false);
        if (isVisible())
            requestFrame();
    }
}

} // namespace plumora
