#pragma once

#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// Which companion packs the runtime configuration offers: an optional allow-list (present, even
// empty, means only these) and a block list. Both hold normalised IDs: trimmed of white space and
// line breaks, then lower-cased. A blocked pack on the allow-list is shown but cannot be used.
struct CompanionAvailabilityPolicy
{
    std::optional<QSet<QString>> enabledIDs;
    QSet<QString> disabledIDs;

    // The policy of the configuration's two lists; an absent block list blocks nothing.
    static CompanionAvailabilityPolicy
    fromConfiguration(const std::optional<std::vector<QString>>& enabledCompanionIDs,
                      const std::optional<std::vector<QString>>& disabledCompanionIDs);

    // Whether the pack may be selected, loaded and played.
    bool isEnabled(const CompanionPack& pack) const;
    // The packs shown as choosable companions, in input order; the block list plays no part.
    std::vector<CompanionPack> visiblePacks(const std::vector<CompanionPack>& packs) const;
    // The enabled packs, in input order.
    std::vector<CompanionPack> availablePacks(const std::vector<CompanionPack>& packs) const;

    friend bool operator==(const CompanionAvailabilityPolicy&, const CompanionAvailabilityPolicy&) = default;
};

namespace CompanionAvailability {

// The companion chosen at launch among `available`: the persisted selection (compared exactly),
// else "zuva", else the first pack; none for an empty list.
std::optional<CompanionPack> preferredInitialPack(const std::vector<CompanionPack>& available,
                                                  const std::optional<QString>& persistedSelectedPackID);

} // namespace CompanionAvailability

} // namespace plumora
