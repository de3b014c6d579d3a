#include "packgen/CharacterArt.h"

#include "packgen/AccessorySets.h"
#include "packgen/ArtStrokes.h"
#include "packgen/RiderSkins.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <functional>

namespace plumora::packgen {

namespace {

constexpr double kOutline = 3.2; // outline width in skeleton units

using Draw = std::function<void(QPainter&)>;

ArtPart makePart(const std::string& name, double width, double height, double scale, const Draw& draw)
{
    int pw = int(std::ceil(width * scale));
    int ph = int(std::ceil(height * scale));
    QImage image(pw, ph, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(double(pw) / width, double(ph) / height);
        draw(p);
    }
    return {name, image, width, height};
}

QPen outlinePen(const Palette& palette)
{
    return outlinePen(palette, kOutline);
}

void shadedShape(QPainter& p, const QPainterPath& path, const QColor& base, const Palette& palette)
{
    p.setPen(Qt::NoPen);
    p.setBrush(softShade(base, path.boundingRect()));
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(palette));
    p.drawPath(path);
}

void highlight(QPainter& p, const QRectF& box)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(box);
}

QRectF inset(double w, double h)
{
    double m = kOutline * 0.5 + 0.8;
    return QRectF(m, m, w - 2 * m, h - 2 * m);
}

ArtPart drawHead(const PackDescription& d, double s)
{
    const double w = 168, h = 140;
    return makePart("head", w, h, s, [&](QPainter& p) {
        QRectF r = inset(w, h);
        // A soft bun: rounder on top, a little wider near the bottom.
        QPainterPath path;
        double l = r.left(), t = r.top(), rr = r.right(), b = r.bottom(), cx = r.center().x();
        path.moveTo(cx, t);
        path.cubicTo(rr - 18, t, rr, t + 42, rr, b - 44);
        path.cubicTo(rr, b - 8, rr - 30, b, cx, b);
        path.cubicTo(l + 30, b, l, b - 8, l, b - 44);
        path.cubicTo(l, t + 42, l + 18, t, cx, t);
        path.closeSubpath();
        shadedShape(p, path, d.palette.body, d.palette);
        highlight(p, QRectF(l + 26, t + 14, 34, 18));
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawEllipse(QRectF(l + 64, t + 10, 10, 7));
    });
}

ArtPart drawBody(const PackDescription& d, double s)
{
    const double w = 112, h = 104;
    return makePart("body", w, h, s, [&](QPainter& p) {
        QRectF r = inset(w, h);
        QPainterPath path;
        double l = r.left(), t = r.top(), rr = r.right(), b = r.bottom(), cx = r.center().x();
        path.moveTo(cx, t);
        path.cubicTo(rr - 14, t, rr - 4, t + 34, rr, b - 30);
        path.cubicTo(rr + 2, b - 4, rr - 26, b, cx, b);
        path.cubicTo(l + 26, b, l - 2, b - 4, l, b - 30);
        path.cubicTo(l + 4, t + 34, l + 14, t, cx, t);
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(softShade(d.palette.body, path.boundingRect()));
        p.drawPath(path);
        // Belly patch, clipped to the body so it never pokes past the outline.
        p.save();
        p.setClipPath(path);
        QRectF belly(cx - 32, t + 30, 64, 62);
        p.setBrush(softShade(d.palette.belly, belly));
        p.drawEllipse(belly);
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(outlinePen(d.palette));
        p.drawPath(path);
    });
}

ArtPart drawLeg(const PackDescription& d, double s)
{
    const double w = 36, h = 56;
    return makePart("leg", w, h, s, [&](QPainter& p) {
        QRectF r = inset(w, h);
        QPainterPath path;
        QRectF thigh(r.center().x() - 12, r.top(), 24, r.height() - 12);
        path.addRoundedRect(thigh, 11, 11);
        QPainterPath foot;
        foot.addEllipse(QRectF(r.left(), r.bottom() - 20, r.width(), 20));
        path = path.united(foot);
        shadedShape(p, path, d.palette.body.darker(104), d.palette);
        p.setPen(QPen(d.palette.outline, 1.6, Qt::SolidLine, Qt::RoundCap));
        double toeY = r.bottom() - 7;
        p.drawLine(QPointF(r.center().x() - 3, toeY), QPointF(r.center().x() - 3, toeY + 4));
        p.drawLine(QPointF(r.center().x() + 5, toeY), QPointF(r.center().x() + 5, toeY + 4));
    });
}

ArtPart drawArm(const PackDescription& d, double s)
{
    const double w = 30, h = 58;
    return makePart("arm", w, h, s, [&](QPainter& p) {
        QRectF r = inset(w, h);
        QPainterPath path;
        path.addRoundedRect(QRectF(r.center().x() - 10, r.top(), 20, r.height() - 14), 10, 10);
        QPainterPath hand;
        hand.addEllipse(QRectF(r.left(), r.bottom() - 24, r.width(), 24));
        path = path.united(hand);
        shadedShape(p, path, d.palette.body, d.palette);
        highlight(p, QRectF(r.left() + 5, r.bottom() - 19, 8, 6));
    });
}

ArtPart drawEar(const PackDescription& d, double s)
{
    double w = 48, h = 50;
    if (d.ears == EarStyle::pointy)
        h = 62;
    else if (d.ears == EarStyle::bunny)
        w = 38, h = 90;
    else if (d.ears == EarStyle::wide)
        w = 62, h = 46;
    else if (d.ears == EarStyle::tuft)
        w = 40, h = 72;
    else if (d.ears == EarStyle::quills)
        w = 58, h = 66;
    return makePart("ear", w, h, s, [&, w, h](QPainter& p) {
        QRectF r = inset(w, h);
        QPainterPath outer, inner;
        if (d.ears == EarStyle::tuft) {
            // Three plumes curling outward from one root at the bottom.
            const QPointF root(r.center().x(), r.bottom());
            for (double lean : {-0.42, 0.0, 0.42}) {
                QPainterPath plume;
                const QPointF tip(r.center().x() + lean * r.width(),
                                  r.top() + std::abs(lean) * r.height() * 0.4);
                plume.moveTo(root);
                plume.cubicTo(root.x() - 9, root.y() - r.height() * 0.4, tip.x() - 8, tip.y() + 14, tip.x(),
                              tip.y());
                plume.cubicTo(tip.x() + 8, tip.y() + 14, root.x() + 9, root.y() - r.height() * 0.4, root.x(),
                              root.y());
                outer = outer.united(plume);
            }
            inner.addEllipse(QRectF(r.center().x() - 5, r.top() + 12, 10, r.height() * 0.5));
        } else if (d.ears == EarStyle::quills) {
            // A fan of spines over a rounded base.
            outer.addEllipse(QRectF(r.left() + 8, r.center().y(), r.width() - 16, r.height() / 2));
            const int spines = 5;
            for (int i = 0; i < spines; ++i) {
                const double t = double(i) / (spines - 1);
                const QPointF tip(r.left() + t * r.width(), r.top() + std::abs(t - 0.5) * r.height() * 0.5);
                const QPointF base(r.left() + 10 + t * (r.width() - 20), r.center().y() + r.height() * 0.2);
                QPainterPath spine;
                spine.moveTo(base.x() - 7, base.y());
                spine.lineTo(tip);
                spine.lineTo(base.x() + 7, base.y());
                spine.closeSubpath();
                outer = outer.united(spine);
            }
            inner.addEllipse(QRectF(r.center().x() - 10, r.center().y() + 6, 20, r.height() * 0.3));
        } else if (d.ears == EarStyle::wide) {
            outer.addEllipse(r);
            inner.addEllipse(
                r.adjusted(r.width() * 0.14, r.height() * 0.16, -r.width() * 0.14, -r.height() * 0.1));
        } else if (d.ears == EarStyle::pointy) {
            outer.moveTo(r.center().x() + 2, r.top());
            outer.cubicTo(r.right(), r.top() + 20, r.right(), r.bottom(), r.center().x(), r.bottom());
            outer.cubicTo(r.left(), r.bottom(), r.left(), r.top() + 26, r.center().x() + 2, r.top());
            inner.moveTo(r.center().x() + 1, r.top() + 14);
            inner.cubicTo(r.right() - 9, r.top() + 28, r.right() - 10, r.bottom() - 10, r.center().x(),
                          r.bottom() - 10);
            inner.cubicTo(r.left() + 10, r.bottom() - 10, r.left() + 9, r.top() + 32, r.center().x() + 1,
                          r.top() + 14);
        } else {
            outer.addEllipse(r);
            inner.addEllipse(
                r.adjusted(r.width() * 0.24, r.height() * 0.2, -r.width() * 0.24, -r.height() * 0.12));
        }
        shadedShape(p, outer, d.palette.body, d.palette);
        p.setPen(Qt::NoPen);
        p.setBrush(softShade(d.palette.inner.lighter(125), inner.boundingRect()));
        p.drawPath(inner);
    });
}

ArtPart drawShadow(const PackDescription&, double s)
{
    const double w = 140, h = 28;
    return makePart("shadow", w, h, s, [&](QPainter& p) {
        QRadialGradient g(QPointF(w / 2, h / 2), w / 2);
        g.setColorAt(0.0, QColor(20, 14, 30, 120));
        g.setColorAt(0.6, QColor(20, 14, 30, 70));
        g.setColorAt(1.0, QColor(20, 14, 30, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.save();
        p.scale(1.0, h / w);
        p.drawEllipse(QRectF(0, 0, w, w));
        p.restore();
    });
}

// Eyes are drawn for the left eye; the right eye shows the same regions mirrored.
enum class Lid { none, half, sad, angry };

ArtPart drawEye(const PackDescription& d, double s, const std::string& name, Lid lid)
{
    const double w = 26, h = 34;
    return makePart(name, w, h, s, [&, lid](QPainter& p) {
        QRectF eye(2.5, 2.5, w - 5, h - 5);
        QPainterPath shape;
        shape.addEllipse(eye);
        p.save();
        if (lid != Lid::none) {
            QPainterPath keep;
            if (lid == Lid::half)
                keep.addRect(QRectF(0, h * 0.48, w, h));
            else if (lid == Lid::sad) // outer side droops
                keep.addPolygon(
                    QPolygonF({QPointF(0, h * 0.34), QPointF(w, h * 0.1), QPointF(w, h), QPointF(0, h)}));
            else // angry: inner side pressed down
                keep.addPolygon(
                    QPolygonF({QPointF(0, h * 0.16), QPointF(w, h * 0.46), QPointF(w, h), QPointF(0, h)}));
            shape = shape.intersected(keep);
        }
        QLinearGradient g(eye.topLeft(), eye.bottomLeft());
        g.setColorAt(0.0, d.palette.eye.lighter(140));
        g.setColorAt(0.35, d.palette.eye);
        g.setColorAt(1.0, d.palette.eye.darker(130));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(shape);
        p.setClipPath(shape);
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawEllipse(QRectF(eye.left() + 4, eye.top() + 4, 9, 10));
        p.setBrush(QColor(255, 255, 255, 180));
        p.drawEllipse(QRectF(eye.right() - 9, eye.bottom() - 11, 5, 5));
        p.restore();
        if (lid != Lid::none) {
            // The eyelid edge.
            QPainterPath edge;
            if (lid == Lid::half) {
                edge.moveTo(eye.left() - 0.5, h * 0.48);
                edge.quadTo(w / 2, h * 0.44, eye.right() + 0.5, h * 0.48);
            } else if (lid == Lid::sad) {
                edge.moveTo(eye.left() - 0.5, h * 0.36);
                edge.lineTo(eye.right() + 0.5, h * 0.12);
            } else {
                edge.moveTo(eye.left() - 0.5, h * 0.18);
                edge.lineTo(eye.right() + 0.5, h * 0.46);
            }
            p.setPen(outlinePen(d.palette, 2.6));
            p.drawPath(edge);
        }
    });
}

ArtPart drawEyeArc(const PackDescription& d, double s, const std::string& name, bool up)
{
    const double w = 26, h = 34;
    return makePart(name, w, h, s, [&, up](QPainter& p) {
        QPainterPath arc;
        if (up) { // happy ^
            arc.moveTo(4, h * 0.62);
            arc.quadTo(w / 2, h * 0.12, w - 4, h * 0.62);
        } else { // closed, a gentle smile-shaped curve
            arc.moveTo(3.5, h * 0.5);
            arc.quadTo(w / 2, h * 0.78, w - 3.5, h * 0.5);
        }
        p.setPen(outlinePen(d.palette, 3.4));
        p.drawPath(arc);
    });
}

ArtPart drawBrow(const PackDescription& d, double s)
{
    const double w = 26, h = 10;
    return makePart("brow", w, h, s, [&](QPainter& p) {
        QPainterPath brow;
        brow.moveTo(4, h * 0.7);
        brow.quadTo(w / 2, h * 0.05, w - 4, h * 0.6);
        p.setPen(outlinePen(d.palette, 3.0));
        p.drawPath(brow);
    });
}

ArtPart drawCheek(const PackDescription& d, double s)
{
    const double w = 30, h = 16;
    return makePart("cheek", w, h, s, [&](QPainter& p) {
        QRadialGradient g(QPointF(w / 2, h / 2), w / 2);
        QColor c = d.palette.cheek;
        c.setAlpha(200);
        g.setColorAt(0.0, c);
        c.setAlpha(120);
        g.setColorAt(0.7, c);
        c.setAlpha(0);
        g.setColorAt(1.0, c);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.save();
        p.scale(1.0, h / w);
        p.drawEllipse(QRectF(0, 0, w, w));
        p.restore();
    });
}

// --- Mouths ------------------------------------------------------------------------------

struct MouthStyle
{
    double width = 0, height = 0; // opening size; 0 height draws a line mouth
    bool flatTop = false;         // "D" shape: open wide with a straight upper lip
    bool teethTop = false, teethBottom = false, tongue = false, tongueOut = false;
};

void drawOpenMouth(QPainter& p, const PackDescription& d, const QPointF& c, const MouthStyle& m)
{
    QRectF box(c.x() - m.width / 2, c.y() - m.height / 2, m.width, m.height);
    QPainterPath shape;
    if (m.flatTop) {
        shape.moveTo(box.topLeft());
        shape.lineTo(box.topRight());
        shape.cubicTo(box.right(), box.bottom() + 2, box.left(), box.bottom() + 2, box.left(), box.top());
        shape.closeSubpath();
    } else {
        shape.addRoundedRect(box, m.width / 2, m.height / 2);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(d.palette.inner.darker(170));
    p.drawPath(shape);
    p.save();
    p.setClipPath(shape);
    if (m.tongue) {
        p.setBrush(d.palette.inner.lighter(120));
        p.drawEllipse(
            QRectF(c.x() - m.width * 0.32, box.bottom() - m.height * 0.45, m.width * 0.64, m.height * 0.6));
    }
    p.setBrush(QColor(255, 255, 255));
    if (m.teethTop)
        p.drawRect(QRectF(box.left(), box.top() - 1, box.width(), std::min(4.0, m.height * 0.36)));
    if (m.teethBottom)
        p.drawRect(QRectF(box.left(), box.bottom() - std::min(3.5, m.height * 0.32), box.width(), 4));
    p.restore();
    if (m.tongueOut) {
        p.setPen(outlinePen(d.palette, 1.6));
        p.setBrush(d.palette.inner.lighter(120));
        p.drawChord(QRectF(c.x() - 5, box.bottom() - 5, 10, 10), 180 * 16, 180 * 16);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(d.palette, 2.6));
    p.drawPath(shape);
}

ArtPart drawMouth(const PackDescription& d, double s, const std::string& shape)
{
    const double w = 46, h = 32;
    return makePart("mouth_" + shape, w, h, s, [&, shape](QPainter& p) {
        QPointF c(w / 2, h / 2);
        auto line = [&](double halfWidth, double bend, double thickness = 3.0) {
            QPainterPath path;
            path.moveTo(c.x() - halfWidth, c.y() - bend * 0.3);
            path.quadTo(c.x(), c.y() + bend, c.x() + halfWidth, c.y() - bend * 0.3);
            p.setPen(outlinePen(d.palette, thickness));
            p.drawPath(path);
        };
        if (shape == "rest")
            line(9, 5);
        else if (shape == "pp")
            line(7, 1.5, 3.8);
        else if (shape == "frown")
            line(8, -4.5);
        else if (shape == "grumpy") {
            QPainterPath path;
            path.moveTo(c.x() - 9, c.y() + 2);
            path.cubicTo(c.x() - 4, c.y() - 3, c.x() - 1, c.y() + 4, c.x() + 3, c.y() - 1);
            path.quadTo(c.x() + 6, c.y() - 3, c.x() + 9, c.y() + 2);
            p.setPen(outlinePen(d.palette, 3.0));
            p.drawPath(path);
        } else {
            MouthStyle m;
            if (shape == "aa")
                m = {24, 17, true, true, false, true, false};
            else if (shape == "grin")
                m = {28, 16, true, true, false, true, false};
            else if (shape == "e")
                m = {22, 12, true, true, false, true, false};
            else if (shape == "i")
                m = {24, 7, false, true, true, false, false};
            else if (shape == "o")
                m = {15, 17, false, false, false, true, false};
            else if (shape == "u")
                m = {9, 10, false, false, false, false, false};
            else if (shape == "ff")
                m = {16, 7, false, true, false, false, false};
            else if (shape == "th")
                m = {16, 8, false, true, false, false, true};
            else if (shape == "dd")
                m = {18, 9, false, true, false, true, false};
            else if (shape == "kk")
                m = {19, 11, false, false, false, true, false};
            else if (shape == "ch")
                m = {20, 9, false, true, true, false, false};
            else if (shape == "ss")
                m = {22, 6, false, true, true, false, false};
            else if (shape == "nn")
                m = {13, 7, false, false, false, true, false};
            else if (shape == "rr")
                m = {12, 11, false, false, false, true, false};
            else if (shape == "yawn")
                m = {18, 22, false, false, false, true, false};
            drawOpenMouth(p, d, c, m);
        }
    });
}

// --- Effects -----------------------------------------------------------------------------

ArtPart drawHeart(const PackDescription& d, double s)
{
    const double w = 32, h = 30;
    return makePart("fx_heart", w, h, s, [&](QPainter& p) {
        QPainterPath heart;
        heart.moveTo(w / 2, h - 4);
        heart.cubicTo(4, h * 0.62, 1, h * 0.28, w * 0.3, 5);
        heart.cubicTo(w * 0.42, 3, w / 2, 8, w / 2, 10);
        heart.cubicTo(w / 2, 8, w * 0.58, 3, w * 0.7, 5);
        heart.cubicTo(w - 1, h * 0.28, w - 4, h * 0.62, w / 2, h - 4);
        shadedShape(p, heart, d.palette.accent, d.palette);
        highlight(p, QRectF(8, 8, 6, 5));
    });
}

ArtPart drawZ(const PackDescription& d, double s)
{
    const double w = 40, h = 40;
    return makePart("fx_zzz", w, h, s, [&](QPainter& p) {
        // A big Z with a small one tucked above it.
        auto drawZ = [&](QRectF box, double stroke) {
            QPainterPath z;
            z.moveTo(box.topLeft());
            z.lineTo(box.topRight());
            z.lineTo(box.bottomLeft());
            z.lineTo(box.bottomRight());
            p.setPen(QPen(d.palette.outline, stroke + 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(z);
            p.setPen(QPen(QColor(255, 255, 255), stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(z);
        };
        drawZ(QRectF(5, 17, 18, 18), 3.4);
        drawZ(QRectF(26, 5, 10, 10), 2.4);
    });
}

ArtPart drawSweat(const PackDescription& d, double s)
{
    const double w = 18, h = 26;
    return makePart("fx_sweat", w, h, s, [&](QPainter& p) {
        QPainterPath drop;
        drop.moveTo(w / 2, 3);
        drop.cubicTo(w / 2 + 2, 9, w - 3, 13, w - 3, h - 9);
        drop.cubicTo(w - 3, h - 2, 3, h - 2, 3, h - 9);
        drop.cubicTo(3, 13, w / 2 - 2, 9, w / 2, 3);
        p.setPen(outlinePen(d.palette, 2.2));
        p.setBrush(QColor(150, 206, 255));
        p.drawPath(drop);
        highlight(p, QRectF(6, h - 13, 4, 5));
    });
}

ArtPart drawAnger(const PackDescription&, double s)
{
    const double w = 28, h = 28;
    return makePart("fx_anger", w, h, s, [&](QPainter& p) {
        QPen pen(QColor(226, 64, 72), 3.6, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        const double c = w / 2, g = 3.2, e = 11;
        for (int q = 0; q < 4; ++q) {
            p.save();
            p.translate(c, c);
            p.rotate(q * 90);
            QPainterPath arc;
            arc.moveTo(g, -e);
            arc.quadTo(g, -g, e, -g);
            p.drawPath(arc);
            p.restore();
        }
    });
}

ArtPart drawSparkle(const PackDescription& d, double s)
{
    const double w = 28, h = 28;
    return makePart("fx_sparkle", w, h, s, [&](QPainter& p) {
        QPainterPath star;
        const double c = w / 2, r = 12, k = 3;
        star.moveTo(c, c - r);
        star.quadTo(c + k, c - k, c + r, c);
        star.quadTo(c + k, c + k, c, c + r);
        star.quadTo(c - k, c + k, c - r, c);
        star.quadTo(c - k, c - k, c, c - r);
        p.setPen(outlinePen(d.palette, 2.0));
        p.setBrush(QColor(255, 226, 120));
        p.drawPath(star);
    });
}

// --- Accessories -------------------------------------------------------------------------

ArtPart drawHat(const PackDescription& d, double s, const std::string& name, const QColor& colour)
{
    const double w = 70, h = 64;
    return makePart(name, w, h, s, [&, colour](QPainter& p) {
        // A little party cone with a pompom.
        QPainterPath cone;
        cone.moveTo(w / 2, 12);
        cone.lineTo(w - 10, h - 8);
        cone.quadTo(w / 2, h - 1, 10, h - 8);
        cone.closeSubpath();
        shadedShape(p, cone, colour, d.palette);
        p.save();
        p.setClipPath(cone);
        p.setPen(QPen(colour.lighter(150), 4.0));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(0, 28 + i * 12), QPointF(w, 20 + i * 12));
        p.restore();
        p.setPen(outlinePen(d.palette));
        p.setBrush(Qt::NoBrush);
        p.drawPath(cone);
        QPainterPath pom;
        pom.addEllipse(QRectF(w / 2 - 8, 2, 16, 16));
        shadedShape(p, pom, QColor(255, 250, 240), d.palette);
    });
}

ArtPart drawTopHat(const PackDescription& d, double s, const std::string& name, const QColor& colour)
{
    const double w = 70, h = 64;
    return makePart(name, w, h, s, [&, colour](QPainter& p) {
        // A tall crown on a wide brim, with a band in the figure's accent.
        QPainterPath hat;
        hat.addRoundedRect(QRectF(16, 6, w - 32, h - 18), 5, 5);
        hat.addRoundedRect(QRectF(4, h - 16, w - 8, 10), 5, 5);
        shadedShape(p, hat.simplified(), colour, d.palette);
        p.fillRect(QRectF(17, h - 28, w - 34, 7), d.palette.accent);
    });
}

ArtPart drawLotus(const PackDescription& d, double s, const std::string& name, const QColor& colour)
{
    const double w = 70, h = 64;
    return makePart(name, w, h, s, [&, colour](QPainter& p) {
        // Five petals fanned above a leaf, a bloom worn on the head.
        QPainterPath leaf;
        leaf.addEllipse(QRectF(8, h - 20, w - 16, 14));
        shadedShape(p, leaf, QColor(120, 184, 120), d.palette);
        for (int i = 0; i < 5; ++i) {
            QPainterPath petal;
            petal.addEllipse(QRectF(-8, -22, 16, 36));
            QTransform turn;
            turn.translate(w / 2, h - 16);
            turn.rotate(-60 + i * 30);
            turn.translate(0, -10);
            shadedShape(p, turn.map(petal), i % 2 ? colour : colour.lighter(115), d.palette);
        }
    });
}

ArtPart drawScarf(const PackDescription& d, double s, const std::string& name, const QColor& colour)
{
    const double w = 104, h = 40;
    return makePart(name, w, h, s, [&, colour](QPainter& p) {
        QPainterPath band;
        band.addRoundedRect(QRectF(4, 4, w - 8, 16), 8, 8);
        QPainterPath tail;
        tail.addRoundedRect(QRectF(w - 34, 10, 16, h - 14), 6, 6);
        shadedShape(p, band.united(tail), colour, d.palette);
        p.setPen(QPen(colour.lighter(140), 2.0));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(16 + i * 16, 7), QPointF(12 + i * 16, 17));
    });
}

// A sprout of two leaves on a short stem, grown from the top of the head.
ArtPart drawSprout(const PackDescription& d, double s, const std::string& name, const QColor& colour)
{
    const double w = 70, h = 64;
    return makePart(name, w, h, s, [&, colour](QPainter& p) {
        p.setPen(QPen(colour.darker(150), 4.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w / 2, h - 6), QPointF(w / 2, 26));
        for (const int side : {-1, 1}) {
            QPainterPath leaf;
            leaf.moveTo(w / 2, 28);
            leaf.cubicTo(w / 2 + side * 8, 4, w / 2 + side * 30, 6, w / 2 + side * 30, 14);
            leaf.cubicTo(w / 2 + side * 28, 28, w / 2 + side * 12, 34, w / 2, 28);
            shadedShape(p, leaf, side < 0 ? colour : colour.lighter(118), d.palette);
        }
    });
}

// Round dark lenses on a bridge, worn over the eyes.
ArtPart drawSunglasses(const PackDescription& d, double s, const std::string& name, const QColor& colour)
{
    const double w = 104, h = 40;
    return makePart(name, w, h, s, [&, colour](QPainter& p) {
        QPainterPath lenses;
        lenses.addRoundedRect(QRectF(6, 6, 38, 28), 12, 12);
        lenses.addRoundedRect(QRectF(w - 44, 6, 38, 28), 12, 12);
        shadedShape(p, lenses, colour, d.palette);
        p.setPen(outlinePen(d.palette, 4.0));
        p.drawLine(QPointF(44, 16), QPointF(w - 44, 16));
        highlight(p, QRectF(12, 10, 12, 7));
        highlight(p, QRectF(w - 38, 10, 12, 7));
    });
}

// A banana lying across the head, its stalk to one side.
ArtPart drawBananaHat(const PackDescription& d, double s, const std::string& name, const QColor& colour)
{
    const double w = 70, h = 64;
    return makePart(name, w, h, s, [&, colour](QPainter& p) {
        QPainterPath banana;
        banana.moveTo(6, 34);
        banana.cubicTo(14, 58, 56, 58, 64, 30);
        banana.cubicTo(52, 44, 20, 46, 6, 34);
        banana.closeSubpath();
        shadedShape(p, banana, colour, d.palette);
        p.setPen(QPen(colour.darker(130), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(22, 46), QPointF(48, 45));
        QPainterPath stalk;
        stalk.addRoundedRect(QRectF(60, 22, 8, 12), 3, 3);
        shadedShape(p, stalk, QColor(120, 96, 52), d.palette);
    });
}

} // namespace

std::vector<ArtPart> drawRiderParts(const PackDescription& d)
{
    const double s = d.textureScale;
    std::vector<ArtPart> parts;
    for (const RiderLook& look : riderLooks(d)) {
        PackDescription recoloured = d;
        recoloured.palette = riderPalette(d.palette, look);
        std::vector<ArtPart> drawn{drawEar(recoloured, s), drawLeg(recoloured, s), drawBody(recoloured, s),
                                   drawArm(recoloured, s), drawHead(recoloured, s)};
        for (ArtPart& part : drawn) {
            part.name = riderPartRegion(look, part.name);
            parts.push_back(std::move(part));
        }
    }
    for (const RiderProp& prop : riderProps(d)) {
        const std::string region = riderPropRegion(prop);
        switch (prop.shape) {
        case RiderPropShape::flower:
            parts.push_back(drawLotus(d, s, region, prop.colour));
            break;
        case RiderPropShape::partyHat:
            parts.push_back(drawHat(d, s, region, prop.colour));
            break;
        case RiderPropShape::sprout:
            parts.push_back(drawSprout(d, s, region, prop.colour));
            break;
        case RiderPropShape::sunglasses:
            parts.push_back(drawSunglasses(d, s, region, prop.colour));
            break;
        case RiderPropShape::topHat:
            parts.push_back(drawTopHat(d, s, region, prop.colour));
            break;
        }
    }
    return parts;
}

const std::vector<std::string>& mouthShapeNames()
{
    static const std::vector<std::string> names = {"rest", "pp", "ff", "th", "dd", "kk", "ch", "ss",
                                                   "nn",   "rr", "aa", "e",  "i",  "o",  "u"};
    return names;
}

std::vector<ArtPart> drawCharacterParts(const PackDescription& d)
{
    const double s = d.textureScale;
    std::vector<ArtPart> parts;
    parts.push_back(drawShadow(d, s));
    parts.push_back(drawEar(d, s));
    parts.push_back(drawLeg(d, s));
    parts.push_back(drawBody(d, s));
    parts.push_back(drawArm(d, s));
    parts.push_back(drawHead(d, s));
    parts.push_back(drawCheek(d, s));
    parts.push_back(drawEye(d, s, "eye_open", Lid::none));
    parts.push_back(drawEye(d, s, "eye_half", Lid::half));
    parts.push_back(drawEye(d, s, "eye_sad", Lid::sad));
    parts.push_back(drawEye(d, s, "eye_angry", Lid::angry));
    parts.push_back(drawEyeArc(d, s, "eye_closed", false));
    parts.push_back(drawEyeArc(d, s, "eye_happy", true));
    parts.push_back(drawBrow(d, s));
    for (const auto& shape : mouthShapeNames())
        parts.push_back(drawMouth(d, s, shape));
    for (const char* extra : {"grin", "frown", "grumpy", "yawn"})
        parts.push_back(drawMouth(d, s, extra));
    parts.push_back(drawHeart(d, s));
    parts.push_back(drawZ(d, s));
    parts.push_back(drawSweat(d, s));
    parts.push_back(drawAnger(d, s));
    parts.push_back(drawSparkle(d, s));
    for (const AccessoryDefinition& accessory : accessoryDefinitions(d)) {
        for (const AccessoryLook& look : accessory.looks) {
            switch (accessory.shape) {
            case AccessoryShape::partyHat:
                parts.push_back(drawHat(d, s, look.region, look.colour));
                break;
            case AccessoryShape::topHat:
                parts.push_back(drawTopHat(d, s, look.region, look.colour));
                break;
            case AccessoryShape::lotus:
                parts.push_back(drawLotus(d, s, look.region, look.colour));
                break;
            case AccessoryShape::scarf:
                parts.push_back(drawScarf(d, s, look.region, look.colour));
                break;
            case AccessoryShape::sunglasses:
                parts.push_back(drawSunglasses(d, s, look.region, look.colour));
                break;
            case AccessoryShape::bananaHat:
                parts.push_back(drawBananaHat(d, s, look.region, look.colour));
                break;
            }
        }
    }
    for (ArtPart& part : drawRiderParts(d))
        parts.push_back(std::move(part));
    return parts;
}

} // namespace plumora::packgen
