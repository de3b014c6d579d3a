#include "PlumoraApp/Companion/CompanionAvailabilityPolicy.h"

#include <algorithm>

namespace plumora {

namespace {

QString normalizedCompanionID(const QString& id)
{
    return id.trimmed().toLower();
}

// A present list with no usable entry is an empty set, not an absent one.
std::optional<QSet<QString>> normalizedCompanionIDs(const std::optional<std::vector<QString>>& ids)
{
    if (!ids)
        return std::nullopt;
    QSet<QString> result;
    for (const QString& id : *ids) {
        QString normalized = normalizedCompanionID(id);
        if (!normalized.isEmpty())
            result.insert(std::move(normalized));
    }
    return result;
}

} // namespace

CompanionAvailabilityPolicy CompanionAvailabilityPolicy::fromConfiguration(
    const std::optional<std::vector<QString>>& enabledCompanionIDs,
    const std::optional<std::vector<QString>>& disabledCompanionIDs)
{
    return CompanionAvailabilityPolicy{
        .enabledIDs = normalizedCompanionIDs(enabledCompanionIDs),
        .disabledIDs = normalizedCompanionIDs(disabledCompanionIDs).value_or(QSet<QString>())};
}

bool CompanionAvailabilityPolicy::isEnabled(const CompanionPack& pack) const
{
    const QString id = normalizedCompanionID(pack.id());
    if (disabledIDs.contains(id))
        return false;
    return !enabledIDs || enabledIDs->contains(id);
}

std::vector<CompanionPack>
CompanionAvailabilityPolicy::visiblePacks(const std::vector<CompanionPack>& packs) const
{
    if (!enabledIDs)
        return packs;
    std::vector<CompanionPack> visible;
    std::copy_if(packs.begin(), packs.end(), std::back_inserter(visible), [this](const CompanionPack& pack) {
        return enabledIDs->contains(normalizedCompanionID(pack.id()));
    });
    return visible;
}

std::vector<CompanionPack>
CompanionAvailabilityPolicy::availablePacks(const std::vector<CompanionPack>& packs) const
{
    std::vector<CompanionPack> available;
    std::copy_if(packs.begin(), packs.end(), std::back_inserter(available),
                 [this](const CompanionPack& pack) { return isEnabled(pack); });
    return available;
}

namespace CompanionAvailability {

std::optional<CompanionPack> preferredInitialPack(const std::vector<CompanionPack>& available,
                                                  const std::optional<QString>& persistedSelectedPackID)
{
    if (available.empty())
        return std::nullopt;
    const auto withID = [&](const QString& id) {
        return std::find_if(available.begin(), available.end(),
                            [&](const CompanionPack& pack) { return pack.id() == id; });
    };
    if (persistedSelectedPackID) {
        if (auto persisted = withID(*persistedSelectedPackID); persisted != available.end())
            return *persisted;
    }
    if (auto zuva = withID(QStringLiteral("zuva")); zuva != available.end())
        return *zuva;
    return available.front();
}

} // namespace CompanionAvailability

} // namespace plumora
