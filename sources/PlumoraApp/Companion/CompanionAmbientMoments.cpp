#include "PlumoraApp/Companion/CompanionAmbientMoments.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionReactionPlaybacks.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

namespace plumora {

namespace {

using Intent = CompanionReactionIntent;
using Mood = CompanionEmotionMood;
using Role = CompanionAnimationSemanticRole;
using Pose = DesktopCursorAttentionPose;

struct StatusEndings
{
    const char* ambient;
    const char* surprise;
};

StatusEndings statusEndings(Intent intent)
{
    switch (intent) {
    case Intent::affection:
        return {" softened into the moment", " turned on the charm"};
    case Intent::playful:
        return {" found a playful beat", " pulled a playful bit"};
    case Intent::curiosity:
        return {" leaned into the scene", " went investigative"};
    case Intent::comfort:
        return {" settled into gentler company", " shifted into a softer mood"};
    case Intent::frustration:
        return {" had a tiny dramatic moment", " committed to the drama"};
    case Intent::surprise:
        return {" perked up at the shift", " had a full reaction"};
    case Intent::heartbreak:
        return {" dipped into a softer mood", " got unexpectedly wistful"};
    case Intent::bored:
        return {" drifted into a lull", " made boredom look expressive"};
    case Intent::tired:
        return {" got a little drowsy", " yawned with flair"};
    case Intent::hungry:
        return {" started thinking about food", " had a snack-shaped thought"};
    case Intent::shy:
        return {" went a little quiet", " retreated a little"};
    case Intent::disgusted:
        return {" made a face", " recoiled with purpose"};
    case Intent::cozy:
        return {" settled into a cozy spot", " nestled in deeper"};
    case Intent::amused:
        return {" found something funny", " cracked up a little"};
    case Intent::groovy:
        return {" caught the rhythm", " broke into a groove"};
    case Intent::sated:
        return {" looks content", " leaned back, satisfied"};
    }
    return {"", ""};
}

const CompanionAnimationSemanticRoleGroups& cursorAttentionRoleGroups(Pose pose)
{
    using G = CompanionAnimationSemanticRoleGroups;
    static const G leftUp{{Role::lookLeft, Role::lookUp},
                          {Role::lookLeft, Role::attentionUser},
                          {Role::lookUp, Role::attentionUser},
                          {Role::headTilt, Role::attentionUser}};
    static const G left{{Role::lookLeft, Role::attentionUser},
                        {Role::lookLeft},
                        {Role::headTilt, Role::attentionUser},
                        {Role::attentionUser, Role::blink}};
    static const G leftDown{{Role::lookLeft, Role::lookDown},
                            {Role::lookDown, Role::attentionUser},
                            {Role::lookLeft, Role::attentionUser},
                            {Role::headTilt, Role::attentionUser}};
    static const G centerUp{{Role::lookUp, Role::attentionUser},
                            {Role::lookUp},
                            {Role::headTilt, Role::attentionUser},
                            {Role::attentionUser, Role::blink}};
    static const G center{{Role::attentionUser, Role::blink},
                          {Role::attentionUser, Role::smile},
                          {Role::headTilt, Role::attentionUser},
                          {Role::attentionUser}};
    static const G centerDown{{Role::lookDown, Role::attentionUser},
                              {Role::lookDown},
                              {Role::headTilt, Role::attentionUser},
                              {Role::attentionUser, Role::blink}};
    static const G rightUp{{Role::lookRight, Role::lookUp},
                           {Role::lookRight, Role::attentionUser},
                           {Role::lookUp, Role::attentionUser},
                           {Role::headTilt, Role::attentionUser}};
    static const G right{{Role::lookRight, Role::attentionUser},
                         {Role::lookRight},
                         {Role::headTilt, Role::attentionUser},
                         {Role::attentionUser, Role::blink}};
    static const G rightDown{{Role::lookRight, Role::lookDown},
                             {Role::lookDown, Role::attentionUser},
                             {Role::lookRight, Role::attentionUser},
                             {Role::headTilt, Role::attentionUser}};
    switch (pose) {
    case Pose::leftUp:
        return leftUp;
    case Pose::left:
        return left;
    case Pose::leftDown:
        return leftDown;
    case Pose::centerUp:
        return centerUp;
    case Pose::center:
        return center;
    case Pose::centerDown:
        return centerDown;
    case Pose::rightUp:
        return rightUp;
    case Pose::right:
        return right;
    case Pose::rightDown:
        return rightDown;
    }
    return center;
}

} // namespace

CompanionAmbientMoments::CompanionAmbientMoments(CompanionAnimationServices services,
                                                 const CompanionReactionPlaybacks& reactions, QObject* parent)
    : QObject(parent), m_services(services), m_reactions(reactions)
{
}

std::vector<CompanionReactionIntent> CompanionAmbientMoments::reactionBias(CompanionEmotionMood mood)
{
    switch (mood) {
    case Mood::neutral:
        return {};
    case Mood::happy:
    case Mood::playful:
        return {Intent::playful, Intent::amused, Intent::cozy};
    case Mood::sad:
        return {Intent::comfort, Intent::cozy};
    case Mood::excited:
        return {Intent::playful, Intent::amused, Intent::groovy};
    case Mood::curious:
        return {Intent::curiosity, Intent::playful};
    case Mood::empathetic:
    case Mood::affectionate:
        return {Intent::affection, Intent::comfort, Intent::cozy};
    case Mood::surprised:
        return {Intent::surprise, Intent::curiosity};
    case Mood::thinking:
        return {Intent::curiosity};
    case Mood::angry:
        return {Intent::frustration};
    case Mood::tired:
        return {Intent::tired, Intent::cozy};
    case Mood::shy:
        return {Intent::shy, Intent::curiosity};
    }
    return {};
}

std::vector<CompanionReactionIntent> CompanionAmbientMoments::ambientReactionCandidates() const
{
    const QDateTime now = m_services.clock.now();
    const int hour = now.toLocalTime().time().hour();
    const auto& autonomy = m_services.neighbours.autonomy;
    const auto category = autonomy.currentContextCategory();
    const double energy = std::clamp(autonomy.energyDeficit() * 0.064, 0.0, 6.4);
    const auto startedAt = autonomy.currentContextStartedAt();
    const double secondsInContext = startedAt ? startedAt->msecsTo(now) / 1000.0 : 0;

    std::vector<Intent> candidates{Intent::curiosity, Intent::playful, Intent::affection, Intent::comfort,
                                   Intent::surprise};
    if (hour >= 22 || hour < 5)
        candidates.push_back(Intent::tired);
    if (energy > 3)
        candidates.push_back(Intent::tired);
    if (secondsInContext > 1200)
        candidates.push_back(Intent::tired);
    if (hour == 11 || hour == 12 || hour == 13 || hour == 17 || hour == 18 || hour == 19)
        candidates.push_back(Intent::hungry);
    if (secondsInContext > 900)
        candidates.push_back(Intent::bored);
    if (energy < 0.8)
        candidates.push_back(Intent::cozy);
    switch (category) {
    case CompanionContextCategory::music:
        candidates.push_back(Intent::groovy);
        break;
    case CompanionContextCategory::interactive:
        candidates.push_back(Intent::amused);
        break;
    case CompanionContextCategory::document:
    case CompanionContextCategory::focus:
        if (secondsInContext > 600)
            candidates.push_back(Intent::cozy);
        break;
    case CompanionContextCategory::meeting:
        candidates.push_back(Intent::shy);
        break;
    default:
        break;
    }
    const auto& emotion = m_services.scene.state().emotion;
    if (!emotion.isNeutral(now))
        for (Intent intent : reactionBias(emotion.mood))
            candidates.push_back(intent);
    return candidates;
}

DesktopSemanticMoment CompanionAmbientMoments::moment(CompanionReactionIntent intent,
                                                      const QString& statusEnding, const QStringList& lines,
                                                      double holdLow, double holdHigh) const
{
    DesktopSemanticMoment result;
    result.status = m_services.companionName() + statusEnding;
    if (const auto index = uniformChoiceIndex(std::size_t(lines.size()), m_services.random))
        result.message = lines[qsizetype(*index)];
    if (auto playback = m_reactions.preferredReactionPlayback(intent))
        result.playback = *playback;
    else
        result.playback =
            m_reactions.genericReactPlayback(CompanionReactionCatalog::definition(intent).emote);
    result.holdSeconds = m_services.uniformClosed(holdLow, holdHigh);
    return result;
}

std::optional<DesktopSemanticMoment> CompanionAmbientMoments::ambientReactionMoment() const
{
    const auto intent = m_reactions.supportedReactionIntent(ambientReactionCandidates());
    if (!intent)
        return std::nullopt;
    return moment(*intent, QString::fromLatin1(statusEndings(*intent).ambient),
                  PlumoraAmbientCommentaryLibrary::ambientReactionCandidates(*intent), 2.7, 3.5);
}

std::optional<DesktopSemanticMoment> CompanionAmbientMoments::surpriseReactionMoment() const
{
    std::vector<Intent> candidates{Intent::surprise, Intent::playful, Intent::affection, Intent::curiosity,
                                   Intent::frustration};
    if (const auto* pack = m_services.selectedPack())
        for (const QString& hint : pack->behaviors().petting)
            for (Intent intent : CompanionReactionCatalog::intentsForBehaviorHint(hint))
                candidates.push_back(intent);
    const auto intent = m_reactions.supportedReactionIntent(candidates);
    if (!intent)
        return std::nullopt;
    return moment(*intent, QString::fromLatin1(statusEndings(*intent).surprise),
                  PlumoraAmbientCommentaryLibrary::surpriseReactionCandidates(*intent), 2.8, 3.6);
}

CompanionAnimationPlayback
CompanionAmbientMoments::cursorAttentionPlayback(DesktopCursorAttentionPose pose) const
{
    const QString emote = QStringLiteral("attend");
    const auto& groups = cursorAttentionRoleGroups(pose);
    const auto& resolution = m_services.resolution;
    if (auto layered = resolution.overlayResponsePlayback(
            {{Role::idle}, {Role::comfortable}}, CompanionOverlayMood::normal, groups, {}, groups, emote))
        return *layered;
    auto fallbackGroups = groups;
    fallbackGroups.push_back({Role::attentionUser});
    fallbackGroups.push_back({Role::headTilt});
    fallbackGroups.push_back({Role::idle});
    auto name = resolution.semanticAnimationName(fallbackGroups);
    if (!name)
        name = m_services.playback.randomIdleAnimationName(nullptr, false);
    return CompanionAnimationPlayback{name, true, {}, {}, emote};
}

std::optional<QString>
CompanionAmbientMoments::randomHopPresenceMessage(CompanionContextCategory category) const
{
    const QStringList pool = PlumoraAmbientCommentaryLibrary::hopCandidates(category);
    const auto index = uniformChoiceIndex(std::size_t(pool.size()), m_services.random);
    return index ? std::optional(pool[qsizetype(*index)]) : std::nullopt;
}

} // namespace plumora
