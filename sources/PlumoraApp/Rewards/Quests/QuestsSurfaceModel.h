#pragma once

#include "PlumoraApp/Rewards/Quests/PlumoraQuestSurfacePresentation.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppSettingsModel;
class Clock;
class CompanionIdentityStore;
class DesktopChatModel;
class UserCalendar;
class UserStateModel;

// The quests page's one value: the presentation of the current user's settled mission ledger
// and the active companion's level and care. It is kept up to date rather than built at each
// render: made again when the ledger, the companion's progression or care, the feature flags,
// the user, the companion or its name change, and at each local midnight, which rolls the day
// over. It notifies only when the value changed.
class QuestsSurfaceModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_PROPERTY(
        plumora::PlumoraQuestSurfacePresentation presentation READ presentation NOTIFY presentationChanged)

public:
    // What the presentation is made from; all of it outlives the part.
    struct Sources
    {
        Clock& clock;
        // The ledger, the active companion's progression and care, the signed-in user.
        UserStateModel& userState;
        // The feature availabilities.
        const AppSettingsModel& settings;
        // The companion's name.
        const DesktopChatModel& desktopChat;
        const CompanionIdentityStore& companionIdentity;
        // Its zone and locale, asked at each use, so a change of either is followed.
        const UserCalendar& calendar;
    };

    explicit QuestsSurfaceModel(const Sources& sources, QObject* parent = nullptr);
    ~QuestsSurfaceModel() override;

    const PlumoraQuestSurfacePresentation& presentation() const { return m_presentation; }

Q_SIGNALS:
    void presentationChanged();

private:
    void refresh();
    void armMidnight(const QDateTime& now, const QTimeZone& calendar);

    Sources m_sources;
    PlumoraQuestSurfacePresentation m_presentation;
    ClockTimer m_midnight;
};

} // namespace plumora
