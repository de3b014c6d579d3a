#include "PlumoraPlatformKit/Capture/DesktopScreenCaptureSource.h"

#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"
#include "PlumoraPlatformKit/X11/X11WindowFacts.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <xcb/composite.h>
#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

namespace plumora {

namespace {

// A top-level window of the root, with the windows directly inside it (a window manager's
// frame holds the client).
struct CaptureTopLevel
{
    xcb_window_t window = XCB_WINDOW_NONE;
    std::vector<xcb_window_t> children;
};

std::vector<xcb_window_t> captureChildren(X11Connection& x11, xcb_window_t parent)
{
    const auto tree =
        x11.reply<xcb_query_tree_reply_t>(xcb_query_tree(x11.xcb(), parent), xcb_query_tree_reply);
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

// Bottom to top.
std::vector<CaptureTopLevel> captureTopLevels(X11Connection& x11)
{
    std::vector<CaptureTopLevel> result;
    for (const xcb_window_t window : captureChildren(x11, x11.root()))
        result.push_back({window, captureChildren(x11, window)});
    return result;
}

// Rows of 32-bit pixels the server sent, as an image of our own.
QImage captureImageFromPixels(const std::uint8_t* data, int length, QSize size, bool alpha)
{
    if (size.isEmpty() || length < size.width() * size.height() * 4)
        return {};
    QImage image(data, size.width(), size.height(), size.width() * 4,
                 alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image.copy();
}

} // namespace

DesktopScreenCaptureSource::DesktopScreenCaptureSource(std::shared_ptr<X11Connection> x11, QObject* parent)
    : ScreenCaptureSource(parent), m_x11(std::move(x11))
{
    if (m_x11->isValid() && m_x11->extensionOpcode(&xcb_shm_id) != 0) {
        const auto version = m_x11->reply<xcb_shm_query_version_reply_t>(xcb_shm_query_version(m_x11->xcb()),
                                                                         xcb_shm_query_version_reply);
        m_sharedMemory = version != nullptr;
    }
}

DesktopScreenCaptureSource::~DesktopScreenCaptureSource()
{
    if (m_redirected && m_x11->isValid()) {
        xcb_composite_unredirect_subwindows(m_x11->xcb(), m_x11->root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC);
        m_x11->flush();
    }
}

void DesktopScreenCaptureSource::redirectWindows()
{
    if (m_redirected || !m_x11->isValid() || m_x11->extensionOpcode(&xcb_composite_id) == 0)
        return;
    const auto version = m_x11->reply<xcb_composite_query_version_reply_t>(
        xcb_composite_query_version(m_x11->xcb(), 0, 4), xcb_composite_query_version_reply);
    if (!version || (version->major_version == 0 && version->minor_version < 2)) {
        qCWarning(lcPlatform) << "the X server's Composite extension is too old to leave windows out";
        return;
    }
    // Automatic redirection: the server still draws the screen, and every window keeps its
    // whole picture, also where another window covers it.
    xcb_composite_redirect_subwindows(m_x11->xcb(), m_x11->root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    m_x11->flush();
    m_redirected = true;
}

QCoro::Task<ShareableScreenContent> DesktopScreenCaptureSource::shareableContent()
{
    if (!m_x11->isValid())
        throw ScreenCaptureError("no X display to capture");
    redirectWindows();
    ShareableScreenContent content;
    if (qGuiApp) {
        for (const QScreen* screen : QGuiApplication::screens())
            content.displays.push_back(
                CaptureDisplay{screen->name(), screen->geometry(), screen->devicePixelRatio()});
    }
    std::vector<xcb_window_t> windows;
    for (const CaptureTopLevel& top : captureTopLevels(*m_x11)) {
        windows.push_back(top.window);
        windows.insert(windows.end(), top.children.begin(), top.children.end());
    }
    for (const X11WindowFacts& facts : readWindowFacts(*m_x11, windows)) {
        if (facts.processId == 0 && facts.applicationId.isEmpty() && facts.wmClassName.isEmpty())
            continue;
        CaptureWindow window{facts.window, std::nullopt,
                             facts.applicationId.isEmpty() ? facts.wmClassName : facts.applicationId};
        if (facts.processId != 0)
            window.processId = facts.processId;
        content.windows.push_back(window);
    }
    co_return content;
}

QCoro::Task<QImage> DesktopScreenCaptureSource::screenshot(ScreenshotRequest request)
{
    if (!m_x11->isValid())
        throw ScreenCaptureError("no X display to capture");
    const QScreen* screen = nullptr;
    if (qGuiApp) {
        for (const QScreen* each : QGuiApplication::screens()) {
            if (each->name() == request.displayName)
                screen = each;
        }
    }
    if (!screen)
        throw ScreenCaptureError("the display is gone");
    const double ratio = screen->devicePixelRatio();
    const QRectF points = request.sourceRect.value_or(QRectF(QPointF(0, 0), screen->geometry().size()))
                              .translated(screen->geometry().topLeft());
    const QRect pixels = QRectF(points.topLeft() * ratio, points.size() * ratio).toAlignedRect();

    QImage image;
    if (request.excludedWindowIds.empty())
        image = grabRoot(pixels);
    else
        image = compose(pixels, request.excludedWindowIds);
    if (image.isNull())
        throw ScreenCaptureError("the X server sent no picture");
    if (image.size() != request.outputPixelSize && !request.outputPixelSize.isEmpty())
        image = image.scaled(request.outputPixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    co_return image;
}

QImage DesktopScreenCaptureSource::grabRoot(const QRect& pixels)
{
    xcb_connection_t* c = m_x11->xcb();
    const auto x = std::int16_t(pixels.x());
    const auto y = std::int16_t(pixels.y());
    const auto width = std::uint16_t(pixels.width());
    const auto height = std::uint16_t(pixels.height());
    if (m_sharedMemory) {
        const std::size_t bytes = std::size_t(width) * height * 4;
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id >= 0) {
            void* memory = shmat(id, nullptr, 0);
            shmctl(id, IPC_RMID, nullptr); // freed once both sides detach
            if (memory != reinterpret_cast<void*>(-1)) {
                const xcb_shm_seg_t segment = xcb_generate_id(c);
                xcb_shm_attach(c, segment, std::uint32_t(id), 0);
                const auto reply = m_x11->reply<xcb_shm_get_image_reply_t>(
                    xcb_shm_get_image(c, m_x11->root(), x, y, width, height, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                      segment, 0),
                    xcb_shm_get_image_reply);
                xcb_shm_detach(c, segment);
                m_x11->flush();
                QImage image;
                if (reply)
                    image = captureImageFromPixels(static_cast<const std::uint8_t*>(memory), int(bytes),
                                                   pixels.size(), false);
                shmdt(memory);
                if (!image.isNull())
                    return image;
            }
        }
    }
    const auto reply = m_x11->reply<xcb_get_image_reply_t>(
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_x11->root(), x, y, width, height, ~0u),
        xcb_get_image_reply);
    if (!reply)
        return {};
    return captureImageFromPixels(xcb_get_image_data(reply.get()), xcb_get_image_data_length(reply.get()),
                                  pixels.size(), false);
}

QImage DesktopScreenCaptureSource::compose(const QRect& pixels, const std::vector<std::uint32_t>& excluded)
{
    redirectWindows();
    if (!m_redirected) {
        qCWarning(lcPlatform) << "windows cannot be left out without the Composite extension";
        return grabRoot(pixels);
    }
    xcb_connection_t* c = m_x11->xcb();
    const auto isExcluded = [&](const CaptureTopLevel& top) {
        const auto listed = [&](xcb_window_t window) {
            return std::find(excluded.begin(), excluded.end(), window) != excluded.end();
        };
        return listed(top.window) || std::any_of(top.children.begin(), top.children.end(), listed);
    };

    struct Layer
    {
        xcb_window_t window;
        QRect frame;
        bool alpha;
    };
    std::vector<Layer> layers;
    bool anyExcludedShows = false;
    for (const CaptureTopLevel& top : captureTopLevels(*m_x11)) {
        const auto attributes = m_x11->reply<xcb_get_window_attributes_reply_t>(
            xcb_get_window_attributes(c, top.window), xcb_get_window_attributes_reply);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        const auto geometry =
            m_x11->reply<xcb_get_geometry_reply_t>(xcb_get_geometry(c, top.window), xcb_get_geometry_reply);
        if (!geometry)
            continue;
        const int border = geometry->border_width;
        const QRect frame(geometry->x, geometry->y, geometry->width + 2 * border,
                          geometry->height + 2 * border);
        if (!frame.intersects(pixels))
            continue;
        if (isExcluded(top)) {
            anyExcludedShows = true;
            continue;
        }
        layers.push_back({top.window, frame, geometry->depth == 32});
    }
    // Nothing of ours on the area: the screen as it is.
    if (!anyExcludedShows)
        return grabRoot(pixels);

    QImage canvas(pixels.size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.translate(-pixels.topLeft());
    // The desktop background a classic desktop keeps on the root.
    const xcb_atom_t rootPixmapAtom = m_x11->internAtom("_XROOTPMAP_ID");
    const auto property = m_x11->reply<xcb_get_property_reply_t>(
        xcb_get_property(c, 0, m_x11->root(), rootPixmapAtom, XCB_ATOM_PIXMAP, 0, 1), xcb_get_property_reply);
    if (property && xcb_get_property_value_length(property.get()) == 4) {
        xcb_pixmap_t background = 0;
        std::memcpy(&background, xcb_get_property_value(property.get()), 4);
        const auto reply = m_x11->reply<xcb_get_image_reply_t>(
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, background, std::int16_t(pixels.x()),
                          std::int16_t(pixels.y()), std::uint16_t(pixels.width()),
                          std::uint16_t(pixels.height()), ~0u),
            xcb_get_image_reply);
        if (reply)
            painter.drawImage(pixels.topLeft(), captureImageFromPixels(xcb_get_image_data(reply.get()),
                                                                       xcb_get_image_data_length(reply.get()),
                                                                       pixels.size(), false));
    }
    for (const Layer& layer : layers) {
        const QRect area = layer.frame.intersected(pixels);
        const xcb_pixmap_t pixmap = xcb_generate_id(c);
        xcb_composite_name_window_pixmap(c, layer.window, pixmap);
        const QPoint local = area.topLeft() - layer.frame.topLeft();
        const auto reply = m_x11->reply<xcb_get_image_reply_t>(
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, std::int16_t(local.x()),
                          std::int16_t(local.y()), std::uint16_t(area.width()), std::uint16_t(area.height()),
                          ~0u),
            xcb_get_image_reply);
        xcb_free_pixmap(c, pixmap);
        if (reply)
            painter.drawImage(area.topLeft(), captureImageFromPixels(xcb_get_image_data(reply.get()),
                                                                     xcb_get_image_data_length(reply.get()),
                                                                     area.size(), layer.alpha));
    }
    m_x11->flush();
    return canvas;
}

} // namespace plumora
