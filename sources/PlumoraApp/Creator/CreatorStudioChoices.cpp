#include "PlumoraApp/Creator/CreatorStudioChoices.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Creator/CreatorStudioChoiceRules.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Gags/DesktopGagPolicy.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraCompanionKit/Semantics/CompanionInspectorAnimationLabelFormatter.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace plumora {

namespace Rules = CreatorStudioChoiceRules;

namespace {

const std::vector<CompanionContextCategory>& contextCategoriesInOrder()
{
    using C = CompanionContextCategory;
    static const std::vector<C> categories{C::music,     C::video,   C::interactive, C::document, C::coding,
                                           C::messaging, C::browser, C::focus,       C::meeting,  C::unknown};
    return categories;
}

bool isPhased(const ReviewedBriskoDesktopActivityDescriptor& descriptor)
{
    return descriptor.phase1 || descriptor.phase3 || !descriptor.phase2Loops.empty();
}

} // namespace

CreatorStudioChoices::CreatorStudioChoices(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_enabled(creatorStudioEnabled())
{
    connect(&m_parts.settings, &AppSettingsModel::featureFlagsChanged, this, [this] {
        const bool enabled = creatorStudioEnabled();
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        Q_EMIT creatorStudioEnabledChanged();
    });
}

bool CreatorStudioChoices::creatorStudioEnabled() const
{
    return m_parts.settings.featureFlags().creatorStudio == PlumoraFeatureAvailability::enabled;
}

QString CreatorStudioChoices::companionName() const
{
    return m_parts.chat.companionName();
}

std::optional<QString> CreatorStudioChoices::selectedPackID() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return pack ? std::optional<QString>(pack->id()) : std::nullopt;
}

std::vector<QString> CreatorStudioChoices::creatorAnimationChoices() const
{
    std::vector<QString> names;
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    if (!scene)
        return names;
    for (const QString& name : scene->runtimeAnimationNames())
        if (Rules::keepsAnimationChoice(name))
            names.push_back(name);
    // Plain code-unit order: upper-case letters before lower-case ones.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a < b; });
    return names;
}

std::vector<CreatorEventChoice> CreatorStudioChoices::creatorEventChoices() const
{
    std::vector<CreatorEventChoice> choices;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const std::optional<QString> packID = selectedPackID();
    const bool offersGags = packID && DesktopGagPolicy::supportedPackIDs().contains(*packID);
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    if (pack && pack->animations() && pack->animations()->specialEvents) {
        for (const auto& event : *pack->animations()->specialEvents) {
            const QString& clip = event.animation;
            if (!scene || !scene->containsAnimation(clip))
                continue;
            if (offersGags && Rules::isGagOwnedSpecialEventClip(clip))
                continue;
            choices.push_back({QStringLiteral("special.") + clip,
                               CompanionInspectorAnimationLabelFormatter::displayLabel(clip, packID),
                               CreatorEventChoice::SpecialEventClip{clip}});
        }
    }
    if (offersGags) {
        // The siren and window-vacuum clips are reached through their gags instead.
        for (CreatorGagEvent gag : Rules::offeredGagEvents())
            choices.push_back({QStringLiteral("gag.") + CreatorStudioValues::rawValue(gag),
                               CreatorStudioValues::gagTitle(gag), gag});
    }
    return choices;
}

std::vector<CreatorEventChoice> CreatorStudioChoices::creatorQueueEventChoices() const
{
    std::vector<CreatorEventChoice> choices = creatorEventChoices();
    std::erase_if(choices, [](const CreatorEventChoice& choice) {
        return !std::holds_alternative<CreatorEventChoice::SpecialEventClip>(choice.kind);
    });
    return choices;
}

std::vector<ReviewedBriskoDesktopActivityDescriptor> CreatorStudioChoices::creatorActivityChoices() const
{
    std::vector<ReviewedBriskoDesktopActivityDescriptor> kept;
    QSet<QString> seen;
    const std::optional<QString> packID = selectedPackID();
    const QString name = companionName();
    for (CompanionContextCategory category : contextCategoriesInOrder()) {
        for (auto& descriptor : ReviewedBriskoDesktopActivities::reviewedBriskoDesktopActivityDescriptors(
                 packID, category, name)) {
            if (!isPhased(descriptor) || seen.contains(descriptor.familyID))
                continue;
            seen.insert(descriptor.familyID);
            kept.push_back(std::move(descriptor));
        }
    }
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!seen.contains(QStringLiteral("sitting")) && pack && pack->animations() &&
        !pack->animations()->sit.empty()) {
        kept.push_back(Rules::synthesizedSittingDescriptor(pack->animations()->sit.front(), name));
        seen.insert(QStringLiteral("sitting"));
    }
    if (!seen.contains(QStringLiteral("sleeping")))
        if (auto sleeping = creatorSynthesizedSleepingDescriptor())
            kept.push_back(std::move(*sleeping));
    return kept;
}

std::optional<ReviewedBriskoDesktopActivityDescriptor>
CreatorStudioChoices::creatorSynthesizedSleepingDescriptor() const
{
    const auto& catalog = m_parts.scene.companionAnimationSemantics();
    if (!catalog)
        return std::nullopt;
    QSet<QString> pool;
    for (const auto& entry : catalog->entries)
        pool.insert(entry.animationName);
    for (const QString& name : catalog->unmappedAnimationNames)
        pool.insert(name);
    return Rules::synthesizedSleepingDescriptor(pool, companionName());
}

std::vector<CreatorMoveTargetChoice> CreatorStudioChoices::creatorMoveWindowChoices() const
{
    QHash<QString, WalkablePlatform> platforms;
    for (const WalkablePlatform& platform : m_parts.stage.desktopWalkablePlatforms())
        if (!platforms.contains(platform.id))
            platforms.insert(platform.id, platform);

    std::vector<WindowSnapTarget> targets;
    for (const WindowSnapTarget& target : m_parts.catalog.desktopCachedSnapTargets())
        if (target.kind == WindowSnapTarget::Kind::windowTopEdge && target.ownerProcessID &&
            platforms.contains(target.id))
            targets.push_back(target);
    std::stable_sort(
        targets.begin(), targets.end(), [](const WindowSnapTarget& a, const WindowSnapTarget& b) {
            if (a.isFrontmost != b.isFrontmost)
                return a.isFrontmost;
            return a.ownerApplicationName.value_or(QString()) < b.ownerApplicationName.value_or(QString());
        });

    const double stageHeight = m_parts.locomotion.metrics().desktopStageMetrics().stageSize.height();
    std::vector<CreatorMoveTargetChoice> choices;
    for (const WindowSnapTarget& target : targets)
        choices.push_back({QStringLiteral("window.") + target.id,
                           Rules::windowChoiceTitle(target, platforms.value(target.id), stageHeight),
                           CreatorMoveTarget::Window{target.id}});
    return choices;
}

QString CreatorStudioChoices::creatorQueueEntryTitle(const CreatorQueueEntry& entry) const
{
    return Rules::queueEntryTitle(entry, selectedPackID());
}

std::optional<ReviewedBriskoDesktopActivityDescriptor>
CreatorStudioChoices::creatorActivityDescriptor(const QString& familyID) const
{
    for (auto& descriptor : creatorActivityChoices())
        if (descriptor.familyID == familyID)
            return std::move(descriptor);
    return std::nullopt;
}

} // namespace plumora
