// What one frame of a figure costs the drawing program before any figure work: a transparent
// window that, at a figure's frame rate, shows new pixels in some of the 64-pixel tiles of a
// figure-sized picture, in one of two forms:
//   quick  a Qt Quick window on the software scene graph, each tile an image node that gets a new
//          texture when its pixels change (as the figure's processor view shows its picture);
//   plain  a plain window with a backing store, the changed tiles painted into it and the
//          rectangle around them flushed to the window server (no scene graph at all);
//   own    the figure's own window (NativeSpineFigureWindow) above a plain window, the changed
//          tiles of its kept picture sent as that window sends them.
// After a warm-up it reads its own threads' CPU time and context switches over the stretch and
// prints them per frame and per second. Nothing is posed or rasterised: what it measures is the
// floor under a figure's frame on this display.
// Usage: bench_window_floor quick|plain|own [--rate=<frames a second, default 12>]
//        [--tiles=<changed tiles a frame, default 10>] [--seconds=<stretch, default 30>]
// Run it on a display with a compositing manager (tools/bench_render/window-floor.sh does). It
// prepares Qt as fablewisp does (NativeSpineSceneGraphBackend::prepareBeforeApplication), so both
// forms talk to the window server the way the app's windows do, and paces its frames on the app's
// clock.

#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindow.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineSceneGraphBackend.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/RealClock.h"

#include <QBackingStore>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTransformNode>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr int kTile = 64;
constexpr int kColumns = 4;
constexpr int kRows = 5;
constexpr int kTileCount = kColumns * kRows;
constexpr double kWarmUpSeconds = 3;
// Where the figure stands in the window: away from the origin, as on a desktop.
constexpr QPoint kFigurePlace(600, 300);

enum class Form {
    quick,
    plain,
    own,
};

struct Options
{
    Form form = Form::quick;
    double rate = 12;
    int changedTiles = 10;
    double seconds = 30;
};

std::optional<Options> parseOptions(const QStringList& arguments)
{
    if (arguments.size() < 2 ||
        (arguments[1] != u"quick" && arguments[1] != u"plain" && arguments[1] != u"own"))
        return std::nullopt;
    Options options;
    options.form = arguments[1] == u"plain" ? Form::plain : arguments[1] == u"own" ? Form::own : Form::quick;
    for (const QString& argument : arguments.mid(2)) {
        bool ok = false;
        if (argument.startsWith(u"--rate="))
            options.rate = argument.mid(7).toDouble(&ok);
        else if (argument.startsWith(u"--tiles="))
            options.changedTiles = argument.mid(8).toInt(&ok);
        else if (argument.startsWith(u"--seconds="))
            options.seconds = argument.mid(10).toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (!(options.rate > 0) || options.changedTiles < 1 || options.changedTiles > kTileCount ||
        !(options.seconds > 0))
        return std::nullopt;
    return options;
}

// A tile's pixels in frame `frame`: each frame differs from the one before in every changed tile.
QImage tilePixels(int tile, int frame)
{
    QImage pixels(kTile, kTile, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(qRgba((tile * 37 + frame * 11) % 256, (tile * 91) % 256, 128, 255));
    return pixels;
}

// The process's threads together: CPU nanoseconds and context switches so far.
struct ThreadTotals
{
    double cpuSeconds = 0;
    qint64 switches = 0;
};

ThreadTotals readThreadTotals()
{
    ThreadTotals totals;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            totals.cpuSeconds +=
                QString::fromLatin1(schedstat.readAll()).section(u' ', 0, 0).toDouble() / 1e9;
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                totals.switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return totals;
}

// The Qt Quick form: one image node per tile, the changed ones given new textures.
class TiledFigureItem : public QQuickItem
{
public:
    explicit TiledFigureItem(int changedTiles) : m_changedTiles(changedTiles) { setFlag(ItemHasContents); }

    void nextFrame()
    {
        ++m_frame;
        update();
    }

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) override
    {
        if (auto* root = static_cast<QSGTransformNode*>(oldNode)) {
            int tile = 0;
            for (QSGNode* child = root->firstChild(); child && tile < m_changedTiles;
                 child = child->nextSibling(), ++tile)
                static_cast<QSGImageNode*>(child)->setTexture(tileTexture(tile));
            return root;
        }
        auto* root = new QSGTransformNode;
        for (int tile = 0; tile < kTileCount; ++tile) {
            QSGImageNode* image = window()->createImageNode();
            image->setOwnsTexture(true);
            image->setRect(QRectF((tile % kColumns) * kTile, (tile / kColumns) * kTile, kTile, kTile));
            image->setTexture(tileTexture(tile));
            root->appendChildNode(image);
        }
        return root;
    }

private:
    QSGTexture* tileTexture(int tile) const
    {
        return window()->createTextureFromImage(tilePixels(tile, m_frame),
                                                QQuickWindow::TextureHasAlphaChannel);
    }

    const int m_changedTiles;
    int m_frame = 0;
};

// The plain form: the changed tiles painted into the backing store and flushed.
class PlainFigureWindow : public QWindow
{
public:
    explicit PlainFigureWindow(int changedTiles) : m_changedTiles(changedTiles), m_store(this) {}

    void nextFrame()
    {
        ++m_frame;
        draw();
    }

protected:
    void exposeEvent(QExposeEvent*) override
    {
        m_store.resize(size());
        draw();
    }
    void resizeEvent(QResizeEvent*) override { m_store.resize(size()); }

private:
    void draw()
    {
        if (!isExposed())
            return;
        const int changedRows = (m_changedTiles + kColumns - 1) / kColumns;
        const QRegion changed(QRect(kFigurePlace, QSize(kColumns * kTile, changedRows * kTile)));
        m_store.beginPaint(changed);
        QPainter painter(m_store.paintDevice());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int tile = 0; tile < m_changedTiles; ++tile)
            painter.drawImage(kFigurePlace + QPoint((tile % kColumns) * kTile, (tile / kColumns) * kTile),
                              tilePixels(tile, m_frame));
        painter.end();
        m_store.endPaint();
        m_store.flush(changed);
    }

    const int m_changedTiles;
    QBackingStore m_store;
    int m_frame = 0;
};

// The own form: the figure's picture kept in memory, its changed tiles given new pixels and
// presented in the figure's own window, which sends only them.
class OwnFigureWindow
{
public:
    OwnFigureWindow(QWindow& scene, int changedTiles)
        : m_changedTiles(changedTiles), m_window(scene),
          m_picture(kColumns * kTile, kRows * kTile, QImage::Format_ARGB32_Premultiplied)
    {
        m_picture.fill(Qt::transparent);
    }

    void nextFrame()
    {
        ++m_frame;
        QPainter painter(&m_picture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int tile = 0; tile < m_changedTiles; ++tile)
            painter.drawImage(QPoint((tile % kColumns) * kTile, (tile / kColumns) * kTile),
                              tilePixels(tile, m_frame));
        painter.end();
        // The rectangle around the changed tiles, as the plain form flushes.
        const int changedRows = (m_changedTiles + kColumns - 1) / kColumns;
        const QRegion changed(QRect(0, 0, kColumns * kTile, changedRows * kTile));
        m_window.present(m_picture, m_picture.rect(), changed, kFigurePlace);
    }

private:
    const int m_changedTiles;
    plumora::NativeSpineFigureWindow m_window;
    QImage m_picture;
    int m_frame = 0;
};

} // namespace

int main(int argc, char** argv)
{
    plumora::NativeSpineSceneGraphBackend::prepareBeforeApplication();
    QGuiApplication app(argc, argv);
    const std::optional<Options> options = parseOptions(app.arguments());
    if (!options) {
        std::fprintf(stderr,
                     "usage: bench_window_floor quick|plain|own [--rate=12] [--tiles=1..%d] [--seconds=30]\n",
                     kTileCount);
        return 2;
    }
    const QSize windowSize(1280, 800);
    std::unique_ptr<QWindow> window;
    std::function<void()> nextFrame;
    std::unique_ptr<OwnFigureWindow> own;
    if (options->form == Form::own) {
        // The scene's window below shows nothing of its own; the figure's window goes above it.
        window = std::make_unique<QWindow>();
        QSurfaceFormat format;
        format.setAlphaBufferSize(8);
        window->setFormat(format);
        own = std::make_unique<OwnFigureWindow>(*window, options->changedTiles);
        nextFrame = [shown = own.get()] { shown->nextFrame(); };
    } else if (options->form == Form::plain) {
        auto plain = std::make_unique<PlainFigureWindow>(options->changedTiles);
        QSurfaceFormat format;
        format.setAlphaBufferSize(8);
        plain->setFormat(format);
        nextFrame = [shown = plain.get()] { shown->nextFrame(); };
        window = std::move(plain);
    } else {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        auto quick = std::make_unique<QQuickWindow>();
        quick->setColor(Qt::transparent);
        auto* figure = new TiledFigureItem(options->changedTiles);
        figure->setParentItem(quick->contentItem());
        figure->setPosition(kFigurePlace);
        figure->setSize(QSizeF(kColumns * kTile, kRows * kTile));
        nextFrame = [figure] { figure->nextFrame(); };
        window = std::move(quick);
    }
    window->setFlags(Qt::FramelessWindowHint);
    window->resize(windowSize);
    window->show();

    plumora::RealClock clock;
    plumora::ClockTimer frames(clock);
    int framesShown = 0;
    frames.startRepeating(plumora::seconds(1.0 / options->rate), [&] {
        nextFrame();
        ++framesShown;
    });

    ThreadTotals start;
    int framesAtStart = 0;
    QElapsedTimer stretch;
    QTimer::singleShot(qRound(kWarmUpSeconds * 1000), [&] {
        start = readThreadTotals();
        framesAtStart = framesShown;
        stretch.start();
        QTimer::singleShot(qRound(options->seconds * 1000), [&] {
            const ThreadTotals end = readThreadTotals();
            const double wall = stretch.nsecsElapsed() / 1e9;
            const int frameCount = framesShown - framesAtStart;
            const double cpu = end.cpuSeconds - start.cpuSeconds;
            std::printf("%s: %.3f ms of CPU a frame, %.3f%% of one core at %.1f frames a second, "
                        "%.1f wake-ups a second (%d changed tiles a frame)\n",
                        options->form == Form::own     ? "the figure's own window"
                        : options->form == Form::plain ? "plain window"
                                                       : "Qt Quick software window",
                        frameCount > 0 ? cpu * 1000 / frameCount : 0.0, 100 * cpu / wall, frameCount / wall,
                        (end.switches - start.switches) / wall, options->changedTiles);
            app.quit();
        });
    });
    return app.exec();
}
