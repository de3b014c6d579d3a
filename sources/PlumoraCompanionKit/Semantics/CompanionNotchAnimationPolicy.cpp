#include "PlumoraCompanionKit/Semantics/CompanionNotchAnimationPolicy.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

#include <QSet>

#include <map>

namespace plumora::CompanionNotchAnimationPolicy {

using Role = CompanionAnimationSemanticRole;

const std::array<CompanionAnimationSemanticRole, 14> preferredSemanticRoles = {
    Role::idle,      Role::attentionUser, Role::blink,      Role::headTilt, Role::lookLeft,
    Role::lookRight, Role::lookUp,        Role::lookDown,   Role::curious,  Role::comfortable,
    Role::neutral,   Role::aiListening,   Role::aiThinking, Role::aiTexting};

const std::array<const char*, 35> blockedNameTokens = {
    "walk",     "run",     "trot",    "jump",         "turn",         "pickup",      "throw",
    "fall",     "impact",  "dance",   "emoji",        "spin",         "wave",        "point",
    "click",    "scratch", "belly",   "arms_crossed", "excited_arms", "hearteffect", "heartbroken",
    "frustrat", "angry",   "sweat",   "tear",         "star_",        "pet",         "track2/",
    "track3/",  "track4/", "track5/", "_2_",          "_3_",          "_4_",         "_5_"};

namespace {

const QSet<QString>& notchBlockedAnimationNames(const std::optional<QString>& packID)
{
    static const std::map<QString, QSet<QString>> byPackID = {
        {QStringLiteral("fennick"),
         {QStringLiteral("fennick_notch_peeking_a"), QStringLiteral("fennick_notch_peeking_b"),
          QStringLiteral("fennick_peeking_side_a")}},
        {QStringLiteral("wuzzle"),
         {QStringLiteral("wuzzle_notch_peeking_a"), QStringLiteral("wuzzle_notch_peeking_b")}},
        {QStringLiteral("drimble"),
         {QStringLiteral("drimble_notch_peeking_a"), QStringLiteral("drimble_notch_peeking_b"),
          QStringLiteral("drimble_peeking_side_a")}}};
    static const QSet<QString> none;
    if (!packID)
        return none;
    const auto found = byPackID.find(packID->toLower());
    return found == byPackID.end() ? none : found->second;
}

std::optional<QString> notchPackID(const CompanionPack* pack)
{
    return pack ? std::optional<QString>(pack->id()) : std::nullopt;
}

} // namespace

bool isSafe(const QString& animationName, const std::optional<QString>& packID)
{
    const QString lowered = animationName.toLower();
    if (notchBlockedAnimationNames(packID).contains(lowered))
        return false;
    if (lowered.contains(u"notch") || lowered.contains(u"fall_asleep"))
        return true;
    return std::none_of(blockedNameTokens.begin(), blockedNameTokens.end(),
                        [&](const char* token) { return lowered.contains(QLatin1StringView(token)); });
}

std::vector<QString> idleAnimationNames(const CompanionPack* pack)
{
    std::vector<QString> names;
    if (!pack || !pack->animations())
        return names;
    for (const auto& idle : pack->animations()->idle)
        if (isSafe(idle.animation, pack->id()))
            names.push_back(idle.animation);
    return orderedUnique(names);
}

std::vector<QString> candidateAnimationNames(const CompanionPack* pack,
                                             const CompanionAnimationSemanticCatalog* semanticCatalog)
{
    std::vector<QString> names = idleAnimationNames(pack);
    if (semanticCatalog) {
        const std::vector<Role> roles(preferredSemanticRoles.begin(), preferredSemanticRoles.end());
        const auto packID = notchPackID(pack);
        for (const QString& name : orderedUnique(semanticCatalog->animationNamesMatchingAny(roles)))
            if (isSafe(name, packID))
                names.push_back(name);
    }
    return orderedUnique(names);
}

std::vector<QString> preferredAnimationNames(const CompanionPack* pack,
                                             CompanionNotchPresenceBucket presenceState, bool isResting)
{
    if (!pack || !pack->notchAnimations())
        return {};
    const auto& lists = *pack->notchAnimations();
    if (isResting && lists.resting && !lists.resting->empty())
        return *lists.resting;
    const auto& list = presenceState == CompanionNotchPresenceBucket::crown  ? lists.crown
                       : presenceState == CompanionNotchPresenceBucket::peek ? lists.peek
                                                                             : lists.speaking;
    if (list && !list->empty())
        return *list;
    return {};
}

} // namespace plumora::CompanionNotchAnimationPolicy
