#pragma once

#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindowFit.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineKeptRaster.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSizeF>

#include <memory>
#include <optional>

class QQuickItem;
class QQuickWindow;

namespace plumora {

class NativeSpineAtlasTextureCache;
class NativeSpineFigureWindow;
struct NativeSpineRenderFrame;

// Where a render view's frames go: into a window of the figure's own just above its scene's
// window (NativeSpineFigureWindow) while that shows exactly what the scene would, otherwise into
// the scene. There it draws the view's held frame into a picture kept from frame to frame, sending
// only the changed pixels. Until the own window shows its first picture the scene goes on drawing
// the figure, and on the way back the own window hides only once the scene drew a frame with it.
class NativeSpineOwnWindowFollower : public QObject
{
    Q_OBJECT

public:
    // What the follower reads of its view; the view owns the follower, so all of it outlives it.
    struct Parts
    {
        const QQuickItem& view;
        const bool& mayDraw;
        const bool& drawsOnProcessor;
        // The frame the view holds, the atlas it is drawn from and its size in drawable pixels.
        const std::shared_ptr<const NativeSpineRenderFrame>& frame;
        const std::shared_ptr<NativeSpineAtlasTextureCache>& frameCache;
        const QSizeF& frameDrawableSize;
        // Whether the frame was posed on its clip's grid, so that it comes back with the loop.
        const bool& frameOnGrid;
        // How far the figure stands from the view's place in the scene (the view's placeShift).
        const QPointF& placeShift;
    };

    explicit NativeSpineOwnWindowFollower(Parts parts);
    ~NativeSpineOwnWindowFollower() override;

    // Moves the frames to the own window or back to the scene as misfit() says; with
    // `sceneAsked` the scene's window is drawing a frame, which may have brought an item over the
    // figure. Between two frames of the scene, a frame of the figure that changes nothing the
    // look read keeps what the last look found: the scene's items stand as they stood.
    void follow(bool sceneAsked);
    // The scene's window begins a frame or moved: the next follow looks at the scene again.
    void sceneChanged() { m_fit.reset(); }
    // The figure's place moved by the view's shift alone, with no frame of the scene: the own
    // window follows it, and items of the scene over its new place send it back to the scene.
    void followShift();
    // Draws the held frame into the own window, only where it changed, at the place the follow
    // just before it found.
    void present();
    // The view left its scene's window: the own window belonged to that one.
    void dropWindow();
    // A picture the own window draws under the figure (its ground shadow), its top left corner at
    // `at` from the view's (NativeSpineFigureWindow::setUnderlay); null draws none.
    void setUnderlay(const QImage* underlay, QPoint at, bool redrawn);

    bool isInOwnWindow() const { return m_inOwnWindow; }
    // Whether the own window has the frames and has shown them: the scene need draw no figure.
    bool showsFigure() const;
    // The own window, while there is one (shown or not).
    const NativeSpineFigureWindow* window() const { return m_ownWindow.get(); }

signals:
    void inOwnWindowChanged();
    // The frames came back to the scene, which is to draw the held frame again.
    void backInScene();
    // The own window showed its first picture: the scene may drop the figure.
    void pictureShown();

private:
    // Whether and how a look asks for items drawn over the figure: those can only come with a
    // frame of the scene's window, and between two such frames they stand as they are.
    enum class OverlapCheck {
        none,
        // Walks the scene's items now.
        now,
        // Asks the items found over the figure's view since the scene's last frame.
        keptCover,
    };
    // Why the own window would not show what the scene would (null when it would, `corner` then
    // the figure's top left corner in the scene: the view's, moved by the shift), looking for
    // items drawn over the figure as `overlap` says.
    const char* misfit(OverlapCheck overlap, QPointF& corner) const;
    // Moves the frames to the own window or back to the scene as misfit() says.
    void settle(OverlapCheck overlap);
    void enter();
    void leave();
    // Where the figure stands in the scene: the view's place moved by the shift.
    QPointF sceneCorner() const;
    // The part of the picture inside the scene's window (picture pixels), and the picture's
    // corner on the screen, for the view's corner at `corner` in the scene. The corner is mapped
    // once per look and handed to both: mapping walks every ancestor's transform.
    QRect shownPart(QPointF corner) const;
    QPoint place(QPointF corner) const;

    Parts m_parts;
    // Whether this windowing system shows the own window over the scene's (the platform does not
    // change while the program runs).
    const bool m_platformHolds;
    bool m_inOwnWindow = false;
    // What a look read apart from the scene's items and their places, which only a frame of the
    // scene changes.
    struct FitInputs
    {
        bool mayDraw;
        bool drawsOnProcessor;
        bool hasFrame;
        QSizeF drawableSize;
        QPointF placeShift;
        const QQuickWindow* scene;
        bool sceneVisible;
        bool viewVisible;
        bool operator==(const FitInputs&) const = default;
    };
    FitInputs fitInputs() const;
    // Where the last look placed the figure, when it fitted: the part of the picture inside the
    // scene's window and the picture's corner on the screen. A present follows a follow, and
    // mapping the view again would walk its ancestors twice a frame.
    struct Fit
    {
        FitInputs inputs;
        QRect shown;
        QPoint place;
    };
    std::optional<Fit> m_fit;
    // The items drawn over the view as the scene stood since its last frame, found when first
    // asked: a walk's steps ask again and again while the scene draws nothing.
    mutable std::optional<NativeSpineItemsDrawnOver> m_cover;
    // The reason last logged, so that each change of it is logged once.
    const char* m_lastMisfit = nullptr;
    std::unique_ptr<NativeSpineFigureWindow> m_ownWindow;
    const QImage* m_underlay = nullptr;
    QPoint m_underlayAt;
    // The picture the own window shows (kept as the scene's node keeps its own, and dropped when
    // the frames go back to the scene) and the atlas it was drawn from.
    NativeSpineKeptRaster m_ownRaster;
    std::shared_ptr<NativeSpineAtlasTextureCache> m_ownRasterCache;
};

} // namespace plumora
