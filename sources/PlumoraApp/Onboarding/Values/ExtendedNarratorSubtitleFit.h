#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// How big the narrator's line is drawn: its full size when it fits two lines of the width,
// else the largest size down to 86 % that does; a line that still does not fit stays at 86 %
// and is cut at two lines by the view.
class ExtendedNarratorSubtitleFit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double minimumScale = 0.86;
    static constexpr int maximumLines = 2;

    using QObject::QObject;

    // The pixel size for `text` in `font` wrapped at `width`.
    Q_INVOKABLE static double pixelSize(const QString& text, const QFont& font, double width);
    // How many lines `text` takes in `font` wrapped at `width`.
    static int lineCount(const QString& text, const QFont& font, double width);
};

} // namespace plumora
