#pragma once

// The semantic view of a pack's animations: which roles each animation name carries and where
// each role came from. Built once per loaded scene (CompanionAnimationSemanticAnalyzer), then
// only read; a plain value that any thread may read.

#include "PlumoraAppSupport/JsonRecordFields.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticRole.h"

#include <map>
#include <optional>

namespace plumora {

struct CompanionAnimationSemanticEntry
{
    // Exactly as the skeleton or the manifest spells it.
    QString animationName;
    // Sorted by role name, no repeats; may be empty.
    std::vector<CompanionAnimationSemanticRole> roles;
    // Origins of the roles ("manifest.sit.phase1", "runtime.pattern"), sorted, no repeats.
    std::vector<QString> sources;

    bool operator==(const CompanionAnimationSemanticEntry&) const = default;
    static constexpr auto jsonFields()
    {
        using E = CompanionAnimationSemanticEntry;
        return std::tuple{record::field("animationName", &E::animationName),
                          record::field("roles", &E::roles), record::field("sources", &E::sources)};
    }
};

struct CompanionAnimationSemanticCatalog
{
    // At most one entry per name, in the order the build first registered each name.
    std::vector<CompanionAnimationSemanticEntry> entries;
    // The names of the entries without roles, in entries order.
    std::vector<QString> unmappedAnimationNames;

    // The roles of the entry of exactly that name; empty when there is none.
    std::vector<CompanionAnimationSemanticRole> roles(const QString& animationName) const;
    // The entry of exactly that name.
    const CompanionAnimationSemanticEntry* entry(const QString& animationName) const;
    bool contains(CompanionAnimationSemanticRole role) const;
    // Names, in entries order, having at least one of `roles`. `within`, when given, keeps only
    // the names it lists (so an empty list keeps none).
    std::vector<QString>
    animationNamesMatchingAny(const std::vector<CompanionAnimationSemanticRole>& roles,
                              const std::optional<std::vector<QString>>& within = {}) const;
    // Names, in entries order, having every one of `roles`; no roles matches every entry.
    std::vector<QString>
    animationNamesMatchingAll(const std::vector<CompanionAnimationSemanticRole>& roles,
                              const std::optional<std::vector<QString>>& within = {}) const;
    // Role name to the number of entries carrying it; roles no entry has are absent.
    std::map<QString, int> roleCounts() const;

    // The encoded form ("entries", "unmappedAnimationNames"; entry keys "animationName", "roles",
    // "sources"). Decoding keeps the stored order and enforces no invariant; an unknown role
    // fails with JsonDecodeError.
    static CompanionAnimationSemanticCatalog decode(const Json& document);
    Json encode() const;

    bool operator==(const CompanionAnimationSemanticCatalog&) const = default;
    static constexpr auto jsonFields()
    {
        using C = CompanionAnimationSemanticCatalog;
        return std::tuple{record::field("entries", &C::entries),
                          record::field("unmappedAnimationNames", &C::unmappedAnimationNames)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(CompanionAnimationSemanticCatalog);

} // namespace plumora
