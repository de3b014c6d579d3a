#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The brand images for the views, found in the resource bundle; empty addresses when missing.
class BrandArt : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraBrand)
    QML_SINGLETON
    // The tray glyph, a monochrome template drawn by the view in its own colour.
    Q_PROPERTY(QUrl menuBarGlyph READ menuBarGlyph CONSTANT)
    // The application icon.
    Q_PROPERTY(QUrl applicationIcon READ applicationIcon CONSTANT)

public:
    using QObject::QObject;

    QUrl menuBarGlyph() const;
    QUrl applicationIcon() const;
};

} // namespace plumora
