#pragma once

#include <QDateTime>
#include <QString>

namespace plumora {

struct PlumoraGrantLedgerState;
struct PlumoraPendingGrant;

// Where mission claims hand their tokens and parts: the reward grant queue implements it.
class MissionGrantSink
{
public:
    virtual ~MissionGrantSink();
    // One grant per mission and local day; a repeat changes nothing.
    virtual void enqueueMissionTokens(qint64 tokens, const QString& missionID, const QString& localDay) = 0;
    virtual void enqueueAllCompleteTokens(qint64 tokens, qint64 parts, const QString& localDay) = 0;
    virtual void submit(const PlumoraPendingGrant& grant, const QString& userKey) = 0;
    // Replaces the current user's ledger (the developer tools empty it); nothing for a guest.
    virtual void setActiveGrantLedgerState(const PlumoraGrantLedgerState& ledger) = 0;
    // The accessory earned parts go to; empty when none is left to earn.
    virtual QString nextEarnedPartAccessoryID() const = 0;
};

// The ember streak the XP award multiplies by and mission claims feed: the ember session
// implements it.
class MissionEmberStreak
{
public:
    virtual ~MissionEmberStreak();
    virtual qint64 emberStreakCount() const = 0;
    virtual void noteDailyMissionClaimed(const QDateTime& now) = 0;
};

} // namespace plumora
