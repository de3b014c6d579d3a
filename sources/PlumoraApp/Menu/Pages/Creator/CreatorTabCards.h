#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// One card of the creator tab: the key its view is placed by and its header's texts.
struct CreatorTabCard
{
    Q_GADGET
    QML_VALUE_TYPE(creatorTabCard)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString eyebrow MEMBER eyebrow CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString caption MEMBER caption CONSTANT)

public:
    QString key;
    QString eyebrow;
    QString title;
    QString caption;
    bool operator==(const CreatorTabCard&) const = default;
};

// The seven cards, top to bottom.
QList<CreatorTabCard> creatorTabCards();

} // namespace plumora
