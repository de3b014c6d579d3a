#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticRole.h"

#include <algorithm>
#include <array>

namespace plumora::CompanionAnimationSemanticRoles {

namespace {

constexpr std::size_t kSemanticRoleCount = allCases<CompanionAnimationSemanticRole>.size();

const std::array<int, kSemanticRoleCount>& semanticRoleNameRanks()
{
    static const auto ranks = [] {
        std::array<CompanionAnimationSemanticRole, kSemanticRoleCount> sorted =
            allCases<CompanionAnimationSemanticRole>;
        std::sort(sorted.begin(), sorted.end(),
                  [](auto a, auto b) { return detail::enumText(a) < detail::enumText(b); });
        std::array<int, kSemanticRoleCount> result{};
        for (std::size_t rank = 0; rank < sorted.size(); ++rank)
            result[static_cast<std::size_t>(sorted[rank])] = static_cast<int>(rank);
        return result;
    }();
    return ranks;
}

} // namespace

int nameRank(CompanionAnimationSemanticRole role)
{
    return semanticRoleNameRanks()[static_cast<std::size_t>(role)];
}

bool nameLess(CompanionAnimationSemanticRole a, CompanionAnimationSemanticRole b)
{
    return nameRank(a) < nameRank(b);
}

void sortByName(std::vector<CompanionAnimationSemanticRole>& roles)
{
    std::sort(roles.begin(), roles.end(), nameLess);
    roles.erase(std::unique(roles.begin(), roles.end()), roles.end());
}

} // namespace plumora::CompanionAnimationSemanticRoles

namespace plumora {

std::vector<CompanionAnimationSemanticRole> CompanionAnimationSemanticRoleSet::sortedByName() const
{
    std::vector<CompanionAnimationSemanticRole> roles;
    for (auto role : allCases<CompanionAnimationSemanticRole>)
        if (contains(role))
            roles.push_back(role);
    std::sort(roles.begin(), roles.end(), CompanionAnimationSemanticRoles::nameLess);
    return roles;
}

} // namespace plumora
