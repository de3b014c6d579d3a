#pragma once

#include "PlumoraAppSupport/ResourceBundle.h"

#include <QColor>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QQuickImageProvider>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace plumora {

// System symbol names resolved to the bundle's monochrome glyphs, "Symbols/<name>.svg". An
// unknown name draws the neutral fallback glyph and is logged once.
class SymbolImages
{
public:
    static constexpr auto folder = "Symbols";
    static constexpr auto fallbackName = "fallback";

    explicit SymbolImages(ResourceBundle bundle);

    // The glyph's file; the fallback's for an unknown name; empty when even that is missing.
    QUrl source(const QString& name);
    // Names that found no glyph so far.
    const QSet<QString>& unknownNames() const { return m_unknown; }

private:
    ResourceBundle m_bundle;
    QSet<QString> m_unknown;
};

// Draws a glyph in one colour: "image://plumora-symbol/<aarrggbb>/<name>". Tinting happens here
// rather than in a shader so that the software scene graph draws the same colours.
class SymbolImageProvider : public QQuickImageProvider
{
public:
    static constexpr auto providerName = "plumora-symbol";

    explicit SymbolImageProvider(ResourceBundle bundle);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The glyph `name` drawn in `colour` at `size` (18 × 18 when empty).
    static QImage draw(const QString& path, const QColor& colour, QSize size);

private:
    QMutex m_mutex;
    SymbolImages m_images;
};

// `PlumoraSymbols.source("xmark", theme.primaryText)` for an Image's source.
class SymbolImageSource : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraSymbols)
    QML_SINGLETON

public:
    // Not default-constructible, so QML builds it through create(), which installs the provider.
    explicit SymbolImageSource(QObject* parent);
    // Installs the glyph provider on the engine that first uses the symbols.
    static SymbolImageSource* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The image address of the glyph `name` tinted `colour`. An empty name is no symbol: the
    // empty address, which draws nothing (a view whose symbol is not known yet, or optional).
    Q_INVOKABLE QUrl source(const QString& name, const QColor& colour) const;
};

} // namespace plumora
