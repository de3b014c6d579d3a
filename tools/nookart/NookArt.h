#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace plumora::nookart {

// What a picture shows, read from the words of its name.
enum class Motif {
    wallpaper,
    window,
    couch,
    pillow,
    lamp,
    plant,
    flower,
    books,
    shelf,
    clock,
    poster,
    fishTank,
    teaCups,
    nightstand,
    cupboard,
    beanBag,
    table,
    machine,
    bike,
    pipe,
    record,
    charm,
    room,
    landscape
};

Motif motifFor(const QString& name, bool isBackground);
// The picture's main colour, from its colour words, else a hue of its own.
QColor tintFor(const QString& name);
// The picture at `width` × `height` pixels, drawn at half that and scaled up without smoothing,
// so the pixels stay square.
QImage draw(const QString& name, Motif motif, int width, int height);

} // namespace plumora::nookart
