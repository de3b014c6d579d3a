#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticAnalyzer.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QHash>

#include <algorithm>

namespace plumora::CompanionAnimationSemanticAnalyzer {

namespace {

using Role = CompanionAnimationSemanticRole;

// Collects registrations during one build: roles and sources only ever grow, and the first
// registration of a name fixes its place.
class SemanticCatalogBuilder
{
public:
    void registerName(const QString& name, const CompanionAnimationSemanticRoleSet& roles,
                      const QString& source)
    {
        if (name.isEmpty())
            return;
        auto found = m_index.constFind(name);
        std::size_t index;
        if (found == m_index.constEnd()) {
            index = m_entries.size();
            m_index.insert(name, index);
            m_entries.push_back({name, {}, {}});
        } else {
            index = *found;
        }
        MutableEntry& entry = m_entries[index];
        entry.roles.insert(roles);
        if (std::find(entry.sources.begin(), entry.sources.end(), source) == entry.sources.end())
            entry.sources.push_back(source);
    }
    void registerName(const QString& name, std::initializer_list<Role> roles, const QString& source)
    {
        registerName(name, CompanionAnimationSemanticRoleSet(roles), source);
    }

    CompanionAnimationSemanticCatalog catalog() const
    {
        CompanionAnimationSemanticCatalog result;
        result.entries.reserve(m_entries.size());
        for (const MutableEntry& entry : m_entries) {
            std::vector<QString> sources = entry.sources;
            // Sources are ASCII, so UTF-16 order is byte order.
            std::sort(sources.begin(), sources.end());
            result.entries.push_back({entry.name, entry.roles.sortedByName(), std::move(sources)});
            if (entry.roles.empty())
                result.unmappedAnimationNames.push_back(entry.name);
        }
        return result;
    }

private:
    struct MutableEntry
    {
        QString name;
        CompanionAnimationSemanticRoleSet roles;
        std::vector<QString> sources;
    };
    std::vector<MutableEntry> m_entries;
    QHash<QString, std::size_t> m_index;
};

CompanionAnimationSemanticRoleSet classifiedRoles(const QString& name, std::initializer_list<Role> extra = {})
{
    auto roles = CompanionAnimationSemanticRoleSet::of(classifyRuntimeAnimation(name));
    for (Role role : extra)
        roles.insert(role);
    return roles;
}

QString indexedSource(const char* before, std::size_t index, const char* after = "]")
{
    return QLatin1StringView(before) + QString::number(index) + QLatin1StringView(after);
}

void registerOverlayTrack(SemanticCatalogBuilder& builder,
                          const CompanionOverlayExpressionTrackManifest& track, std::size_t overlay,
                          const char* trackKey)
{
    const std::pair<const std::vector<CompanionWeightedAnimationManifest>*, std::optional<Role>> moods[] = {
        {&track.normal, std::nullopt},
        {&track.happy, Role::happy},
        {&track.sad, Role::sad},
        {&track.angry, Role::angry}};
    const char* moodKeys[] = {"normal", "happy", "sad", "angry"};
    for (std::size_t m = 0; m < 4; ++m) {
        const QString source = indexedSource("manifest.overlays[", overlay, "].") +
                               QLatin1StringView(trackKey) + u'.' + QLatin1StringView(moodKeys[m]);
        for (const auto& entry : *moods[m].first) {
            auto roles = classifiedRoles(entry.animation);
            if (moods[m].second)
                roles.insert(*moods[m].second);
            builder.registerName(entry.animation, roles, source);
        }
    }
}

void registerManifestAnimations(const CompanionAnimationSetManifest& a, SemanticCatalogBuilder& builder)
{
    for (const auto& idle : a.idle)
        builder.registerName(idle.animation, {Role::idle}, QStringLiteral("manifest.idle"));
    for (const auto& walk : a.movement.walk)
        builder.registerName(walk.animation, {Role::walk}, QStringLiteral("manifest.movement.walk"));
    for (const auto& trot : a.movement.trot)
        builder.registerName(trot.animation, {Role::trot}, QStringLiteral("manifest.movement.trot"));
    for (const auto& run : a.movement.run)
        builder.registerName(run.animation, {Role::run}, QStringLiteral("manifest.movement.run"));
    for (const auto& turn : a.turn)
        builder.registerName(turn.animation, {Role::turn}, QStringLiteral("manifest.turn"));
    for (const auto& sit : a.sit) {
        builder.registerName(sit.phase1, {Role::sit}, QStringLiteral("manifest.sit.phase1"));
        builder.registerName(sit.phase2, {Role::sit}, QStringLiteral("manifest.sit.phase2"));
        builder.registerName(sit.phase3, {Role::sit}, QStringLiteral("manifest.sit.phase3"));
    }
    for (const auto& jump : a.jump) {
        builder.registerName(jump.phase1, {Role::jumpTakeoff}, QStringLiteral("manifest.jump.phase1"));
        builder.registerName(jump.phase2, {Role::jumpAirborne}, QStringLiteral("manifest.jump.phase2"));
        builder.registerName(jump.phase3, {Role::jumpLanding}, QStringLiteral("manifest.jump.phase3"));
    }
    for (const auto& pickup : a.pickup) {
        builder.registerName(pickup.up, {Role::pickupLift}, QStringLiteral("manifest.pickup.up"));
        builder.registerName(pickup.idle, {Role::pickupHold}, QStringLiteral("manifest.pickup.idle"));
        builder.registerName(pickup.fall, {Role::pickupFall}, QStringLiteral("manifest.pickup.fall"));
        builder.registerName(pickup.fallDown, {Role::pickupImpact},
                             QStringLiteral("manifest.pickup.fallDown"));
    }
    if (a.swarmIntros)
        for (std::size_t i = 0; i < a.swarmIntros->size(); ++i)
            builder.registerName((*a.swarmIntros)[i].animation, {Role::swarmIntro},
                                 indexedSource("manifest.swarmIntros[", i));
    for (std::size_t i = 0; i < a.overlays.size(); ++i) {
        const auto& overlay = a.overlays[i];
        builder.registerName(overlay.baseAnimationName, classifiedRoles(overlay.baseAnimationName),
                             indexedSource("manifest.overlays[", i, "].baseAnimationName"));
        registerOverlayTrack(builder, overlay.track1Body, i, "track1Body");
        registerOverlayTrack(builder, overlay.track2Arms, i, "track2Arms");
        registerOverlayTrack(builder, overlay.track3SpecialEvent, i, "track3SpecialEvent");
        const QString spinSource = indexedSource("manifest.overlays[", i, "].track4BodySpin.animations");
        for (const auto& entry : overlay.track4BodySpin.animations)
            builder.registerName(entry.animation, classifiedRoles(entry.animation, {Role::spin}), spinSource);
        const QString feetSource = indexedSource("manifest.overlays[", i, "].track5Feet.animations");
        for (const auto& entry : overlay.track5Feet.animations)
            builder.registerName(entry.animation, classifiedRoles(entry.animation, {Role::pose}), feetSource);
    }
    if (!a.social)
        return;
    if (const auto& send = a.social->friendEmojiSend) {
        for (std::size_t i = 0; i < send->pickup.size(); ++i)
            builder.registerName(send->pickup[i].animation, {Role::pickupLift},
                                 indexedSource("manifest.social.friendEmojiSend.pickup[", i));
        for (std::size_t i = 0; i < send->departing.size(); ++i)
            builder.registerName(send->departing[i].animation, {Role::walk},
                                 indexedSource("manifest.social.friendEmojiSend.departing[", i));
    }
    if (const auto& receive = a.social->friendEmojiReceive)
        for (std::size_t i = 0; i < receive->presentation.size(); ++i)
            builder.registerName(receive->presentation[i].animation,
                                 classifiedRoles(receive->presentation[i].animation),
                                 indexedSource("manifest.social.friendEmojiReceive.presentation[", i));
    if (const auto& gift = a.social->friendGiftDelivery) {
        builder.registerName(gift->carryingAnimation, {Role::walk},
                             QStringLiteral("manifest.social.friendGiftDelivery.carryingAnimation"));
        if (gift->dropAnimation)
            builder.registerName(*gift->dropAnimation, {Role::pickupImpact},
                                 QStringLiteral("manifest.social.friendGiftDelivery.dropAnimation"));
        if (gift->exitAnimation)
            builder.registerName(*gift->exitAnimation, {Role::walk},
                                 QStringLiteral("manifest.social.friendGiftDelivery.exitAnimation"));
        if (gift->receivingAnimation)
            builder.registerName(*gift->receivingAnimation, {Role::pickupImpact},
                                 QStringLiteral("manifest.social.friendGiftDelivery.receivingAnimation"));
        if (gift->celebrationAnimation)
            builder.registerName(*gift->celebrationAnimation, {Role::happy},
                                 QStringLiteral("manifest.social.friendGiftDelivery.celebrationAnimation"));
    }
}

} // namespace

CompanionAnimationSemanticCatalog build(const CompanionPack* pack,
                                        const std::vector<QString>& runtimeAnimationNames)
{
    SemanticCatalogBuilder builder;
    if (pack && pack->animations())
        registerManifestAnimations(*pack->animations(), builder);
    const QString pattern = QStringLiteral("runtime.pattern");
    const QString unmapped = QStringLiteral("runtime.unmapped");
    for (const QString& name : runtimeAnimationNames) {
        // Only the onboarding plays these, by name; no role may offer them to anything else.
        if (isOnboardingAnimationName(name))
            continue;
        const auto roles = classifiedRoles(name);
        builder.registerName(name, roles, roles.empty() ? unmapped : pattern);
    }
    return builder.catalog();
}

} // namespace plumora::CompanionAnimationSemanticAnalyzer
