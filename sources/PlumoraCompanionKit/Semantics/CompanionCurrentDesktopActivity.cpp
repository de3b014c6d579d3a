#include "PlumoraCompanionKit/Semantics/CompanionCurrentDesktopActivity.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/AuthoredActivityExits.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"

#include <algorithm>

namespace plumora {

std::vector<QString> CompanionDesktopBaseState::baseCandidates() const
{
    std::vector<QString> candidates;
    if (settledBaseAnimationName)
        candidates.push_back(*settledBaseAnimationName);
    if (currentBaseAnimationName)
        candidates.push_back(*currentBaseAnimationName);
    return candidates;
}

namespace CompanionCurrentDesktopActivity {

namespace {

using Role = CompanionAnimationSemanticRole;

bool containsName(const std::vector<QString>& names, const QString& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

const std::vector<CompanionThreePhaseAnimationVariantManifest>& sitVariants(const CompanionPack* pack)
{
    static const std::vector<CompanionThreePhaseAnimationVariantManifest> none;
    return pack && pack->animations() ? pack->animations()->sit : none;
}

std::optional<QString> packID(const CompanionPack* pack)
{
    return pack ? std::optional<QString>(pack->id()) : std::nullopt;
}

// Calls `visit` with every descriptor of the pack's tables, categories in declaration order,
// until it returns true.
template <typename Visit> bool anyReviewedDescriptor(const CompanionDesktopBaseState& base, Visit visit)
{
    for (auto category : allCases<CompanionContextCategory>)
        for (const auto& descriptor :
             ReviewedBriskoDesktopActivities::reviewedBriskoDesktopActivityDescriptors(
                 packID(base.pack), category, base.companionName))
            if (visit(descriptor))
                return true;
    return false;
}

const QString& activityPromptClosing()
{
    static const QString closing = QStringLiteral(
        "If the user asks what you are doing, answer from this \u2014 never invent a different "
        "activity.");
    return closing;
}

} // namespace

std::optional<ReviewedBriskoDesktopActivityDescriptor>
currentDesktopPhasedActivityDescriptor(const CompanionDesktopBaseState& base)
{
    const auto candidates = base.baseCandidates();
    if (!base.isDesktopPlacement || candidates.empty())
        return std::nullopt;
    std::optional<ReviewedBriskoDesktopActivityDescriptor> found;
    anyReviewedDescriptor(base, [&](const ReviewedBriskoDesktopActivityDescriptor& descriptor) {
        if (!descriptor.phase3)
            return false;
        const auto resting = descriptor.restingLoopAnimationNames();
        if (std::none_of(candidates.begin(), candidates.end(),
                         [&](const QString& name) { return containsName(resting, name); }))
            return false;
        found = descriptor;
        return true;
    });
    return found;
}

std::optional<QString> currentDesktopSettledSitLoopAnimationName(const CompanionDesktopBaseState& base)
{
    if (!base.isDesktopPlacement)
        return std::nullopt;
    const auto& sits = sitVariants(base.pack);
    if (sits.empty())
        return std::nullopt;
    const auto candidates = base.baseCandidates();
    for (const QString& name : candidates)
        for (const auto& sit : sits)
            if (sit.phase2 == name)
                return name;
    const auto& overlays = base.pack->animations()->overlays;
    for (const QString& name : candidates) {
        const bool isOverlayBase = std::any_of(overlays.begin(), overlays.end(), [&](const auto& overlay) {
            return overlay.baseAnimationName == name;
        });
        if (!isOverlayBase)
            continue;
        const auto roles = base.catalog ? base.catalog->roles(name) : std::vector<Role>{};
        if (std::find(roles.begin(), roles.end(), Role::sit) != roles.end() ||
            name.toLower().contains(u"sitting"))
            return sits.front().phase2;
    }
    return std::nullopt;
}

std::optional<QString> currentDesktopSitStandUpAnimationName(const CompanionDesktopBaseState& base,
                                                             bool isPerched)
{
    if (isPerched)
        return std::nullopt;
    const auto loop = currentDesktopSettledSitLoopAnimationName(base);
    if (!loop)
        return std::nullopt;
    const auto& sits = sitVariants(base.pack);
    const auto matching =
        std::find_if(sits.begin(), sits.end(), [&](const auto& sit) { return sit.phase2 == *loop; });
    const QString& standUp = matching != sits.end() ? matching->phase3 : sits.front().phase3;
    if (standUp.isEmpty())
        return std::nullopt;
    return standUp;
}

bool currentDesktopBaseIsPhasedActivityWindDown(const CompanionDesktopBaseState& base)
{
    const auto candidates = base.baseCandidates();
    if (!base.isDesktopPlacement || candidates.empty())
        return false;
    const bool activityExit =
        anyReviewedDescriptor(base, [&](const ReviewedBriskoDesktopActivityDescriptor& d) {
            return d.phase3 && containsName(candidates, *d.phase3);
        });
    if (activityExit)
        return true;
    const auto& sits = sitVariants(base.pack);
    return std::any_of(sits.begin(), sits.end(), [&](const auto& sit) {
        return !sit.phase3.isEmpty() && containsName(candidates, sit.phase3);
    });
}

bool currentDesktopBaseIsAuthoredActivityExit(const CompanionDesktopBaseState& base)
{
    if (currentDesktopBaseIsPhasedActivityWindDown(base))
        return true;
    return base.isDesktopPlacement && AuthoredActivityExits::baseShowsAuthoredExit(base.baseCandidates());
}

bool isSleepFamilyAnimationName(const QString& name, const CompanionAnimationSemanticCatalog* catalog)
{
    const QString lowered = name.toLower();
    if (lowered.contains(u"sleep") || lowered.contains(u"napping"))
        return true;
    if (!catalog)
        return false;
    const auto roles = catalog->roles(name);
    return std::any_of(roles.begin(), roles.end(),
                       [](Role role) { return role == Role::sleep || role == Role::drowsy; });
}

bool desktopActivityWindsDownForConversationReply(const ReviewedBriskoDesktopActivityDescriptor& descriptor,
                                                  const CompanionAnimationSemanticCatalog* catalog)
{
    if (descriptor.interruptsForConversationReply)
        return true;
    if (descriptor.phase1 && isSleepFamilyAnimationName(*descriptor.phase1, catalog))
        return true;
    return std::any_of(descriptor.phase2Loops.begin(), descriptor.phase2Loops.end(), [&](const auto& option) {
        return isSleepFamilyAnimationName(option.animationName, catalog);
    });
}

std::optional<QString> companionCurrentActivityPromptLine(const CompanionDesktopBaseState& base)
{
    const auto candidates = base.baseCandidates();
    if (!base.isDesktopPlacement || candidates.empty())
        return std::nullopt;
    const QString opening = QStringLiteral("What you are visibly doing on the desktop right now: ");
    std::optional<QString> line;
    anyReviewedDescriptor(base, [&](const ReviewedBriskoDesktopActivityDescriptor& descriptor) {
        const auto resting = descriptor.restingLoopAnimationNames();
        if (std::none_of(candidates.begin(), candidates.end(),
                         [&](const QString& name) { return containsName(resting, name); }))
            return false;
        line = opening + descriptor.status + QStringLiteral(". ") + activityPromptClosing();
        return true;
    });
    if (line)
        return line;
    if (currentDesktopSettledSitLoopAnimationName(base))
        return opening + base.companionName + QStringLiteral(" is sitting down, relaxing. ") +
               activityPromptClosing();
    return std::nullopt;
}

CompanionPoseAfterStagedLine poseAfterStagedLine(const CompanionDesktopBaseState& base, bool isPerched,
                                                 bool creatorActivityRunning)
{
    using Action = CompanionPoseAfterStagedLine::Action;
    if (!base.isDesktopPlacement || currentDesktopPhasedActivityDescriptor(base))
        return {Action::keep, std::nullopt};
    if (const auto loop = currentDesktopSettledSitLoopAnimationName(base))
        return {Action::holdSitLoop, loop};
    if (isPerched || creatorActivityRunning)
        return {Action::keep, std::nullopt};
    return {Action::restoreIdle, std::nullopt};
}

} // namespace CompanionCurrentDesktopActivity

} // namespace plumora
