#include "Journeys/Journey.h"

#include <QElapsedTimer>
#include <QPainter>

#include "Journeys/OtherProgramWindow.h"

#include "TestSupport/EventLoopWait.h"

#include <algorithm>
#include <functional>

namespace plumora::testing {

namespace {

// The companion covers far more than this; a cursor, a tooltip or a fading shadow far less.
constexpr int companionPixelFloor = 1500;

} // namespace

QRect Journey::topPanelBand() const
{
    const QSize size = m_screen->size();
    // The pill the program draws there, and as deep as the panel's strut and a little more:
    // speech bubbles hang below it, a figure cut off at its side is not in it.
    return QRect(size.width() / 2 - 205, 0, 410, 40);
}

int Journey::companionPixelsIn(QRect area)
{
    std::vector<QRect> covered;
    for (const QRect& each : coveredByOtherWindows())
        if (!each.contains(area))
            covered.push_back(each.translated(-area.topLeft()));
    return changedPixels(m_emptyDesktop.copy(area), m_screen->grab(area), covered);
}

int Journey::figurePixelsIn(QRect area)
{
    const QImage before = m_emptyDesktop.copy(area);
    const QImage now = m_screen->grab(area);
    int figure = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            if (qGray(now.pixel(x, y)) > 150 && pixelChanged(before.pixel(x, y), now.pixel(x, y)))
                ++figure;
    return figure;
}

bool Journey::waitForFigureInTopPanel(std::chrono::milliseconds timeout)
{
    // A small figure: the band is shallow.
    return waitUntil([&] { return figurePixelsIn(topPanelBand()) >= 300; }, timeout);
}

bool Journey::waitForCompanionInTopPanel(std::chrono::milliseconds timeout)
{
    const QSize size = m_screen->size();
    const QRect below(0, topPanelBand().bottom() + 1, size.width(),
                      size.height() - topPanelBand().bottom() - 1);
    return waitUntil(
        [&] {
            return companionPixelsIn(topPanelBand()) >= 300 && figurePixelsIn(below) < companionPixelFloor;
        },
        timeout);
}

bool Journey::waitForFigureBelowTopPanel(std::chrono::milliseconds timeout)
{
    const QSize size = m_screen->size();
    const QRect below(0, topPanelBand().bottom() + 1, size.width(),
                      size.height() - topPanelBand().bottom() - 1);
    return waitUntil([&] { return figurePixelsIn(below) >= companionPixelFloor; }, timeout);
}

std::vector<QRect> Journey::coveredByOtherWindows()
{
    std::vector<QRect> covered;
    for (const ScreenWindow& each : m_screen->windowsNamed("Fablewisp"))
        if (each.viewable)
            covered.push_back(each.geometry);
    // The panel draws a ring a pixel wide around the icon's slot, outside the icon's own window.
    if (const auto icon = trayIcon())
        covered.push_back(icon->geometry.adjusted(-2, -2, 2, 2));
    return covered;
}

int Journey::companionPixels()
{
    const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
    if (!overlay)
        return 0;
    const QRect area = overlay->geometry.intersected(QRect(QPoint(0, 0), m_screen->size()));
    std::vector<QRect> covered;
    for (const QRect& each : coveredByOtherWindows())
        covered.push_back(each.translated(-area.topLeft()));
    return changedPixels(m_emptyDesktop.copy(area), m_screen->grab(area), covered);
}

QRect Journey::overlayBounds()
{
    const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
    return overlay ? overlay->geometry.intersected(QRect(QPoint(0, 0), m_screen->size())) : QRect();
}

std::optional<QPoint> Journey::pointAtTheFigure()
{
    const Step step(*this);
    std::optional<QPoint> at;
    // The figure may walk meanwhile: the pointer follows it until the overlay takes the point.
    const bool taken = waitUntil(
        [&] {
            const QRect figure = standingFigureBounds();
            const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
            if (figure.isEmpty() || !overlay)
                return false;
            if (!at || !figure.contains(*at)) {
                at = figure.center();
                m_hands->moveTo(*at);
            }
            const std::vector<QRect> shape = m_screen->inputShape(*overlay);
            return std::any_of(shape.begin(), shape.end(),
                               [&](const QRect& each) { return each.contains(*at); });
        },
        stepTimeout);
    return taken ? at : std::nullopt;
}

bool Journey::tapTheFigure()
{
    const Step step(*this);
    const std::optional<QPoint> at = pointAtTheFigure();
    if (!at)
        return false;
    m_hands->click(*at);
    return true;
}

QRect Journey::companionBounds()
{
    const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
    if (!overlay)
        return {};
    const QRect area = overlay->geometry.intersected(QRect(QPoint(0, 0), m_screen->size()));
    const QImage before = m_emptyDesktop.copy(area);
    const QImage now = m_screen->grab(area);
    QRect bounds;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            if (pixelChanged(before.pixel(x, y), now.pixel(x, y)))
                bounds |= QRect(area.x() + x, area.y() + y, 1, 1);
    return bounds;
}

QRect Journey::figureBounds()
{
    return figureBoundsIn(overlayBounds());
}

QRect Journey::figureBoundsIn(QRect within, const QImage& screenShot)
{
    QRect bounds;
    for (const QRect& row : figureRowsIn(within, screenShot))
        bounds |= row;
    return bounds;
}

std::vector<QRect> Journey::figureRowsIn(QRect within, const QImage& screenShot)
{
    const QRect area = within.intersected(overlayBounds());
    if (area.isEmpty())
        return {};
    const std::vector<QRect> covered = coveredByOtherWindows();
    const QImage before = m_emptyDesktop.copy(area);
    const QImage now = shownIn(area, screenShot);
    std::vector<QRect> rows(std::size_t(now.height()));
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            // Most pixels are the desktop's own: those are passed over first.
            if (!pixelChanged(before.pixel(x, y), now.pixel(x, y)))
                continue;
            const QPoint at(area.x() + x, area.y() + y);
            if (std::none_of(covered.begin(), covered.end(),
                             [&](const QRect& each) { return each.contains(at); }))
                rows[std::size_t(y)] |= QRect(at, QSize(1, 1));
        }
    return rows;
}

QRect Journey::standingFigureBounds()
{
    // A run shorter than this is the ground shadow of a figure held up off it.
    constexpr int shadowRows = 32;
    const std::vector<QRect> rows = figureRowsIn(overlayBounds());
    QRect all;
    QRect run;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        all |= *row;
        if (!row->isEmpty()) {
            run |= *row;
            continue;
        }
        if (run.height() >= shadowRows)
            return run;
        run = {};
    }
    return run.height() >= shadowRows ? run : all;
}

bool Journey::companionShown()
{
    return companionPixels() >= companionPixelFloor;
}

bool Journey::waitForCompanion(std::chrono::milliseconds timeout)
{
    return waitUntil([&] { return companionShown(); }, timeout);
}

bool Journey::waitForCompanionGone(std::chrono::milliseconds timeout)
{
    return waitUntil([&] { return !companionShown(); }, timeout);
}

std::optional<ScreenWindow> Journey::shownWindow(const OtherProgramWindow& window)
{
    std::optional<ScreenWindow> shown;
    const bool drawn = waitUntil(
        [&] {
            shown.reset();
            for (const ScreenWindow& each : m_screen->windowsNamed(window.title()))
                if (each.viewable)
                    shown = each;
            if (!shown)
                return false;
            const QImage middle = m_screen->grab(QRect(shown->geometry.center(), QSize(8, 8)));
            QImage filled(middle.size(), QImage::Format_RGB32);
            filled.fill(window.colour());
            return changedPixels(filled, middle) == 0;
        },
        stepTimeout);
    return drawn ? shown : std::nullopt;
}

bool Journey::addToTheEmptyDesktop(const ScreenWindow& window)
{
    const ScreenWindow frame = m_screen->frameOf(window);
    const QImage own = m_screen->grabWindow(frame);
    if (own.isNull())
        return false;
    QPainter painter(&m_emptyDesktop);
    painter.drawImage(frame.geometry.topLeft(), own);
    return true;
}

namespace {

// A standing figure breathes and moves its arms, so its bounds change by a few pixels from frame
// to frame: it has settled once its feet and its middle, as `bounds` reads them, hold within a
// few pixels.
QRect settledBounds(const std::function<QRect()>& bounds)
{
    constexpr int slack = 8;
    QRect anchor;
    QRect last;
    QElapsedTimer still;
    still.start();
    waitUntil(
        [&] {
            last = bounds();
            if (last.isEmpty() || anchor.isEmpty() || std::abs(last.bottom() - anchor.bottom()) > slack ||
                std::abs(last.center().x() - anchor.center().x()) > slack) {
                anchor = last;
                still.restart();
            }
            return !last.isEmpty() && still.elapsed() >= 600;
        },
        stepTimeout);
    return last;
}

} // namespace

QRect Journey::settledFigure()
{
    return settledBounds([this] { return figureBounds(); });
}

QRect Journey::settledStandingFigure()
{
    return settledBounds([this] { return standingFigureBounds(); });
}

bool Journey::clickTheSleepingFigure()
{
    // As a hand would: on the largest patch the overlay changed in the floor band. The intro's
    // overlay covers the whole screen: the wake card and the bubble above the figure and the top
    // panel's corner lie in the same overlay.
    return clickTheFigureLyingIn([&](const ScreenWindow& overlay, const QRect& floorBand) {
        return largestChangedPatch(overlay.geometry.intersected(floorBand));
    });
}

bool Journey::clickTheFigureLyingIn(const std::function<QRect(const ScreenWindow&, const QRect&)>& figureIn)
{
    // On the figure found in the floor band (the lowest quarter of the screen, where it lies),
    // once the overlay takes the pointer there.
    std::optional<QPoint> at;
    const bool taken = waitUntil(
        [&] {
            const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
            if (!overlay)
                return false;
            const QRect screen(QPoint(0, 0), m_screen->size());
            const QRect floorBand(0, screen.height() * 3 / 4, screen.width(), screen.height() / 4);
            const QRect bounds = figureIn(*overlay, floorBand);
            if (bounds.isEmpty())
                return false;
            if (!at || !bounds.contains(*at)) {
                at = bounds.center();
                m_hands->moveTo(*at);
            }
            const std::vector<QRect> shape = m_screen->inputShape(*overlay);
            return std::any_of(shape.begin(), shape.end(),
                               [&](const QRect& each) { return each.contains(*at); });
        },
        stepTimeout);
    if (!taken)
        return false;
    m_hands->click(*at);
    return true;
}

QRect Journey::largestChangedPatch(QRect area)
{
    const QImage before = m_emptyDesktop.copy(area);
    const QImage now = m_screen->grab(area);
    std::vector<bool> changed(std::size_t(now.width()) * std::size_t(now.height()));
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            changed[std::size_t(y) * std::size_t(now.width()) + std::size_t(x)] =
                pixelChanged(before.pixel(x, y), now.pixel(x, y));
    const PixelPatch patch = largestPatch(std::move(changed), now.width());
    return patch.count == 0 ? QRect() : patch.bounds.translated(area.topLeft());
}

} // namespace plumora::testing
