#pragma once

// What an animation of a pack shows, as the semantic catalog records it. The raw value of a role
// is its case name; the case order is fixed and is the order of allCases.

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

#include <bitset>
#include <vector>

namespace plumora {

enum class CompanionAnimationSemanticRole {
    idle,
    sit,
    relaxEnter,
    relaxLoop,
    relaxExit,
    walk,
    trot,
    run,
    searchWalk,
    turn,
    jumpTakeoff,
    jumpAirborne,
    jumpLanding,
    pickupLift,
    pickupHold,
    pickupFall,
    pickupImpact,
    pickupImpactHigh,
    eatEnter,
    eatLoop,
    eatExit,
    drinkEnter,
    drinkLoop,
    drinkExit,
    watchEnter,
    watchLoop,
    watchExit,
    slideEnter,
    slideLoop,
    slideExit,
    pet,
    happy,
    laugh,
    sad,
    angry,
    bored,
    tired,
    drowsy,
    hungry,
    full,
    heartbroken,
    frightened,
    startled,
    disgusted,
    shy,
    comfortable,
    neutral,
    curious,
    attentionUser,
    lookUp,
    lookDown,
    lookLeft,
    lookRight,
    blink,
    headTilt,
    headScratch,
    bellyScratch,
    wave,
    excitedArms,
    armsCrossed,
    smile,
    sleep,
    wake,
    play,
    swarmIntro,
    dance,
    levelUp,
    aiListening,
    aiThinking,
    aiTexting,
    point,
    click,
    visit,
    work,
    lookTime,
    checkPhone,
    clean,
    agree,
    disagree,
    sneeze,
    reminderStretch,
    mouthShape,
    pose,
    effect,
    tear,
    sweat,
    angryMark,
    star,
    spin,
    expression,
    accessory,
    demo,
    legacy
};

PLUMORA_JSON_TEXT_ENUM(
    CompanionAnimationSemanticRole, {CompanionAnimationSemanticRole::idle, "idle"},
    {CompanionAnimationSemanticRole::sit, "sit"}, {CompanionAnimationSemanticRole::relaxEnter, "relaxEnter"},
    {CompanionAnimationSemanticRole::relaxLoop, "relaxLoop"},
    {CompanionAnimationSemanticRole::relaxExit, "relaxExit"}, {CompanionAnimationSemanticRole::walk, "walk"},
    {CompanionAnimationSemanticRole::trot, "trot"}, {CompanionAnimationSemanticRole::run, "run"},
    {CompanionAnimationSemanticRole::searchWalk, "searchWalk"},
    {CompanionAnimationSemanticRole::turn, "turn"},
    {CompanionAnimationSemanticRole::jumpTakeoff, "jumpTakeoff"},
    {CompanionAnimationSemanticRole::jumpAirborne, "jumpAirborne"},
    {CompanionAnimationSemanticRole::jumpLanding, "jumpLanding"},
    {CompanionAnimationSemanticRole::pickupLift, "pickupLift"},
    {CompanionAnimationSemanticRole::pickupHold, "pickupHold"},
    {CompanionAnimationSemanticRole::pickupFall, "pickupFall"},
    {CompanionAnimationSemanticRole::pickupImpact, "pickupImpact"},
    {CompanionAnimationSemanticRole::pickupImpactHigh, "pickupImpactHigh"},
    {CompanionAnimationSemanticRole::eatEnter, "eatEnter"},
    {CompanionAnimationSemanticRole::eatLoop, "eatLoop"},
    {CompanionAnimationSemanticRole::eatExit, "eatExit"},
    {CompanionAnimationSemanticRole::drinkEnter, "drinkEnter"},
    {CompanionAnimationSemanticRole::drinkLoop, "drinkLoop"},
    {CompanionAnimationSemanticRole::drinkExit, "drinkExit"},
    {CompanionAnimationSemanticRole::watchEnter, "watchEnter"},
    {CompanionAnimationSemanticRole::watchLoop, "watchLoop"},
    {CompanionAnimationSemanticRole::watchExit, "watchExit"},
    {CompanionAnimationSemanticRole::slideEnter, "slideEnter"},
    {CompanionAnimationSemanticRole::slideLoop, "slideLoop"},
    {CompanionAnimationSemanticRole::slideExit, "slideExit"}, {CompanionAnimationSemanticRole::pet, "pet"},
    {CompanionAnimationSemanticRole::happy, "happy"}, {CompanionAnimationSemanticRole::laugh, "laugh"},
    {CompanionAnimationSemanticRole::sad, "sad"}, {CompanionAnimationSemanticRole::angry, "angry"},
    {CompanionAnimationSemanticRole::bored, "bored"}, {CompanionAnimationSemanticRole::tired, "tired"},
    {CompanionAnimationSemanticRole::drowsy, "drowsy"}, {CompanionAnimationSemanticRole::hungry, "hungry"},
    {CompanionAnimationSemanticRole::full, "full"},
    {CompanionAnimationSemanticRole::heartbroken, "heartbroken"},
    {CompanionAnimationSemanticRole::frightened, "frightened"},
    {CompanionAnimationSemanticRole::startled, "startled"},
    {CompanionAnimationSemanticRole::disgusted, "disgusted"}, {CompanionAnimationSemanticRole::shy, "shy"},
    {CompanionAnimationSemanticRole::comfortable, "comfortable"},
    {CompanionAnimationSemanticRole::neutral, "neutral"},
    {CompanionAnimationSemanticRole::curious, "curious"},
    {CompanionAnimationSemanticRole::attentionUser, "attentionUser"},
    {CompanionAnimationSemanticRole::lookUp, "lookUp"},
    {CompanionAnimationSemanticRole::lookDown, "lookDown"},
    {CompanionAnimationSemanticRole::lookLeft, "lookLeft"},
    {CompanionAnimationSemanticRole::lookRight, "lookRight"},
    {CompanionAnimationSemanticRole::blink, "blink"}, {CompanionAnimationSemanticRole::headTilt, "headTilt"},
    {CompanionAnimationSemanticRole::headScratch, "headScratch"},
    {CompanionAnimationSemanticRole::bellyScratch, "bellyScratch"},
    {CompanionAnimationSemanticRole::wave, "wave"},
    {CompanionAnimationSemanticRole::excitedArms, "excitedArms"},
    {CompanionAnimationSemanticRole::armsCrossed, "armsCrossed"},
    {CompanionAnimationSemanticRole::smile, "smile"}, {CompanionAnimationSemanticRole::sleep, "sleep"},
    {CompanionAnimationSemanticRole::wake, "wake"}, {CompanionAnimationSemanticRole::play, "play"},
    {CompanionAnimationSemanticRole::swarmIntro, "swarmIntro"},
    {CompanionAnimationSemanticRole::dance, "dance"}, {CompanionAnimationSemanticRole::levelUp, "levelUp"},
    {CompanionAnimationSemanticRole::aiListening, "aiListening"},
    {CompanionAnimationSemanticRole::aiThinking, "aiThinking"},
    {CompanionAnimationSemanticRole::aiTexting, "aiTexting"},
    {CompanionAnimationSemanticRole::point, "point"}, {CompanionAnimationSemanticRole::click, "click"},
    {CompanionAnimationSemanticRole::visit, "visit"}, {CompanionAnimationSemanticRole::work, "work"},
    {CompanionAnimationSemanticRole::lookTime, "lookTime"},
    {CompanionAnimationSemanticRole::checkPhone, "checkPhone"},
    {CompanionAnimationSemanticRole::clean, "clean"}, {CompanionAnimationSemanticRole::agree, "agree"},
    {CompanionAnimationSemanticRole::disagree, "disagree"},
    {CompanionAnimationSemanticRole::sneeze, "sneeze"},
    {CompanionAnimationSemanticRole::reminderStretch, "reminderStretch"},
    {CompanionAnimationSemanticRole::mouthShape, "mouthShape"},
    {CompanionAnimationSemanticRole::pose, "pose"}, {CompanionAnimationSemanticRole::effect, "effect"},
    {CompanionAnimationSemanticRole::tear, "tear"}, {CompanionAnimationSemanticRole::sweat, "sweat"},
    {CompanionAnimationSemanticRole::angryMark, "angryMark"}, {CompanionAnimationSemanticRole::star, "star"},
    {CompanionAnimationSemanticRole::spin, "spin"},
    {CompanionAnimationSemanticRole::expression, "expression"},
    {CompanionAnimationSemanticRole::accessory, "accessory"}, {CompanionAnimationSemanticRole::demo, "demo"},
    {CompanionAnimationSemanticRole::legacy, "legacy"})

// An ordered list of roles meant to hold together; resolvers take a ranked list of them.
using CompanionAnimationSemanticRoleGroup = std::vector<CompanionAnimationSemanticRole>;
using CompanionAnimationSemanticRoleGroups = std::vector<CompanionAnimationSemanticRoleGroup>;

// A set of roles, indexed by case.
class CompanionAnimationSemanticRoleSet
{
public:
    CompanionAnimationSemanticRoleSet() = default;
    CompanionAnimationSemanticRoleSet(std::initializer_list<CompanionAnimationSemanticRole> roles)
    {
        for (auto role : roles)
            insert(role);
    }
    template <typename Range> static CompanionAnimationSemanticRoleSet of(const Range& roles)
    {
        CompanionAnimationSemanticRoleSet set;
        for (auto role : roles)
            set.insert(role);
        return set;
    }

    void insert(CompanionAnimationSemanticRole role) { m_bits.set(static_cast<std::size_t>(role)); }
    void insert(const CompanionAnimationSemanticRoleSet& other) { m_bits |= other.m_bits; }
    bool contains(CompanionAnimationSemanticRole role) const
    {
        return m_bits.test(static_cast<std::size_t>(role));
    }
    bool intersects(const CompanionAnimationSemanticRoleSet& other) const
    {
        return (m_bits & other.m_bits).any();
    }
    bool isSubsetOf(const CompanionAnimationSemanticRoleSet& other) const
    {
        return (m_bits & ~other.m_bits).none();
    }
    bool empty() const { return m_bits.none(); }
    // The members sorted by name, as catalogs list them.
    std::vector<CompanionAnimationSemanticRole> sortedByName() const;

    bool operator==(const CompanionAnimationSemanticRoleSet&) const = default;

private:
    std::bitset<allCases<CompanionAnimationSemanticRole>.size()> m_bits;
};

namespace CompanionAnimationSemanticRoles {

// Orders roles by their raw values in byte order, the order catalogs keep them in
// ("lookDown" < "lookLeft", "aiTexting" < "aiThinking").
bool nameLess(CompanionAnimationSemanticRole a, CompanionAnimationSemanticRole b);
// Rank of a role in that name order, 0 to 92.
int nameRank(CompanionAnimationSemanticRole role);
// Sorts by name and drops repeats.
void sortByName(std::vector<CompanionAnimationSemanticRole>& roles);

} // namespace CompanionAnimationSemanticRoles

} // namespace plumora
