#pragma once

#include "PlumoraApp/Menu/Pages/Developer/DeveloperJourneyLabReadouts.h"
#include "PlumoraAppSupport/Clock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AppSettingsModel;
class DesktopOrbitalPatting;
class FriendDevHooks;
class ProgressionModel;
class UserCalendar;
class UserStateModel;

// The developer tab's "Journey Lab": which day of the 30-day journey today counts as, its theme,
// progress and missions, read from the signed-in user's ledger as shown; tiles step or jump the
// journey day, force missions to their goals, add a test friend for the friend-roster mission,
// re-arm the journey at Day 1 and give back today's pet energy. Every change goes through the
// ledger's own settle, claim and grant path; a jump empties the grant ledger so the rebuilt day
// pays again. Main thread.
class DeveloperJourneyLabCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the developer page's parts")
    // "12/30" or "Off journey".
    Q_PROPERTY(QString day READ day NOTIFY ledgerChanged)
    Q_PROPERTY(QString theme READ theme NOTIFY ledgerChanged)
    // "2/5 done".
    Q_PROPERTY(QString progress READ progress NOTIFY ledgerChanged)
    Q_PROPERTY(QString previousDayCaption READ previousDayCaption NOTIFY ledgerChanged)
    Q_PROPERTY(QString nextDayCaption READ nextDayCaption NOTIFY ledgerChanged)
    Q_PROPERTY(QList<int> milestones READ milestones CONSTANT)
    Q_PROPERTY(QList<plumora::DeveloperJourneyQuestRow> missions READ missions NOTIFY ledgerChanged)
    // "Complete all 5".
    Q_PROPERTY(QString completeAllLabel READ completeAllLabel NOTIFY ledgerChanged)

public:
    // All outlive the card.
    struct Parts
    {
        UserStateModel& userState;
        ProgressionModel& progression;
        // The quests flag decides whether the ledger shows.
        const AppSettingsModel& settings;
        FriendDevHooks& friends;
        DesktopOrbitalPatting& patting;
        Clock& clock;
        // Asked at each reading and press, so a change of the time zone is followed.
        const UserCalendar& calendar;
    };

    explicit DeveloperJourneyLabCardModel(const Parts& parts, QObject* parent = nullptr);

    QString day() const;
    QString theme() const;
    QString progress() const;
    QString previousDayCaption() const;
    QString nextDayCaption() const;
    QList<int> milestones() const;
    QList<DeveloperJourneyQuestRow> missions() const;
    QString completeAllLabel() const;
    // The journey day the steps start from.
    qint64 currentDay() const;

    Q_INVOKABLE void previousDay();
    Q_INVOKABLE void nextDay();
    Q_INVOKABLE void jumpToDay(int day);
    // The mission row `missionID` was pressed: completes it, or adds a test friend for the
    // friend-roster mission; a done row does nothing.
    Q_INVOKABLE void activateMission(const QString& missionID);
    Q_INVOKABLE void completeAll();
    Q_INVOKABLE void resetToDayOne();
    Q_INVOKABLE void resetPetEnergy();

Q_SIGNALS:
    void ledgerChanged();

private:
    void refresh();
    const PlumoraDailyMissionSetState* set() const { return m_set ? &*m_set : nullptr; }

    Parts m_parts;
    std::optional<PlumoraDailyMissionSetState> m_set;
};

} // namespace plumora
