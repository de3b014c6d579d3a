#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticCatalog.h"

#include "PlumoraAppSupport/JsonRecord.h"

#include <QSet>

#include <algorithm>

namespace plumora {

namespace {

bool catalogEntryPassesFilter(const CompanionAnimationSemanticEntry& entry,
                              const std::optional<QSet<QString>>& within)
{
    return !within || within->contains(entry.animationName);
}

std::optional<QSet<QString>> catalogNameFilter(const std::optional<std::vector<QString>>& within)
{
    if (!within)
        return std::nullopt;
    return QSet<QString>(within->begin(), within->end());
}

} // namespace

const CompanionAnimationSemanticEntry*
CompanionAnimationSemanticCatalog::entry(const QString& animationName) const
{
    for (const auto& candidate : entries)
        if (candidate.animationName == animationName)
            return &candidate;
    return nullptr;
}

std::vector<CompanionAnimationSemanticRole>
CompanionAnimationSemanticCatalog::roles(const QString& animationName) const
{
    const auto* found = entry(animationName);
    return found ? found->roles : std::vector<CompanionAnimationSemanticRole>{};
}

bool CompanionAnimationSemanticCatalog::contains(CompanionAnimationSemanticRole role) const
{
    return std::any_of(entries.begin(), entries.end(), [role](const auto& entry) {
        return std::find(entry.roles.begin(), entry.roles.end(), role) != entry.roles.end();
    });
}

std::vector<QString> CompanionAnimationSemanticCatalog::animationNamesMatchingAny(
    const std::vector<CompanionAnimationSemanticRole>& roles,
    const std::optional<std::vector<QString>>& within) const
{
    std::vector<QString> names;
    if (roles.empty())
        return names;
    const auto filter = catalogNameFilter(within);
    for (const auto& entry : entries) {
        if (!catalogEntryPassesFilter(entry, filter))
            continue;
        const bool hit = std::any_of(entry.roles.begin(), entry.roles.end(), [&](auto role) {
            return std::find(roles.begin(), roles.end(), role) != roles.end();
        });
        if (hit)
            names.push_back(entry.animationName);
    }
    return names;
}

std::vector<QString> CompanionAnimationSemanticCatalog::animationNamesMatchingAll(
    const std::vector<CompanionAnimationSemanticRole>& roles,
    const std::optional<std::vector<QString>>& within) const
{
    std::vector<QString> names;
    const auto filter = catalogNameFilter(within);
    const auto wanted = CompanionAnimationSemanticRoleSet::of(roles);
    for (const auto& entry : entries) {
        if (catalogEntryPassesFilter(entry, filter) &&
            wanted.isSubsetOf(CompanionAnimationSemanticRoleSet::of(entry.roles)))
            names.push_back(entry.animationName);
    }
    return names;
}

std::map<QString, int> CompanionAnimationSemanticCatalog::roleCounts() const
{
    std::map<QString, int> counts;
    for (const auto& entry : entries)
        for (auto role : entry.roles)
            ++counts[rawValue(role)];
    return counts;
}

CompanionAnimationSemanticCatalog CompanionAnimationSemanticCatalog::decode(const Json& document)
{
    return record::decodeRecord<CompanionAnimationSemanticCatalog>(document);
}

Json CompanionAnimationSemanticCatalog::encode() const
{
    return record::encodeRecord(*this);
}

PLUMORA_JSON_RECORD_INSTANTIATE(CompanionAnimationSemanticCatalog);

} // namespace plumora
