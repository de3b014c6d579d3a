#pragma once

#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindowX11Move.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindowX11Put.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineHeldSteps.h"
#include "PlumoraApp/Rendering/Raster/NativeSpinePictureStep.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QRegion>
#include <QWindow>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace plumora {

// A figure's kept picture shown in a window of its own, without a scene graph: frameless,
// transparent, never focused and transparent for input (the window below keeps every click), only
// its changed pixels sent to the window server: put straight into the X window where its pixels
// are laid out as the picture's (NativeSpineFigureWindowX11Put), else copied into a backing store
// and flushed from there (another windowing system, no translucent visual). On X11 its moves
// bring the program no notice back (NativeSpineFigureWindowX11Move). It is the transient of the
// window the figure belongs to, so window managers stack it just above that window and move it
// with it in the stacking order.
class NativeSpineFigureWindow : public QWindow
{
    Q_OBJECT

public:
    explicit NativeSpineFigureWindow(QWindow& belongsTo);
    ~NativeSpineFigureWindow() override;

    // Sent to the window (through the application's event filters) each time just before it
    // shows: whoever places the program's windows gives it then the hints a window manager reads
    // only before a window shows (no taskbar entry, no input, its frame included).
    static QEvent::Type aboutToShowEventType();

    // Shows `picture` (premultiplied ARGB32, one pixel a logical pixel) with its top left corner
    // at `globalPlace`, where only `changed` (disjoint boxes, picture pixels) differs from what
    // the window showed. The picture is read, not copied (a copy would make its owner's next
    // write copy it whole): it must outlive the window or the next call. `step`, when the change
    // is a step between two kept pictures, lets the server hold the step's pixels once it comes
    // round again (NativeSpineHeldSteps), for presentStep to show.
    void present(const QImage& picture, const QRect& shown, std::span<const QRect> changed,
                 QPoint globalPlace, const NativeSpinePictureStep& step = {});
    void present(const QImage& picture, const QRect& shown, const QRegion& changed, QPoint globalPlace)
    {
        present(picture, shown, std::span<const QRect>(changed.begin(), changed.end()), globalPlace);
    }
    // Shows `step` from what the server holds of it, as present would show the picture after it,
    // without reading the picture, which may then lag behind: before the window next reads it
    // (an expose, a shadow's change), it calls the catch-up (setCatchUp) to bring it up to date.
    // False, with nothing sent, where the server holds no such step, the window may not show
    // what it was held for (another part shown, a shadow changed or due), or there is no catch-up.
    bool presentStep(const NativeSpinePictureStep& step, const QRect& shown, QPoint globalPlace);
    // Brings the picture presented last up to date after presentStep.
    void setCatchUp(std::function<void()> catchUp) { m_catchUp = std::move(catchUp); }
    // Steps the server holds; for tests and diagnostics.
    const NativeSpineHeldSteps& heldSteps() const { return m_held; }
    // Moves the picture's corner to `globalPlace`, showing its part `shown`, without drawing; a
    // change of that part draws it whole.
    void moveTo(const QRect& shown, QPoint globalPlace);
    // A picture drawn under the figure's (its ground shadow), its top left corner at `at` in the
    // figure picture's pixels; null draws none. The window grows to hold it, so that a step of a
    // walk moves one window. Read, not copied, and of the same format as the figure's picture,
    // with which it is composed pixel by pixel; `redrawn` says its pixels changed since it was
    // last handed over.
    void setUnderlay(const QImage* underlay, QPoint at, bool redrawn);
    // Where the underlay lies, in the figure picture's pixels (empty without one).
    QRect underlayRect() const { return m_underlayRect; }
    // Whether the window server has been sent the whole current picture since the window was
    // last shown.
    bool showsPicture() const { return m_showsPicture; }
    // Whether the last pixels went straight into the X window rather than through Qt's backing
    // store; for tests and diagnostics.
    bool putsPixelsItself() const { return m_put != nullptr; }
    // Whether those pixels go through memory shared with the X server; for tests and diagnostics.
    bool sharesPixelsWithServer() const { return m_put && m_put->sharesMemory(); }
    // Pixels sent to the window server since the window was made; for tests and diagnostics.
    qint64 sentPixelCount() const { return m_sentPixelCount; }

signals:
    // The window server was sent the whole picture for the first time since the window showed.
    void pictureShown();

protected:
    void exposeEvent(QExposeEvent* event) override;

private:
    // What the server's held steps were composed for: the window's pixels hold a step's only
    // while none of it changed.
    struct HeldFor
    {
        WId window = 0;
        QRect shown;
        const QImage* picture = nullptr;
        QSize pictureSize;
        const QImage* underlay = nullptr;
        QRect underlayRect;
        std::uint64_t underlayDrawings = 0;
        bool operator==(const HeldFor&) const = default;
    };
    // Lets the held steps go when the window's pixels are no longer composed as they were.
    void checkHeldFor();
    void letHeldGo();
    // The boxes paint sends for `changed`: cut to the shown part and joined.
    std::vector<QRect> sentBoxes(std::span<const QRect> changed) const;
    // Sends `boxes` (as paint sends them) for `step` through a picture on the server that then
    // holds the step; false, with nothing shown, where it is not to be held (yet) or cannot be.
    bool paintHeld(const NativeSpinePictureStep& step, const std::vector<QRect>& boxes);
    // Draws `rect` of the canvas (the underlay and the figure over it) at `target`, rows `stride`
    // pixels apart.
    void fillBox(const QRect& rect, quint32* target, qsizetype stride) const;
    // Sends `changed` (disjoint boxes, picture pixels) of the canvas to the window server; for
    // `step`, through a picture the server then holds where it is to be held (paintHeld).
    void paint(std::span<const QRect> changed, const NativeSpinePictureStep& step = {});
    void paint(const QRegion& changed) { paint(std::span<const QRect>(changed.begin(), changed.end())); }
    // Puts the window's top left corner at `corner`: on X11 without the move's notices coming
    // back (NativeSpineFigureWindowX11Move), elsewhere through Qt alone.
    void moveWindow(QPoint corner);
    // The figure's picture and the underlay's together: what the window holds.
    QRect canvas() const;
    // Draws `boxes` (picture pixels, within the shown part) of the underlay and the figure over
    // it into m_composed, whose top left is the shown part's.
    void compose(std::span<const QRect> boxes);
    // Draws `rect` of the underlay and the figure over it at `target` (its top left pixel), rows
    // `stride` pixels apart.
    void composeBox(const QRect& rect, quint32* target, qsizetype stride) const;
    // Where the pixels cannot be put straight into the window (another windowing system, no
    // translucent visual): through Qt's backing store. `boxes` are in `source`'s pixels,
    // `windowCorner` the point of `source` at the window's top left.
    void paintThroughStore(const QImage& source, std::span<const QRect> boxes, QPoint windowCorner);

    QBackingStore m_store;
    std::unique_ptr<NativeSpineFigureWindowX11Put> m_put;
    // The platform window the put was chosen for.
    WId m_putChosenFor = 0;
    std::unique_ptr<NativeSpineFigureWindowX11Move> m_move;
    WId m_moveChosenFor = 0;
    const QImage* m_picture = nullptr;
    // The part of the scene's window the caller asked to show, and the part of the canvas in it.
    QRect m_asked;
    QRect m_shown;
    const QImage* m_underlay = nullptr;
    QRect m_underlayRect;
    // The underlay with the figure over it, for the shown part, where it cannot be composed
    // straight into the memory the server reads it from.
    QImage m_composed;
    // Where the underlay changed since it was last drawn (picture pixels), and whether a draw of
    // it is on its way.
    QRegion m_underlayDue;
    bool m_underlayPaintPosted = false;
    bool m_showsPicture = false;
    qint64 m_sentPixelCount = 0;
    // Counts the underlay's changes, for HeldFor.
    std::uint64_t m_underlayDrawings = 0;
    NativeSpineHeldSteps m_held;
    HeldFor m_heldFor;
    // Whether the picture lags behind what the window shows (presentStep), and what brings it up.
    bool m_pictureBehind = false;
    std::function<void()> m_catchUp;
};

} // namespace plumora
