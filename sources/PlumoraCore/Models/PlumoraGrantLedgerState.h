#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"
#include "PlumoraAppSupport/ReferenceDate.h"

#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// One reward change (tokens earned or spent, accessory parts granted) applied here at once and
// remembered until the backend has settled it. The idempotency key makes applying, storing,
// sending and merging it any number of times count once.
struct PlumoraPendingGrant
{
    enum class Event {
        missionClaim,
        dailyAllComplete,
        emberMilestone,
        duplicatePartConversion,
        partPurchaseSpend,
        friendHelpGrant
    };
    enum class Status { pending, confirmed };

    struct PartDelta
    {
        // The part accessory receiving the parts; empty when no part accessory was left to earn.
        QString accessoryID;
        qint64 count = 0;
        // Completes the accessory at once, whatever the count (tokens or a friend's help).
        bool completesTarget = false;

        bool operator==(const PartDelta&) const = default;
        static constexpr auto jsonFields()
        {
            using P = PartDelta;
            return std::tuple{record::field("accessoryID", &P::accessoryID),
                              record::field("count", &P::count),
                              record::field("completesTarget", &P::completesTarget)};
        }
    };

    QString idempotencyKey;
    Event event = Event::missionClaim;
    // Local day key of the day the reward belongs to.
    QString localDay;
    ReferenceDate createdAt;
    // Positive when earned, negative when spent.
    qint64 tokenDelta = 0;
    std::optional<PartDelta> partDelta;
    bool revealPending = false;
    Status status = Status::pending;

    const QString& id() const { return idempotencyKey; }

    bool operator==(const PlumoraPendingGrant&) const = default;
    static constexpr auto jsonFields()
    {
        using G = PlumoraPendingGrant;
        return std::tuple{record::field("idempotencyKey", &G::idempotencyKey),
                          record::field("event", &G::event),
                          record::field("localDay", &G::localDay),
                          record::field("createdAt", &G::createdAt),
                          record::field("tokenDelta", &G::tokenDelta),
                          record::field("partDelta", &G::partDelta),
                          record::field("revealPending", &G::revealPending),
                          record::field("status", &G::status)};
    }
};

PLUMORA_JSON_TEXT_ENUM(PlumoraPendingGrant::Event, {PlumoraPendingGrant::Event::missionClaim, "missionClaim"},
                       {PlumoraPendingGrant::Event::dailyAllComplete, "dailyAllComplete"},
                       {PlumoraPendingGrant::Event::emberMilestone, "emberMilestone"},
                       {PlumoraPendingGrant::Event::duplicatePartConversion, "duplicatePartConversion"},
                       {PlumoraPendingGrant::Event::partPurchaseSpend, "partPurchaseSpend"},
                       {PlumoraPendingGrant::Event::friendHelpGrant, "friendHelpGrant"})
PLUMORA_JSON_TEXT_ENUM(PlumoraPendingGrant::Status, {PlumoraPendingGrant::Status::pending, "pending"},
                       {PlumoraPendingGrant::Status::confirmed, "confirmed"})

// One user's grants, oldest first; no two share an idempotency key, and confirmed grants stay
// so their keys keep blocking repeats.
struct PlumoraGrantLedgerState
{
    std::vector<PlumoraPendingGrant> grants;

    bool operator==(const PlumoraGrantLedgerState&) const = default;
    static constexpr auto jsonFields()
    {
        return std::tuple{record::field("grants", &PlumoraGrantLedgerState::grants)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(PlumoraPendingGrant::PartDelta);
PLUMORA_JSON_RECORD_EXTERN(PlumoraPendingGrant);
PLUMORA_JSON_RECORD_EXTERN(PlumoraGrantLedgerState);

} // namespace plumora
