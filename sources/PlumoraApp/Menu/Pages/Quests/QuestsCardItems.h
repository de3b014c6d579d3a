#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The values the quests card's repeated views show, rebuilt whole when the presentation changes;
// the views only read them.

// One day of the journey timeline.
class DailyQuestCheckpointItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the quests card model")
    Q_PROPERTY(int day MEMBER day CONSTANT)
    // "passed", "current" or "upcoming".
    Q_PROPERTY(QString state MEMBER state CONSTANT)
    // A link is drawn before every day but the first; reached up to today.
    Q_PROPERTY(bool hasLink MEMBER hasLink CONSTANT)
    Q_PROPERTY(bool linkReached MEMBER linkReached CONSTANT)

public:
    using QObject::QObject;
    int day = 1;
    QString state;
    bool hasLink = false;
    bool linkReached = false;
};

// One quest row, of the day's set or the month's.
class QuestRowItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the quests card model")
    Q_PROPERTY(QString missionID MEMBER missionID CONSTANT)
    // "MONTHLY 2"; the monthly rows show it.
    Q_PROPERTY(QString eyebrow MEMBER eyebrow CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    // "Claimed", "1 / 3".
    Q_PROPERTY(QString stateLabel MEMBER stateLabel CONSTANT)
    // Complete or claimed: checked and struck through.
    Q_PROPERTY(bool done MEMBER done CONSTANT)
    // The word-of-the-day language menu sits on this row.
    Q_PROPERTY(bool showsLanguagePicker MEMBER showsLanguagePicker CONSTANT)
    // 0: no token chip.
    Q_PROPERTY(int rewardTokens MEMBER rewardTokens CONSTANT)
    // What the help button shows: the help note, else the objective.
    Q_PROPERTY(QString helpNote MEMBER helpNote CONSTANT)

public:
    using QObject::QObject;
    QString missionID;
    QString eyebrow;
    QString title;
    QString stateLabel;
    bool done = false;
    bool showsLanguagePicker = false;
    int rewardTokens = 0;
    QString helpNote;
};

} // namespace plumora
