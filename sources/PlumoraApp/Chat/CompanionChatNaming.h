#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

class CompanionIdentityStore;

// One of today's daily missions, as far as naming needs it.
struct DailyMissionStatus
{
    QString id;
    bool completed = false;

    bool operator==(const DailyMissionStatus&) const = default;
};

// What naming from chat needs of the model. The model implements it over the feature flags,
// the profile, the selected pack and the mission ledger.
class CompanionNamingHost
{
public:
    virtual ~CompanionNamingHost() = default;

    // The `quests` feature is enabled.
    virtual bool isQuestsFeatureEnabled() const = 0;
    // The state user key of the current profile; none for a guest.
    virtual std::optional<QString> currentStateUserKey() const = 0;
    // The selected companion pack's id; none when no pack is selected.
    virtual std::optional<QString> selectedPackID() const = 0;
    // Today's daily missions of the user's ledger rolled over to `now` (in the local calendar);
    // none when there is no daily mission set.
    virtual std::optional<std::vector<DailyMissionStatus>> dailyMissions(const QDateTime& now) const = 0;
    // Records that the user confirmed something themselves, for the active progression companion.
    virtual void recordSelfConfirmedMission(const QString& missionID, const QDateTime& now) = 0;
};

// The model's naming from chat: every user message, typed or spoken, passes through it before
// the companion answers. It stores a name given to the companion and the user's own name, and
// confirms the introduce mission; it shows, says and sends nothing.
class CompanionChatNaming
{
public:
    // The mission the user's own name confirms.
    static inline const QString introduceMissionID = QStringLiteral("d1-introduce");

    struct Parts
    {
        CompanionNamingHost& host;
        CompanionIdentityStore& identity;
        const Clock& clock;
    };

    explicit CompanionChatNaming(Parts parts);

    void applyChatNamingDetection(const QString& message);

    // Today's introduce mission is open: a mission "introduce", or one ending in "-introduce",
    // not yet completed.
    bool isOwnerIntroQuestPending() const;

private:
    CompanionNamingHost& m_host;
    CompanionIdentityStore& m_identity;
    const Clock& m_clock;
};

} // namespace plumora
