#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionSpeakingPose.h"
#include "PlumoraCompanionKit/Models/CompanionAnimationVariants.h"
#include "PlumoraCompanionKit/Models/CompanionOverlayManifest.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticCatalog.h"
#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class CompanionPack;
class CompanionPlaybackModel;
class CompanionSceneModel;
class RandomSource;
struct NativeSpineSemanticCatalog;

// The kit's catalog of what scene loading handed the model; roles it does not know are left out.
CompanionAnimationSemanticCatalog companionSemanticCatalog(const NativeSpineSemanticCatalog& loaded);

// The model's answers to "which clip shows this": ordered role groups resolved to one clip of
// the active pack, its idles (through the playback part's idle memory), its turn and movement
// clips, the lift delay into the notch and the three conversation poses. Every answer reads the
// selected pack, its loaded scene and its catalog at the moment of the call; every random pick
// goes through the model's random source. Main thread.
class CompanionAnimationResolution : public QObject, public CompanionSpeakingPose
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    struct Parts
    {
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        RandomSource& random;
    };

    explicit CompanionAnimationResolution(Parts parts, QObject* parent = nullptr);

    // The active pack's catalog; none while no scene is loaded.
    const std::optional<CompanionAnimationSemanticCatalog>& companionAnimationSemantics() const
    {
        return m_catalog;
    }

    // `excludingRoles` absent: the pickup roles; empty: nothing excluded.
    std::optional<QString>
    semanticAnimationName(const CompanionAnimationSemanticRoleGroups& groups,
                          const std::optional<std::vector<QString>>& candidateNames = {},
                          const std::optional<CompanionAnimationSemanticRoleSet>& excludingRoles = {}) const;
    // The same, for clips that move the whole figure.
    std::optional<QString> fullBodySemanticAnimationName(
        const CompanionAnimationSemanticRoleGroups& groups,
        const std::optional<std::vector<QString>>& candidateNames = {},
        const std::optional<CompanionAnimationSemanticRoleSet>& excludingRoles = {}) const;
    // `pack` null: the selected pack.
    bool isHeadResetSafeFullBodyAnimationName(const std::optional<QString>& name,
                                              const CompanionPack* pack = nullptr) const;
    bool isSparseTrackAnimationName(const std::optional<QString>& name,
                                    const CompanionPack* pack = nullptr) const;

    // The first of the names the loaded scene has, bare and then under every prefix of every
    // list in order; none without a scene.
    std::optional<QString>
    firstAvailableAnimation(const std::vector<QString>& exactCandidates,
                            const std::vector<std::vector<QString>>& prefixLists) const;

    // The loaded scene has the clip, or else the catalog names it.
    bool currentPackContainsAnimation(const QString& name) const;
    // The overlay set whose base best fits the groups, else the pack's first set.
    const CompanionAnimationOverlayManifest*
    preferredOverlayManifest(const CompanionAnimationSemanticRoleGroups& preferredBaseRoleGroups) const;
    // The preferred set's base, looping, with body and arms held and a special played once, each
    // picked by its role groups among the set's clips for the mood; none without any track.
    std::optional<CompanionAnimationPlayback> overlayResponsePlayback(
        const CompanionAnimationSemanticRoleGroups& preferredBaseRoleGroups, CompanionOverlayMood mood,
        const CompanionAnimationSemanticRoleGroups& preferredTrack1RoleGroups,
        const CompanionAnimationSemanticRoleGroups& preferredTrack2RoleGroups,
        const CompanionAnimationSemanticRoleGroups& preferredTrack3RoleGroups, const QString& emote) const;
    // The selected pack's expression clip; with a loaded scene only when the scene has it.
    std::optional<QString> packExpressionAnimationName(CompanionPackExpressionKey key) const;
    // An ordinary idle that moves the whole figure, remembered; else the best whole-figure clip
    // among the idles, else any ordinary idle. `pack` null: the selected pack.
    std::optional<QString> fullBodyIdleAnimationName(const CompanionPack* pack = nullptr);

    // `pack` null: the selected pack. A one-shot special is followed by an ordinary looping idle.
    std::optional<CompanionAnimationPlayback> idlePlayback(const CompanionPack* pack,
                                                           bool includeOneShotSpecials);
    std::optional<QString> turnAnimationName() const;
    std::vector<CompanionMovementVariantManifest> movementVariants(DesktopTravelPace pace,
                                                                   const CompanionPack* pack = nullptr) const;
    // Seconds before the lift into the notch.
    double notchAscentLiftDelay(const std::optional<QString>& animationName) const;

    // The playback with the mouth clip on track 6 over its own overlays (or its base's support
    // tracks when it has none); an absent mouth still takes track 6's place.
    CompanionAnimationPlayback speechPlayback(const CompanionAnimationPlayback& basePlayback,
                                              const std::optional<QString>& mouthAnimationName) const;
    // The leaping clip of the same jump for the phase token ("phase2"), when the scene has it.
    std::optional<QString> preferredLeapingSiblingAnimationName(const std::optional<QString>& name,
                                                                const QString& targetPhaseToken) const;

    // One looping ordinary idle of the selected pack, to queue after a one-shot clip; empty when
    // the pack has none.
    std::vector<NativeSpineQueuedAnimation> idleTailQueue();
    // "sleep" or "napping" in the name, or the catalog's roles sleep or drowsy.
    bool isSleepFamilyAnimationName(const QString& name) const;

    CompanionAnimationPlayback listeningPlayback();
    CompanionAnimationPlayback thinkingPlayback(bool loops);
    CompanionAnimationPlayback speakingPlayback() override;

private:
    CompanionAnimationPlayback conversationPosePlayback(const CompanionAnimationSemanticRoleGroups& groups,
                                                        bool loops, const QString& emote);
    void reloadCatalog();
    // Runs `use` with a resolver over the catalog, `pack` (the selected pack when null) and the
    // scene's facts, which live only for the call.
    template <typename Use> auto withResolver(const CompanionPack* pack, Use&& use) const;

    CompanionSceneModel& m_scene;
    CompanionPlaybackModel& m_playback;
    RandomSource& m_random;
    std::optional<CompanionAnimationSemanticCatalog> m_catalog;
};

} // namespace plumora
