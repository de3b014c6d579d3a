#include "PlumoraCompanionKit/Semantics/CompanionAnimationNamePrefixes.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"

namespace plumora::CompanionAnimationNamePrefixes {

QString packIDPrefix(const CompanionPack& pack)
{
    return QString(pack.id()).replace(u'-', u'_').toLower() + u'_';
}

bool usesCanonicalSpineSourceLane(const CompanionPack* pack)
{
    return pack && pack->authoring() && pack->authoring()->pipeline == u"canonical-spine";
}

std::vector<QString> animationTrackPrefixes(int track, const CompanionPack* selectedPack)
{
    const QString number = QString::number(track);
    const QString folder = QStringLiteral("track") + number + u'/';
    if (!selectedPack)
        return {folder};
    const QString prefixed = packIDPrefix(*selectedPack) + number + u'_';
    if (usesCanonicalSpineSourceLane(selectedPack))
        return {prefixed};
    return {prefixed, folder};
}

std::vector<QString> animationCategoryPrefixes(AnimationCategory category, const CompanionPack* selectedPack)
{
    if (!selectedPack)
        return {};
    if (usesCanonicalSpineSourceLane(selectedPack))
        return {packIDPrefix(*selectedPack)};
    const QString word = category == AnimationCategory::basicMovements ? QStringLiteral("basic_movements")
                         : category == AnimationCategory::emotions     ? QStringLiteral("emotions")
                                                                       : QStringLiteral("interactions");
    return {packIDPrefix(*selectedPack), word + u'_' + QString(selectedPack->id()).replace(u'-', u'_') + u'/',
            word + u'/'};
}

std::optional<QString> firstAvailableAnimation(const std::vector<QString>& exactCandidates,
                                               const std::vector<std::vector<QString>>& categoryPrefixes,
                                               const CompanionAnimationSceneFacts* scene)
{
    if (!scene)
        return std::nullopt;
    for (const QString& name : exactCandidates) {
        if (scene->containsAnimation(name))
            return name;
        for (const auto& prefixes : categoryPrefixes)
            for (const QString& prefix : prefixes)
                if (scene->containsAnimation(prefix + name))
                    return prefix + name;
    }
    return std::nullopt;
}

} // namespace plumora::CompanionAnimationNamePrefixes
