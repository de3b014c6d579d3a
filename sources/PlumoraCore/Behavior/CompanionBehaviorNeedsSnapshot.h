#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"
#include "PlumoraAppSupport/ReferenceDate.h"

#include <QString>

namespace plumora {

// One user's drive state as "plumora.behaviorNeedsByUserKey" keeps it. Every member is required;
// the line stays text so that a line this version does not know still loads (as neutral).
struct CompanionBehaviorNeedsSnapshot
{
    double energyDeficit = 50;
    double playDeficit = 50;
    double curiosityDeficit = 50;
    double comfortDeficit = 50;
    QString line;
    // Seconds since 2001-01-01 UTC.
    ReferenceDate lastDecayAt;

    bool operator==(const CompanionBehaviorNeedsSnapshot&) const = default;
    static constexpr auto jsonFields()
    {
        using S = CompanionBehaviorNeedsSnapshot;
        return std::tuple{record::field("energyDeficit", &S::energyDeficit),
                          record::field("playDeficit", &S::playDeficit),
                          record::field("curiosityDeficit", &S::curiosityDeficit),
                          record::field("comfortDeficit", &S::comfortDeficit),
                          record::field("line", &S::line),
                          record::field("lastDecayAt", &S::lastDecayAt)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(CompanionBehaviorNeedsSnapshot);

} // namespace plumora
