#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// `text` as it fits on one line of `width` in `font`: whole, or cut after the last word that
// leaves room for "…" (a first word too long for the line is cut where it must be).
QString elidedAtWord(const QString& text, const QFont& font, qreal width);

// `PlumoraWordElision.elided(text, font, width)` for the views.
class WordElisionViews : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraWordElision)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString elided(const QString& text, const QFont& font, qreal width) const
    {
        return elidedAtWord(text, font, width);
    }
};

} // namespace plumora
