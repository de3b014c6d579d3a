#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// One entry of a creator picker: the value it stands for and the text it shows.
struct CreatorChoiceRow
{
    Q_GADGET
    QML_VALUE_TYPE(creatorChoiceRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)

public:
    QString id;
    QString title;
    bool operator==(const CreatorChoiceRow&) const = default;
};

// The raw pick when still listed, else the first entry, else empty.
QString creatorEffectiveChoice(const QList<CreatorChoiceRow>& choices, const QString& raw);

// A picker's view state: the raw pick, written only by the picker and never rewritten, and the
// effective pick shown and acted on, which follows the live list.
class CreatorChoicePick : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<plumora::CreatorChoiceRow> choices READ choices WRITE setChoices NOTIFY changed)
    // The entries' texts, in list order, for the picker.
    Q_PROPERTY(QStringList titles READ titles NOTIFY changed)
    Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(QString effective READ effective NOTIFY changed)
    Q_PROPERTY(int effectiveIndex READ effectiveIndex NOTIFY changed)

public:
    using QObject::QObject;

    const QList<CreatorChoiceRow>& choices() const { return m_choices; }
    void setChoices(const QList<CreatorChoiceRow>& choices);
    QStringList titles() const;
    const QString& selected() const { return m_selected; }
    void setSelected(const QString& id);
    QString effective() const;
    int effectiveIndex() const;
    // The picker's row `index` becomes the pick.
    Q_INVOKABLE void pick(int index);

Q_SIGNALS:
    void changed();

private:
    QList<CreatorChoiceRow> m_choices;
    QString m_selected;
};

} // namespace plumora
