#pragma once

#include "PlumoraCore/Stage/CompanionActivationBannerMotion.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The activation banner's look for its view, as pure functions of the seconds since the banner
// appeared: its glyphs (user-perceived characters), the size of its line, the line's and each
// glyph's transform, and the accent of the companion's new home.
class ActivationBannerLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ActivationBannerLook(QObject* parent = nullptr);
    // Measures lines with `measure` instead of the typeface's regular face.
    ActivationBannerLook(BannerLineMeasurer measure, QObject* parent = nullptr);

    // One entry per grapheme cluster, so an emoji or a letter with its marks stays one glyph.
    Q_INVOKABLE QStringList glyphs(const QString& message) const;
    Q_INVOKABLE bool isWhitespace(const QString& glyph) const;
    // {"bannerWidth", "fontSize", "glyphSpacing"} for an overlay `availableWidth` wide.
    Q_INVOKABLE QVariantMap metrics(const QString& message, double availableWidth) const;
    // {"scale", "opacity", "yOffset", "blurRadius"} of the whole line.
    Q_INVOKABLE QVariantMap line(double elapsed) const;
    // {"scale", "xOffset", "yOffset", "opacity", "glow", "lift"} of the glyph at `index`.
    Q_INVOKABLE QVariantMap glyph(int index, double fontSize, double elapsed) const;
    // "notch" takes the notch accent; anything else the desktop's.
    Q_INVOKABLE QColor accent(const QString& placement) const;

private:
    BannerLineMeasurer m_measure;
};

} // namespace plumora
