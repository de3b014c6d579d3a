#include "nookart/NookArt.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace plumora::nookart {

namespace {

bool has(const QString& name, const char* word)
{
    return name.contains(QLatin1String(word), Qt::CaseInsensitive);
}

QColor outline(const QColor& colour)
{
    return colour.darker(190);
}

// The drawing surface: a small image drawn without antialiasing.
struct Pixels
{
    QImage image;
    QPainter painter;
    int w;
    int h;

    Pixels(int width, int height)
        : image(width, height, QImage::Format_ARGB32_Premultiplied), w(width), h(height)
    {
        image.fill(Qt::transparent);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    void box(double x, double y, double bw, double bh, const QColor& fill, bool edged = true)
    {
        const QRect rect(int(x * w), int(y * h), std::max(1, int(bw * w)), std::max(1, int(bh * h)));
        painter.fillRect(rect, fill);
        if (edged) {
            painter.setPen(outline(fill));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }
    void blob(double cx, double cy, double rx, double ry, const QColor& fill)
    {
        painter.setPen(outline(fill));
        painter.setBrush(fill);
        painter.drawEllipse(QPointF(cx * w, cy * h), rx * w, ry * h);
    }
    // A width of `ofHeight` as a fraction of the width: on a wide picture that share of its
    // height, so shapes stay round and patterns square; otherwise the fraction itself.
    double across(double ofHeight) const { return ofHeight * std::min(1.0, double(h) / w); }
    // How many repeats of a motif `ofHeight` of the height apart fit across.
    int repeats(double ofHeight) const { return std::max(1, int(std::lround(w / (ofHeight * h)))); }
};

void drawWallpaper(Pixels& p, const QColor& tint, const QString& name)
{
    p.box(0, 0, 1, 1, tint, false);
    const QColor pattern = tint.lighter(115);
    if (has(name, "stripe")) {
        const int stripes = p.repeats(0.16);
        for (int stripe = 0; stripe < stripes; ++stripe)
            p.box(double(stripe) / stripes, 0, p.across(0.06), 1, pattern, false);
        return;
    }
    const bool flowers = has(name, "flower") || has(name, "plants");
    const int columns = p.repeats(0.2);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < columns; ++column) {
            const double x = (column + (row % 2) * 0.5) / columns;
            const double y = row / 6.0 + 0.06;
            if (flowers)
                p.blob(x, y, p.across(0.024), 0.024, QColor(250, 210, 120));
            else
                p.box(x, y, p.across(0.024), 0.024, pattern, false);
        }
    p.box(0, 0.82, 1, 0.18, tint.darker(125), false);
}

QColor skyFor(const QString& name)
{
    if (has(name, "night") || has(name, "ocean") || has(name, "moon"))
        return QColor(38, 48, 96);
    if (has(name, "sunset") || has(name, "sunrise") || has(name, "dusk"))
        return QColor(246, 160, 110);
    return QColor(140, 200, 240);
}

void drawWindow(Pixels& p, const QString& name)
{
    const QColor frame(236, 226, 206);
    const QColor sky = skyFor(name);
    const bool round = has(name, "round") || has(name, "wave");
    // A porthole stays round in any frame; a wide window gets more panes.
    const double edge = p.across(1.0);
    const double tall = std::min(1.0, double(p.w) / p.h);
    if (round) {
        p.blob(0.5, 0.5, 0.48 * edge, 0.48 * tall, frame);
        p.blob(0.5, 0.5, 0.4 * edge, 0.4 * tall, sky);
    } else {
        p.box(0, 0, 1, 1, frame);
        p.box(0.08 * edge, 0.08, 1 - 0.16 * edge, 0.84, sky, false);
    }
    const bool dark = sky.lightness() < 100;
    const int spans = p.repeats(2.0);
    for (int span = 0; span < spans; ++span) {
        const double left = double(span) / spans;
        const double across = 1.0 / spans;
        if (dark) {
            for (const auto& [x, y] :
                 std::vector<std::pair<double, double>>{{0.25, 0.22}, {0.6, 0.3}, {0.4, 0.5}})
                p.box(left + x * across, y, p.across(0.03), 0.03, QColor(255, 246, 200), false);
        } else {
            p.blob(left + 0.3 * across, 0.3, p.across(0.12), 0.06, QColor(255, 255, 255));
        }
    }
    if (dark)
        p.blob(0.72, 0.24, p.across(0.08), 0.08, QColor(250, 240, 200));
    else
        p.blob(0.75, 0.24, p.across(0.09), 0.09, QColor(255, 220, 120));
    // What lies outside: roofs, pines or water along the bottom.
    QColor ground = has(name, "forest") || has(name, "bamboo") || has(name, "pines") || has(name, "mushroom")
                        ? QColor(70, 130, 80)
                        : (has(name, "ocean") ? QColor(40, 80, 140) : QColor(120, 110, 140));
    const int shapes = p.repeats(0.32);
    for (int shape = 1; shape + 1 < shapes || (shapes <= 2 && shape < shapes); ++shape) {
        const double x = double(shape) / shapes;
        p.box(x - p.across(0.12), 0.62 + 0.08 * ((shape % 3) / 2.0), p.across(0.24), 0.3, ground, false);
    }
    if (!round) {
        const int panes = std::max(2, p.repeats(1.0));
        for (int pane = 1; pane < panes; ++pane)
            p.box(double(pane) / panes - p.across(0.02), 0.08, p.across(0.04), 0.84, frame, false);
        p.box(0.08 * edge, 0.48, 1 - 0.16 * edge, 0.04, frame, false);
    }
}

void drawCouch(Pixels& p, const QColor& tint)
{
    p.box(0.05, 0.3, 0.9, 0.45, tint);
    p.box(0.0, 0.45, 0.16, 0.4, tint.darker(110));
    p.box(0.84, 0.45, 0.16, 0.4, tint.darker(110));
    p.box(0.14, 0.55, 0.72, 0.2, tint.lighter(112));
    p.box(0.1, 0.85, 0.06, 0.12, QColor(110, 80, 60), false);
    p.box(0.84, 0.85, 0.06, 0.12, QColor(110, 80, 60), false);
}

void drawPillow(Pixels& p, const QColor& tint, const QString& name)
{
    // A wide frame holds a row of cushions.
    const int cushions = p.repeats(1.6);
    for (int cushion = 0; cushion < cushions; ++cushion) {
        const double left = double(cushion) / cushions;
        const double span = 1.0 / cushions;
        const QColor shade = cushion % 2 ? tint.darker(108) : tint;
        p.blob(left + 0.5 * span, 0.5, 0.45 * span, 0.4, shade);
        if (has(name, "polka") || has(name, "dots"))
            for (const auto& [x, y] :
                 std::vector<std::pair<double, double>>{{0.35, 0.4}, {0.6, 0.35}, {0.5, 0.62}})
                p.blob(left + x * span, y, 0.06 * span, 0.05, QColor(255, 255, 255));
        else
            p.box(left + 0.3 * span, 0.48, 0.4 * span, 0.05, shade.lighter(125), false);
    }
}

void drawLamp(Pixels& p, const QColor& tint, bool tall)
{
    const double stemTop = tall ? 0.3 : 0.45;
    p.box(0.47, stemTop, 0.06, 0.92 - stemTop, QColor(90, 80, 70), false);
    p.box(0.3, 0.9, 0.4, 0.08, QColor(90, 80, 70));
    QPainterPath shade;
    shade.moveTo(0.3 * p.w, stemTop * p.h);
    shade.lineTo(0.7 * p.w, stemTop * p.h);
    shade.lineTo(0.6 * p.w, (stemTop - 0.25) * p.h);
    shade.lineTo(0.4 * p.w, (stemTop - 0.25) * p.h);
    shade.closeSubpath();
    p.painter.setPen(outline(tint));
    p.painter.setBrush(tint.lighter(130));
    p.painter.drawPath(shade);
}

void drawPot(Pixels& p, double top)
{
    const QColor pot(196, 110, 80);
    p.box(0.3, top, 0.4, 0.98 - top, pot);
    p.box(0.26, top, 0.48, 0.06, pot.lighter(110));
}

void drawPlant(Pixels& p, const QString& name)
{
    const QColor leaf = has(name, "cactus") ? QColor(90, 160, 100) : QColor(80, 150, 90);
    if (has(name, "cactus")) {
        p.box(0.42, 0.2, 0.16, 0.55, leaf);
        p.box(0.28, 0.38, 0.14, 0.08, leaf, false);
        p.box(0.28, 0.28, 0.06, 0.14, leaf, false);
    } else if (has(name, "snake") || has(name, "bamboo")) {
        for (double x = 0.36; x < 0.66; x += 0.1)
            p.box(x, 0.1 + (x - 0.36), 0.06, 0.62 - (x - 0.36), leaf);
    } else {
        p.blob(0.5, 0.4, 0.34, 0.3, leaf);
        p.blob(0.35, 0.3, 0.16, 0.14, leaf.lighter(115));
        p.blob(0.65, 0.34, 0.16, 0.14, leaf.darker(110));
    }
    if (has(name, "wall_plant") || has(name, "hanging"))
        p.box(0.49, 0.0, 0.02, 0.2, QColor(120, 100, 80), false);
    drawPot(p, 0.7);
}

void drawFlower(Pixels& p, const QColor& tint)
{
    p.box(0.48, 0.35, 0.04, 0.4, QColor(80, 150, 90), false);
    for (const auto& [x, y] :
         std::vector<std::pair<double, double>>{{0.5, 0.2}, {0.38, 0.3}, {0.62, 0.3}, {0.5, 0.38}})
        p.blob(x, y, 0.1, 0.07, tint);
    p.blob(0.5, 0.3, 0.05, 0.04, QColor(250, 220, 100));
    drawPot(p, 0.72);
}

void drawBooks(Pixels& p)
{
    const QColor colours[] = {QColor(200, 90, 90), QColor(90, 140, 200), QColor(230, 190, 90),
                              QColor(120, 170, 110)};
    for (int index = 0; index < 4; ++index)
        p.box(0.1 + index * 0.2, 0.2 + (index % 2) * 0.1, 0.18, 0.78 - (index % 2) * 0.1, colours[index]);
}

void drawShelf(Pixels& p)
{
    const QColor wood(170, 120, 80);
    p.box(0.05, 0.05, 0.9, 0.9, wood);
    for (double y = 0.33; y < 0.9; y += 0.3)
        p.box(0.1, y, 0.8, 0.04, wood.darker(120), false);
    p.box(0.15, 0.12, 0.1, 0.2, QColor(200, 90, 90), false);
    p.box(0.3, 0.15, 0.1, 0.17, QColor(90, 140, 200), false);
    p.blob(0.7, 0.55, 0.1, 0.08, QColor(80, 150, 90));
}

void drawClock(Pixels& p, const QColor& tint)
{
    p.blob(0.5, 0.5, 0.45, 0.45, tint);
    p.blob(0.5, 0.5, 0.36, 0.36, QColor(250, 246, 236));
    p.box(0.48, 0.24, 0.04, 0.28, QColor(60, 50, 50), false);
    p.box(0.5, 0.48, 0.2, 0.04, QColor(60, 50, 50), false);
}

void drawPoster(Pixels& p, const QColor& tint, const QString& name)
{
    p.box(0.05, 0.05, 0.9, 0.9, QColor(120, 90, 70));
    p.box(0.12, 0.1, 0.76, 0.8, tint.lighter(140), false);
    if (has(name, "sun") || has(name, "daisy"))
        p.blob(0.5, 0.45, 0.2, 0.15, QColor(250, 210, 90));
    else if (has(name, "toast"))
        p.box(0.3, 0.3, 0.4, 0.35, QColor(220, 170, 100));
    else if (has(name, "couple") || has(name, "portrait") || has(name, "wrenlo"))
        for (const double x : {0.38, 0.62})
            p.blob(x, 0.45, 0.1, 0.12, QColor(240, 200, 170));
    else if (has(name, "notes"))
        for (const double y : {0.25, 0.45, 0.65})
            p.box(0.25, y, 0.5, 0.06, QColor(250, 240, 160), false);
    else {
        p.box(0.12, 0.55, 0.76, 0.35, tint, false);
        p.box(0.4, 0.25, 0.2, 0.35, tint.darker(130), false);
    }
}

void drawFishTank(Pixels& p)
{
    p.box(0.05, 0.2, 0.9, 0.7, QColor(150, 210, 235));
    p.box(0.05, 0.8, 0.9, 0.1, QColor(220, 200, 150), false);
    p.blob(0.4, 0.5, 0.1, 0.06, QColor(250, 150, 60));
    p.blob(0.65, 0.62, 0.07, 0.05, QColor(250, 200, 60));
}

void drawTeaCups(Pixels& p)
{
    for (const double x : {0.28, 0.68}) {
        p.box(x - 0.16, 0.45, 0.32, 0.35, QColor(245, 240, 230));
        p.box(x + 0.16, 0.5, 0.06, 0.15, QColor(245, 240, 230));
    }
    p.box(0.05, 0.82, 0.9, 0.08, QColor(200, 170, 150));
}

void drawNightstand(Pixels& p, const QColor& tint, bool withBooks)
{
    p.box(0.1, 0.3, 0.8, 0.65, tint);
    p.box(0.2, 0.45, 0.6, 0.18, tint.lighter(110));
    p.box(0.45, 0.52, 0.1, 0.04, outline(tint), false);
    if (withBooks) {
        p.box(0.2, 0.15, 0.25, 0.15, QColor(200, 90, 90));
        p.box(0.48, 0.2, 0.25, 0.1, QColor(90, 140, 200));
    }
}

void drawCupboard(Pixels& p, const QColor& tint)
{
    p.box(0.05, 0.05, 0.9, 0.9, tint);
    p.box(0.12, 0.12, 0.36, 0.76, tint.lighter(110));
    p.box(0.52, 0.12, 0.36, 0.76, tint.lighter(110));
    p.box(0.44, 0.45, 0.04, 0.08, outline(tint), false);
    p.box(0.52, 0.45, 0.04, 0.08, outline(tint), false);
}

void drawRoom(Pixels& p, const QColor& tint)
{
    p.box(0, 0, 1, 0.72, tint, false);
    p.box(0, 0.72, 1, 0.28, QColor(176, 130, 96), false);
    const int boards = p.repeats(0.5);
    for (int board = 0; board < boards; ++board)
        p.box(double(board) / boards, 0.72, p.across(0.01), 0.28, QColor(150, 108, 80), false);
    p.box(0, 0.7, 1, 0.03, tint.darker(140), false);
}

void drawLandscape(Pixels& p, const QString& name)
{
    const bool rainy = has(name, "Rainy");
    p.box(0, 0, 1, 1, rainy ? QColor(120, 150, 170) : QColor(150, 205, 240), false);
    p.box(0, 0.68, 1, 0.32, has(name, "Parade") ? QColor(240, 200, 120) : QColor(110, 170, 90), false);
    if (has(name, "Sunflower")) {
        const int flowers = p.repeats(0.2);
        for (int flower = 0; flower < flowers; ++flower) {
            const double x = (flower + 0.5) / flowers;
            p.box(x - p.across(0.01), 0.55, p.across(0.02), 0.2, QColor(70, 130, 70), false);
            p.blob(x, 0.55, p.across(0.05), 0.05, QColor(250, 200, 60));
        }
    } else if (has(name, "Mushroom")) {
        // Small mushrooms along the meadow and a castle in the middle.
        const auto mushroomAt = [&p](double x, double size) {
            p.box(x - p.across(0.06 * size), 0.7 - 0.3 * size, p.across(0.12 * size), 0.3 * size,
                  QColor(245, 236, 220));
            p.blob(x, 0.7 - 0.32 * size, p.across(0.18 * size), 0.14 * size, QColor(220, 80, 80));
            p.blob(x - p.across(0.05 * size), 0.66 - 0.32 * size, p.across(0.03 * size), 0.03 * size,
                   QColor(255, 255, 255));
        };
        const int mushrooms = p.repeats(0.6);
        for (int mushroom = 0; mushroom < mushrooms; ++mushroom)
            if (std::abs((mushroom + 0.5) / mushrooms - 0.5) > p.across(0.4))
                mushroomAt((mushroom + 0.5) / mushrooms, 0.5);
        mushroomAt(0.5, 1);
    } else if (has(name, "Parade")) {
        const int marchers = p.repeats(0.4);
        for (int marcher = 0; marcher < marchers; ++marcher)
            p.blob((marcher + 0.5) / marchers, 0.66, p.across(0.1), 0.08, QColor(230, 150, 80));
    } else {
        const int trees = p.repeats(0.36);
        for (int tree = 0; tree < trees; ++tree) {
            const double x = (tree + 0.5) / trees;
            p.box(x - p.across(0.015), 0.5, p.across(0.03), 0.2, QColor(110, 80, 60), false);
            p.blob(x, 0.42, p.across(0.18), 0.16, QColor(60, 120, 80));
        }
    }
    if (rainy) {
        const int drops = 2 * p.repeats(0.05);
        for (int drop = 0; drop < drops; ++drop)
            p.box((drop * 37 % 997) / 997.0, (drop * 53 % 60) / 100.0, p.across(0.008), 0.04,
                  QColor(210, 230, 245), false);
    }
}

void drawGeneric(Pixels& p, Motif motif, const QColor& tint)
{
    switch (motif) {
    case Motif::beanBag:
        p.blob(0.5, 0.65, 0.45, 0.32, tint);
        p.blob(0.5, 0.55, 0.25, 0.15, tint.lighter(115));
        break;
    case Motif::table:
        p.box(0.05, 0.45, 0.9, 0.08, QColor(170, 120, 80));
        p.box(0.12, 0.53, 0.06, 0.42, QColor(150, 105, 70), false);
        p.box(0.82, 0.53, 0.06, 0.42, QColor(150, 105, 70), false);
        break;
    case Motif::machine:
        p.box(0.15, 0.15, 0.7, 0.8, tint);
        p.box(0.3, 0.3, 0.4, 0.2, QColor(250, 230, 170));
        p.box(0.42, 0.6, 0.16, 0.2, QColor(90, 80, 80), false);
        break;
    case Motif::bike:
        p.blob(0.25, 0.7, 0.18, 0.18, QColor(60, 60, 70));
        p.blob(0.25, 0.7, 0.12, 0.12, QColor(0, 0, 0, 0));
        p.blob(0.75, 0.7, 0.18, 0.18, QColor(60, 60, 70));
        p.blob(0.75, 0.7, 0.12, 0.12, QColor(0, 0, 0, 0));
        p.box(0.25, 0.5, 0.5, 0.05, tint, false);
        break;
    case Motif::pipe:
        p.box(0.4, 0.05, 0.2, 0.9, tint);
        p.box(0.32, 0.05, 0.36, 0.08, tint.darker(115));
        break;
    case Motif::record:
        p.blob(0.5, 0.5, 0.45, 0.45, QColor(40, 40, 48));
        p.blob(0.5, 0.5, 0.12, 0.12, tint);
        break;
    case Motif::charm:
        p.box(0.49, 0.0, 0.02, 0.35, QColor(200, 190, 170), false);
        p.blob(0.5, 0.55, 0.25, 0.25, QColor(250, 230, 150));
        p.blob(0.6, 0.5, 0.2, 0.2, QColor(0, 0, 0, 0));
        break;
    default:
        p.blob(0.5, 0.55, 0.4, 0.4, tint);
        break;
    }
}

} // namespace

Motif motifFor(const QString& name, bool isBackground)
{
    if (isBackground)
        return name.startsWith(u"Nook") ? Motif::landscape : Motif::room;
    const std::vector<std::pair<const char*, Motif>> words{
        {"wallpaper", Motif::wallpaper},
        {"window", Motif::window},
        {"pillow", Motif::pillow},
        {"cushion", Motif::pillow},
        {"couch", Motif::couch},
        {"bench", Motif::couch},
        {"nightstand", Motif::nightstand},
        {"night_table", Motif::nightstand},
        {"cupboard", Motif::cupboard},
        {"lamp", Motif::lamp},
        {"fish_tank", Motif::fishTank},
        {"tea", Motif::teaCups},
        {"clock", Motif::clock},
        {"poster", Motif::poster},
        {"picture", Motif::poster},
        {"painting", Motif::poster},
        {"frame", Motif::poster},
        {"oyster", Motif::poster},
        {"notes", Motif::poster},
        {"photo", Motif::poster},
        {"shel", Motif::shelf},
        {"books", Motif::books},
        {"tulip", Motif::flower},
        {"daisy", Motif::flower},
        {"flower", Motif::flower},
        {"plant", Motif::plant},
        {"cactus", Motif::plant},
        {"bean", Motif::beanBag},
        {"table", Motif::table},
        {"custard", Motif::machine},
        {"bike", Motif::bike},
        {"pipe", Motif::pipe},
        {"vinyl", Motif::record},
        {"charm", Motif::charm},
        {"fluffin", Motif::pillow},
    };
    for (const auto& [word, motif] : words)
        if (has(name, word))
            return motif;
    return Motif::charm;
}

QColor tintFor(const QString& name)
{
    const std::vector<std::pair<const char*, QColor>> colours{
        {"teal", QColor(72, 160, 160)},       {"rose", QColor(230, 150, 160)},
        {"midnight", QColor(40, 50, 100)},    {"navy", QColor(40, 50, 100)},
        {"berry", QColor(170, 60, 110)},      {"mint", QColor(150, 220, 190)},
        {"lavender", QColor(180, 160, 230)},  {"beige", QColor(232, 212, 180)},
        {"baby-blue", QColor(170, 210, 240)}, {"blue", QColor(110, 160, 225)},
        {"green", QColor(130, 180, 120)},     {"red", QColor(210, 80, 80)},
        {"yellow", QColor(245, 210, 100)},    {"grey", QColor(160, 160, 170)},
        {"pink", QColor(240, 170, 190)},      {"white", QColor(240, 238, 232)},
        {"vavad", QColor(150, 100, 70)},      {"wood", QColor(170, 120, 80)},
        {"night-guard", QColor(60, 70, 110)}, {"snugglets", QColor(230, 180, 220)},
        {"bedroom", QColor(200, 180, 150)},
    };
    for (const auto& [word, colour] : colours)
        if (has(name, word))
            return colour;
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    return QColor::fromHsv(static_cast<unsigned char>(digest[0]) * 360 / 256, 110, 220);
}

namespace {

QImage drawWhole(const QString& name, Motif motif, int width, int height)
{
    // Pixels of two screen points, the same across the room; a small picture keeps at least 8
    // pixels a side.
    const int scale = std::max(1, std::min({2, width / 8, height / 8}));
    Pixels p(std::max(1, width / scale), std::max(1, height / scale));
    const QColor tint = tintFor(name);
    switch (motif) {
    case Motif::wallpaper:
        drawWallpaper(p, tint, name);
        break;
    case Motif::window:
        drawWindow(p, name);
        break;
    case Motif::couch:
        drawCouch(p, tint);
        break;
    case Motif::pillow:
        drawPillow(p, tint, name);
        break;
    case Motif::lamp:
        drawLamp(p, tint, has(name, "long") || has(name, "floor") || has(name, "decor_lamp"));
        break;
    case Motif::plant:
        drawPlant(p, name);
        break;
    case Motif::flower:
        drawFlower(p, tint);
        break;
    case Motif::books:
        drawBooks(p);
        break;
    case Motif::shelf:
        drawShelf(p);
        break;
    case Motif::clock:
        drawClock(p, tint);
        break;
    case Motif::poster:
        drawPoster(p, tint, name);
        break;
    case Motif::fishTank:
        drawFishTank(p);
        break;
    case Motif::teaCups:
        drawTeaCups(p);
        break;
    case Motif::nightstand:
        drawNightstand(p, tint, has(name, "books"));
        break;
    case Motif::cupboard:
        drawCupboard(p, tint);
        break;
    case Motif::room:
        drawRoom(p, tint);
        break;
    case Motif::landscape:
        drawLandscape(p, name);
        break;
    default:
        drawGeneric(p, motif, tint);
        break;
    }
    p.painter.end();
    return p.image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// The widest a thing is drawn for its height; a wider frame shows it in the middle. Zero for
// what fills any frame: walls, windows, landscapes, rows of cushions.
double widestFor(Motif motif)
{
    switch (motif) {
    case Motif::wallpaper:
    case Motif::window:
    case Motif::room:
    case Motif::landscape:
    case Motif::pillow:
        return 0;
    case Motif::couch:
        return 4;
    case Motif::lamp:
        return 0.8;
    case Motif::pipe:
        return 0.6;
    case Motif::plant:
    case Motif::clock:
    case Motif::record:
    case Motif::charm:
        return 1;
    case Motif::flower:
        return 0.9;
    case Motif::cupboard:
    case Motif::machine:
        return 1.2;
    case Motif::books:
        return 1.4;
    case Motif::poster:
    case Motif::nightstand:
        return 1.5;
    case Motif::beanBag:
        return 1.6;
    case Motif::fishTank:
    case Motif::teaCups:
    case Motif::bike:
        return 2;
    case Motif::shelf:
        return 2.2;
    case Motif::table:
        return 2.5;
    }
    return 0;
}

} // namespace

QImage draw(const QString& name, Motif motif, int width, int height)
{
    const double widest = widestFor(motif);
    const int drawnWidth =
        widest > 0 ? std::min(width, std::max(8, int(std::lround(height * widest)))) : width;
    const QImage whole = drawWhole(name, motif, drawnWidth, height);
    if (drawnWidth == width)
        return whole;
    QImage framed(width, height, QImage::Format_ARGB32);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    painter.drawImage((width - drawnWidth) / 2, 0, whole);
    painter.end();
    return framed;
}

} // namespace plumora::nookart
