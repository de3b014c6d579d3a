#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCore/Behavior/BehaviorCandidate.h"

namespace plumora {

CompanionDriveStore::CompanionDriveStore(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_store(parts.defaults, QString::fromLatin1(needsByUserKey)),
      m_stateUserKey(std::move(parts.stateUserKey)), m_drive(CompanionDriveState::initial(parts.clock.now()))
{
    loadForCurrentUser(parts.clock.now());
}

CompanionDriveStore::~CompanionDriveStore() = default;

QString CompanionDriveStore::lineName() const
{
    return rawValue(m_drive.line());
}

void CompanionDriveStore::setStateUserKey(const std::optional<QString>& key)
{
    if (key == m_stateUserKey)
        return;
    m_stateUserKey = key;
    loadForCurrentUser(m_clock.now());
}

void CompanionDriveStore::loadForCurrentUser(const QDateTime& now)
{
    std::optional<CompanionBehaviorNeedsSnapshot> entry;
    if (m_stateUserKey) {
        const auto stored = m_store.load();
        if (const auto found = stored.find(*m_stateUserKey); found != stored.end())
            entry = found->second;
    }
    replaceDrive(entry ? CompanionDriveState::restored(*entry, now, m_drive.tuning())
                       : CompanionDriveState::initial(now, m_drive.tuning()));
}

void CompanionDriveStore::advance(const QDateTime& to, UserPresence presence)
{
    CompanionDriveState next = m_drive;
    next.advance(to, presence, m_drive.tuning());
    replaceDrive(next);
}

void CompanionDriveStore::beginBehavior(const BehaviorCandidate& candidate, const QDateTime& now)
{
    CompanionDriveState next = m_drive;
    next.beginBehavior(candidate, now);
    replaceDrive(next);
    persistIfNeeded(false, m_clock.now());
}

void CompanionDriveStore::applyOutcome(const BehaviorCandidate& candidate, const QDateTime& now)
{
    CompanionDriveState next = m_drive;
    next.applyOutcome(candidate, now);
    replaceDrive(next);
    persistIfNeeded(false, m_clock.now());
}

void CompanionDriveStore::nudgeForContextChange()
{
    CompanionDriveState next = m_drive;
    next.nudgeForContextChange();
    replaceDrive(next);
}

void CompanionDriveStore::persistIfNeeded(bool force, const QDateTime& now)
{
    if (!m_stateUserKey)
        return;
    if (!force && m_lastPersistAt.isValid() &&
        m_lastPersistAt.msecsTo(now) < static_cast<qint64>(persistIntervalSeconds * 1000))
        return;
    // Read again so that every other user's entry, as stored now, is kept.
    auto stored = m_store.load();
    stored.insert_or_assign(*m_stateUserKey, m_drive.snapshot());
    m_store.write(stored);
    m_lastPersistAt = now;
}

void CompanionDriveStore::replaceDrive(const CompanionDriveState& drive)
{
    const bool needsChange = drive.needs() != m_drive.needs();
    const bool lineChange = drive.line() != m_drive.line();
    m_drive = drive;
    if (needsChange)
        Q_EMIT needsChanged();
    if (lineChange)
        Q_EMIT lineChanged();
}

void CompanionDriveStore::recordLocomotionOutcome(DesktopLocomotionOutcome outcome, const QDateTime& now)
{
    const bool roam = outcome == DesktopLocomotionOutcome::freeRoam;
    const BehaviorCandidate candidate{
        roam ? BehaviorArchetype::freeRoam : BehaviorArchetype::shortStroll,
        roam ? BehaviorPlace::roaming : BehaviorPlace::nearby,
        BehaviorCandidate::Dispatch::of(roam ? BehaviorCandidate::Dispatch::Kind::freeRoam
                                             : BehaviorCandidate::Dispatch::Kind::shortStroll)};
    applyOutcome(candidate, now);
}

} // namespace plumora
