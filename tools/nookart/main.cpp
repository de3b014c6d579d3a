// nookart [resources folder]: writes every picture the nook's scene catalog names, once, into the
// resources folder (default "resources"): the rooms' backgrounds and previews, each furniture
// item (with its side images) at the largest frame of the slots that take it, and the fixed
// decorations at their frames, all on the canvas of the room as it opens under the notch.

#include "PlumoraApp/Nook/NookOverlayGeometry.h"
#include "PlumoraApp/Nook/PlumoraNookSceneCatalog.h"
#include "nookart/NookArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <cmath>
#include <map>

using namespace plumora;

namespace {

// The opened room over the smallest notch box (1120 × 120), the shape nearly every screen gives
// it: a background of that shape covers the room, and items drawn at their frames on it fill them.
const QSizeF canvasSize = NookOverlayGeometry{}.expandedSize();
const double canvasWidth = canvasSize.width();
const double canvasHeight = canvasSize.height();

struct Picture
{
    QSize size;
    bool background = false;
};

void want(std::map<PlumoraNookResource, Picture>& pictures, const PlumoraNookResource& resource, QSize size,
          bool background)
{
    Picture& picture = pictures[resource];
    if (size.width() * size.height() > picture.size.width() * picture.size.height())
        picture.size = size;
    picture.background = picture.background || background;
}

QSize pixels(PlumoraNookSize size)
{
    return {std::max(8, int(std::lround(size.width))), std::max(8, int(std::lround(size.height)))};
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");
    std::map<PlumoraNookResource, Picture> pictures;
    const QSize canvas{int(canvasWidth), int(canvasHeight)};

    for (const PlumoraNookScene& scene : PlumoraNookSceneCatalog::allScenes()) {
        const bool backgroundIsItem = scene.furnitureItem(scene.background.name) != nullptr;
        want(pictures, scene.background, canvas, !backgroundIsItem);
        want(pictures, scene.preview, canvas, !backgroundIsItem);
        for (const PlumoraNookFurnitureItem& item : scene.furnitureItems) {
            QSize largest(48, 48);
            for (const PlumoraNookSlot& slot : scene.slotList)
                if (slot.accepts(item.kind)) {
                    const QSize frame = pixels(slot.frameSize(canvasWidth, canvasHeight));
                    if (frame.width() * frame.height() > largest.width() * largest.height() ||
                        largest == QSize(48, 48))
                        largest = frame;
                }
            want(pictures, item.asset, largest, false);
            for (const auto& [side, asset] : item.assetBySide)
                want(pictures, asset, largest, false);
        }
        for (const PlumoraNookFixedDecoration& decoration : scene.fixedDecorations)
            want(pictures, decoration.asset,
                 pixels({decoration.size.width * canvasWidth, decoration.size.height * canvasHeight}), false);
    }

    int written = 0;
    for (const auto& [resource, picture] : pictures) {
        const QString folder = out + u'/' + resource.subdirectory;
        QDir().mkpath(folder);
        const QImage image =
            nookart::draw(resource.name, nookart::motifFor(resource.name, picture.background),
                          picture.size.width(), picture.size.height());
        if (!image.save(folder + u'/' + resource.name + QStringLiteral(".png"), "PNG", 9)) {
            QTextStream(stderr) << "nookart: could not write " << resource.subdirectory << '/'
                                << resource.name << ".png\n";
            return 1;
        }
        ++written;
    }
    QTextStream(stdout) << "nookart: wrote " << written << " pictures into " << out << '\n';
    return 0;
}
