#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>

namespace plumora {

// The colours every workspace surface shares (the window, its toolbar and canvas, the chat
// sidebar and the report window).
class BrowserWorkspaceStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor panelFill READ panelFill CONSTANT)
    Q_PROPERTY(QColor insetFill READ insetFill CONSTANT)
    Q_PROPERTY(QColor hairline READ hairline CONSTANT)
    Q_PROPERTY(QColor accentBorder READ accentBorder CONSTANT)
    // The backdrop's layers over the blur, or over the window's own fill without a compositor.
    Q_PROPERTY(QColor backdropShade READ backdropShade CONSTANT)
    Q_PROPERTY(QColor backdropTintStart READ backdropTintStart CONSTANT)
    Q_PROPERTY(QColor backdropTintEnd READ backdropTintEnd CONSTANT)
    // The opaque fill a window draws where nothing behind it can show through.
    Q_PROPERTY(QColor opaqueFill READ opaqueFill CONSTANT)

public:
    using QObject::QObject;

    static QColor panelFill();
    static QColor insetFill();
    static QColor hairline();
    static QColor accentBorder();
    static QColor backdropShade();
    static QColor backdropTintStart();
    static QColor backdropTintEnd();
    static QColor opaqueFill();
};

} // namespace plumora
