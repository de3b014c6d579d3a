#pragma once

#include <QObject>
#include <QString>

namespace plumora {

class AppStatusModel;
class Clock;
class CompanionSceneModel;
class PlumoraDiagnosticsStore;
class UserStateModel;

// The alerts that follow every change of a companion's care, from an action or from the decay:
// a notification at most once a day when care drops below the warning line, and the friends'
// rescue below the rescue line, with its status text.
class CareAlerts : public QObject
{
    Q_OBJECT

public:
    static constexpr auto careWarningTitle = "Your companion needs you";
    static constexpr auto careWarningIdentifierPrefix = "plumora.care-warning.";

    struct Parts
    {
        Clock& clock;
        UserStateModel& userState;
        // The status line, for the rescue text.
        AppStatusModel& status;
        // The loaded packs name the companion in alert texts; a pack not loaded or unnamed:
        // "Your companion".
        const CompanionSceneModel& scene;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit CareAlerts(Parts parts, QObject* parent = nullptr);

    void observeCareChange(const QString& companionID, qint64 oldCare, qint64 newCare);

Q_SIGNALS:
    // A care warning is due for the companion: the notification's identifier, title and body.
    void careWarningDue(const QString& identifier, const QString& title, const QString& body);

private:
    QString displayName(const QString& companionID) const;
    void dispatchCareWarningNotificationIfNeeded(const QString& companionID, qint64 currentCare);
    void record(const QString& message, const QString& companionID, qint64 newCare) const;

    Parts m_parts;
};

} // namespace plumora
