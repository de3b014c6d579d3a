#pragma once

#include "PlumoraApp/Menu/Pages/Creator/CreatorChoicePick.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The mobility card's view state: the floor gait and the destination (or landing spot) as a
// share of the stage width, with its texts. Jumps and leaps have tiles of their own.
class CreatorMobilityCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<plumora::CreatorChoiceRow> gaits READ gaits CONSTANT)
    Q_PROPERTY(QString gait READ gait WRITE setGait NOTIFY changed)
    Q_PROPERTY(double destination READ destination WRITE setDestination NOTIFY changed)
    Q_PROPERTY(QString destinationText READ destinationText NOTIFY changed)
    Q_PROPERTY(QString destinationAccessibilityValue READ destinationAccessibilityValue NOTIFY changed)

public:
    using QObject::QObject;

    QList<CreatorChoiceRow> gaits() const;
    const QString& gait() const { return m_gait; }
    void setGait(const QString& raw);
    double destination() const { return m_destination; }
    void setDestination(double share);
    QString destinationText() const;
    QString destinationAccessibilityValue() const;

Q_SIGNALS:
    void changed();

private:
    QString m_gait = QStringLiteral("walk");
    double m_destination = 0.5;
};

// The message card's draft, kept as typed, and whether it can be said.
class CreatorMessageCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY changed)
    Q_PROPERTY(bool canSay READ canSay NOTIFY changed)
    Q_PROPERTY(QString sayCaption READ sayCaption NOTIFY changed)

public:
    using QObject::QObject;

    const QString& draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool canSay() const;
    QString sayCaption() const;
    Q_INVOKABLE static QString placeholder(const QString& companionName);

Q_SIGNALS:
    void changed();

private:
    QString m_draft;
};

} // namespace plumora
