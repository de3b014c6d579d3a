#pragma once

#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"
#include "PlumoraAppSupport/PerUserStore.h"
#include "PlumoraCore/Behavior/CompanionBehaviorNeedsSnapshot.h"
#include "PlumoraCore/Behavior/CompanionDriveState.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class Clock;
class UserDefaults;

// The companion's drive state for the signed-in user, kept per user under
// "plumora.behaviorNeedsByUserKey" (state user key → needs snapshot). One damaged entry is left
// out and reported, never taking the other users' entries with it. Writes are throttled to one
// every 30 s except when forced (at quit); a guest's state lives in memory only.
class CompanionDriveStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The four need deficits, 0 to 100.
    Q_PROPERTY(double energyDeficit READ energyDeficit NOTIFY needsChanged)
    Q_PROPERTY(double playDeficit READ playDeficit NOTIFY needsChanged)
    Q_PROPERTY(double curiosityDeficit READ curiosityDeficit NOTIFY needsChanged)
    Q_PROPERTY(double comfortDeficit READ comfortDeficit NOTIFY needsChanged)
    // The current behaviour line's name ("neutral", "resting", ...).
    Q_PROPERTY(QString line READ lineName NOTIFY lineChanged)

public:
    static constexpr auto needsByUserKey = "plumora.behaviorNeedsByUserKey";
    static constexpr double persistIntervalSeconds = 30;

    // Starts at deficits 50, line neutral, and loads the stored needs of `stateUserKey` (none: a
    // guest) caught up to now. The clock and the defaults outlive the store.
    struct Parts
    {
        Clock& clock;
        UserDefaults& defaults;
        std::optional<QString> stateUserKey;
    };

    explicit CompanionDriveStore(Parts parts, QObject* parent = nullptr);
    ~CompanionDriveStore() override;

    const CompanionDriveState& drive() const { return m_drive; }
    const CompanionNeeds& needs() const { return m_drive.needs(); }
    double energyDeficit() const { return m_drive.needs().energyDeficit; }
    double playDeficit() const { return m_drive.needs().playDeficit; }
    double curiosityDeficit() const { return m_drive.needs().curiosityDeficit; }
    double comfortDeficit() const { return m_drive.needs().comfortDeficit; }
    QString lineName() const;
    const std::optional<QString>& stateUserKey() const { return m_stateUserKey; }

    // Follows the signed-in profile: a different key (none for a guest) loads that user's needs
    // at once, in the same turn, so no later write can store one user's needs under another's
    // key. The same key changes nothing.
    void setStateUserKey(const std::optional<QString>& key);
    // Replaces the state with the current user's stored snapshot caught up to `now`, or with the
    // starting state when there is none.
    void loadForCurrentUser(const QDateTime& now);

    // Catches the needs up to `to` (before each autonomous choice). Writes nothing.
    void advance(const QDateTime& to, UserPresence presence);
    // A chosen behaviour starts; then an unforced write.
    void beginBehavior(const BehaviorCandidate& candidate, const QDateTime& now);
    // A behaviour finished; its outcome feeds the needs; then an unforced write.
    void applyOutcome(const BehaviorCandidate& candidate, const QDateTime& now);
    // A finished walk of locomotion's own: a free roam or a short stroll.
    void recordLocomotionOutcome(DesktopLocomotionOutcome outcome, const QDateTime& now);
    // The front context changed its signature or category. Not written.
    void nudgeForContextChange();
    // Writes the current user's snapshot, keeping every other user's entry: always when
    // `force`, else only 30 s or more after the last write. A guest writes nothing.
    void persistIfNeeded(bool force, const QDateTime& now);

    // Entries the last read could not decode (left out, kept aside before the next write).
    const std::vector<PerUserEntryProblem>& storedEntryProblems() const { return m_store.problems(); }

Q_SIGNALS:
    void needsChanged();
    void lineChanged();

private:
    void replaceDrive(const CompanionDriveState& drive);

    Clock& m_clock;
    PerUserStore<CompanionBehaviorNeedsSnapshot> m_store;
    std::optional<QString> m_stateUserKey;
    CompanionDriveState m_drive;
    QDateTime m_lastPersistAt;
};

} // namespace plumora
