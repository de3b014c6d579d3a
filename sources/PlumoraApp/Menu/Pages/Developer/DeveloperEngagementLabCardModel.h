#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class CompanionQuestKnock;
class EmberSession;
class ProgressionModel;
class RewardGrantQueue;
class UserCalendar;
class UserStateModel;
enum class QuestKnockPhase;

// The developer tab's "Engagement Lab": five facts of the daily loop (the ember's streak and cozy
// days, the grant queue's pending tokens and unopened reveals, the knock's phase) and six drivers
// that call the loop's own operations, so a press takes the real claim, grant and reveal path and
// the owners' idempotency keys and guards decide what happens. Main thread.
class DeveloperEngagementLabCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the developer page's parts")
    Q_PROPERTY(QString streak READ streak NOTIFY factsChanged)
    Q_PROPERTY(QString cozyDays READ cozyDays NOTIFY factsChanged)
    Q_PROPERTY(QString pendingTokens READ pendingTokens NOTIFY factsChanged)
    Q_PROPERTY(QString unopenedReveals READ unopenedReveals NOTIFY factsChanged)
    // "Idle", "Presented" or "Done today".
    Q_PROPERTY(QString knock READ knock NOTIFY factsChanged)

public:
    // All outlive the card.
    struct Parts
    {
        CompanionQuestKnock& questKnock;
        EmberSession& ember;
        RewardGrantQueue& rewardGrants;
        ProgressionModel& progression;
        // Its change of user changes every fact.
        UserStateModel& userState;
        Clock& clock;
        // Asked at each press, so a change of the time zone is followed.
        const UserCalendar& calendar;
    };

    explicit DeveloperEngagementLabCardModel(const Parts& parts, QObject* parent = nullptr);

    QString streak() const;
    QString cozyDays() const;
    QString pendingTokens() const;
    QString unopenedReveals() const;
    QString knock() const;

    static QString knockPhaseLabel(QuestKnockPhase phase);

    // Re-arms today's knock, then presents one as an interaction would.
    Q_INVOKABLE void knockNow();
    // The next unfinished daily mission to its goal, claimed with its rewards.
    Q_INVOKABLE void completeMission();
    Q_INVOKABLE void completeAll();
    Q_INVOKABLE void backdateDay();
    Q_INVOKABLE void streakSix();
    Q_INVOKABLE void drainQueue();

Q_SIGNALS:
    void factsChanged();

private:
    Parts m_parts;
};

} // namespace plumora
