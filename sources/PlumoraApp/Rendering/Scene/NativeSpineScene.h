#pragma once

#include "PlumoraApp/Rendering/RenderFrame.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineAccessorySkins.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineBoneRotationOverrides.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineFacingCounterFlip.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineFrameEvents.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineFrameStep.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineGridPoseFrames.h"
#include "PlumoraApp/Rendering/Scene/NativeSpinePassCollector.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSemantics.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSkeletonResources.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineTrackMixer.h"
#include "PlumoraApp/Rendering/SceneValues.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace plumora {

class CompanionPack;
class NativeSpineSharedSkeleton;

namespace skeletal {
class Bone;
class Skeleton;
class SkeletonDrawable;
} // namespace skeletal

// One drawable instance of a companion pack's skeleton: a runtime drawable (skeleton, animation
// state, mix table, event queue) and what the program keeps about it (names, mix settings, model
// bounds, reference pose, and its parts: the tracks' mixer, the accessory skins, the bone
// overrides, the facing counter-flip, the passes and the last frame's events). Shared by reference
// (std::shared_ptr): the model, its views and its controllers hold the same scene.
//
// Every operation that touches the runtime runs under NativeSpineRuntimeGate; the metadata
// queries read sets fixed at construction and take no lock. Operations named ...Unlocked are for
// callers already holding the gate.
class NativeSpineScene
{
public:
    // The pack's presentation pose: one attachment on one slot, some slots emptied.
    struct PresentationConfig
    {
        QString referenceSlotName;
        QString referenceAttachmentName;
        QStringList hiddenSlotNames;
    };

    // Everything fixed when a scene is made (by the loaders).
    struct Setup
    {
        std::optional<QString> defaultAnimationName;
        QSet<QString> availableAnimationNames;
        QSet<QString> availableBoneNames;
        QHash<QString, QSet<QString>> animationBoneNames;
        float defaultMixDuration = 0.2f;
        float overlayMixDuration = 0.14f;
        QSet<QString> zeroMixAnimationNames;
        std::shared_ptr<NativeSpineSkeletonResources> resources;
        std::unique_ptr<skeletal::SkeletonDrawable> drawable;
        QRectF modelBounds;
        std::optional<QString> defaultSkinName;
        std::optional<PresentationConfig> presentationConfig;
        bool ownsSkeletonResources = true;
        std::shared_ptr<const NativeSpineSharedSkeleton> skeletonRetainer;
        // The accessories worn from the first frame; put on by the constructor (gate held).
        QStringList accessorySkinReferences;
        QSet<QString> suppressedSlots;
    };

    explicit NativeSpineScene(Setup setup);
    ~NativeSpineScene();
    NativeSpineScene(const NativeSpineScene&) = delete;
    NativeSpineScene& operator=(const NativeSpineScene&) = delete;

    // A scene that owns its atlas and skeleton data. None when the pack has no skeletal assets;
    // a file that cannot be read throws IoError, unusable content NativeSpineRuntimeError.
    // Runs anywhere; holds the runtime gate from the atlas load to the end of bounds sampling.
    static std::shared_ptr<NativeSpineScene> load(const CompanionPack& pack,
                                                  const NativeSpineSemanticCatalogBuilder& semantics);

    static constexpr float baseInterruptCrossfadeSeconds =
        NativeSpineTrackMixer::baseInterruptCrossfadeSeconds;

    // Metadata (no lock).
    bool containsAnimation(const QString& named) const { return m_availableAnimationNames.contains(named); }
    bool hasBone(const QString& named) const { return m_availableBoneNames.contains(named); }
    bool keysBone(const QString& named, const QString& boneName) const;
    int keyedBoneCount(const QString& named) const;
    QStringList runtimeAnimationNames() const; // ascending
    const std::optional<QString>& defaultAnimationName() const { return m_defaultAnimationName; }
    const QSet<QString>& availableAnimationNames() const { return m_availableAnimationNames; }
    const QSet<QString>& availableBoneNames() const { return m_availableBoneNames; }
    const std::optional<QString>& defaultSkinName() const { return m_defaultSkinName; }
    float defaultMixDuration() const { return m_defaultMixDuration; }
    float overlayMixDuration() const { return m_overlayMixDuration; }
    const QSet<QString>& zeroMixAnimationNames() const { return m_zeroMixAnimationNames; }
    const std::optional<PresentationConfig>& presentationConfig() const { return m_presentationConfig; }
    bool ownsSkeletonResources() const { return m_ownsSkeletonResources; }
    // The shared skeleton the scene was made from; null for a scene that owns its data.
    const std::shared_ptr<const NativeSpineSharedSkeleton>& sharedSkeleton() const
    {
        return m_skeletonRetainer;
    }
    // In y-up render coordinates.
    QRectF modelBounds() const;

    // The atlas pages in page order. Every scene of one skeleton returns the same object, so a
    // drawing surface keeps one set of textures per skeleton under its address.
    const std::shared_ptr<const NativeSpineAtlasPages>& atlasPages() const { return m_atlasPages; }
    const QList<QImage>& atlasPageImages() const { return m_atlasPages->images; }

    // Playback. The reset and the overrides below never wait for the runtime gate: a pack loading
    // on another thread must not stall the thread that asks (they take effect on the next frame).
    void resetPlaybackState();
    void invalidatePlaybackRequest() { resetPlaybackState(); }
    // Seconds; of the default animation when the name is none; 0 for an unknown animation.
    double duration(const std::optional<QString>& animationName) const;
    void setMixDurationOverride(const QString& from, const QString& to, float seconds);
    float mixDurationOverride(const QString& from, const QString& to) const;

    // The events of the latest posed frame (or bounds sample); any thread. A consumer that
    // remembers the generation it handled sees each frame's events once.
    std::vector<NativeSpineAnimationEvent> lastFrameEvents() const;
    std::uint64_t lastFrameEventsGeneration() const { return m_frameEvents.generation(); }
    // Both at once, so a frame posed between the two reads cannot pair one frame's generation
    // with the next frame's events.
    using FrameEvents = NativeSpineFrameEvents::Snapshot;
    FrameEvents lastFrameEventsWithGeneration() const { return m_frameEvents.snapshot(); }

    // Skins and overrides; any thread, seen by the next frame. While another thread holds the
    // runtime gate the skins are kept and combined by the next frame step instead of waiting.
    void applyEquippedAccessorySkins(const QStringList& references, const QSet<QString>& suppressedSlots);
    void setBoneRotationOverride(const QString& boneName, std::optional<float> rotation);

    // The frame step: poses the scene at `inputs.playbackTime` and fits its passes into
    // `inputs.size`. renderFrame waits for the runtime gate (snapshots, tests);
    // tryRenderFrame answers `busy` at once while another thread holds it (the live surfaces).
    // A pose on the sampling grid seen before while nothing but the time changed hands out the
    // same frame object as the first time, its events fired anew.
    NativeSpineFrameStepResult renderFrame(const NativeSpineFrameInputs& inputs);
    NativeSpineFrameStepResult tryRenderFrame(const NativeSpineFrameInputs& inputs);

    // Geometry, with the model-bounds fit for `size`.
    std::optional<QPointF> boneViewPosition(const QString& named, const QSizeF& size);
    double footCenterXOffset(const QSizeF& size, float facingScaleX) const;
    double bottomContentMargin(const QSizeF& size) const;
    // How far above the frame's bottom edge the skeleton's origin, where the feet stand, is
    // drawn; 0 when the origin is at or below that edge.
    double footBaselineMargin(const QSizeF& size) const;
    double contentLeadingMargin(const QSizeF& size, bool mirrored) const;
    // Where the figure standing in its default animation is drawn in a frame of `size` (top-left
    // origin, y down), either way it faces; none before the scene was sampled.
    std::optional<QRectF> restingContentRect(const QSizeF& size) const;

    // The runtime drawable, for callers holding the gate (audits, exporters, tests), its skeleton
    // in the pose of the latest frame.
    skeletal::SkeletonDrawable& drawableUnlocked()
    {
        catchUpSkeleton();
        return *m_drawable;
    }
    const skeletal::SkeletonData& skeletonDataUnlocked() const { return m_resources->skeletonData(); }

    // Fit of render coordinates into a view: view = render × scale + translate.
    struct Fit
    {
        double scale = 1;
        double translateX = 0;
        double translateY = 0;
    };
    Fit fittedTransform(const QSizeF& size, const std::optional<QRectF>& renderBounds) const;

private:
    friend class NativeSpineSharedSkeleton;
    enum class PoseForm { display, sampling };

    double durationUnlocked(const std::optional<QString>& animationName) const;
    void applyPresentationOverrides(skeletal::Skeleton& skeleton, NativeSpinePresentationMode mode);

    // Posing; false when nothing was posed. Given `reuse`, a display pose whose grid points
    // have a kept frame (in `reuse->conditions`, the tracks' serial filled in here) fires its
    // events and hands that frame out instead; otherwise the points to keep the frame under.
    struct GridReuse
    {
        NativeSpineGridPoseFrames::Conditions conditions;
        std::shared_ptr<const NativeSpineRenderFrame> keptFrame;
        std::optional<NativeSpineGridPoseFrames::Points> points;
    };
    bool pose(const NativeSpinePlayback& request, double playbackTime, float facingScaleX,
              NativeSpinePresentationMode mode, PoseForm form, double samplingStep = 0,
              GridReuse* reuse = nullptr);
    // What follows the tracks' apply: slots, overrides, facing and the world transform.
    void finishPose(skeletal::Skeleton& skeleton, NativeSpinePresentationMode mode, float facingScaleX,
                    bool display, double step, bool resetPhysics);
    std::optional<NativeSpineGridPoseFrames::Points> reusableGridPoints(double samplingStep) const;
    bool hasPendingRequests();
    // A frame handed out from the kept ones left the skeleton in an earlier pose: brings it to
    // the latest frame's pose (its events already fired), before anything else reads or changes it.
    void catchUpSkeleton();

    // Bounds.
    std::optional<QRectF> sampledBounds(const std::optional<QString>& animationName, int sampleCount);
    std::optional<QRectF> sampledRenderBounds(const std::optional<QString>& animationName);
    void clearPlaybackAfterSampling();
    void endLoadSampling();
    // Takes over what other threads asked for since the last frame (gate held).
    void takePendingRequests();
    NativeSpineFrameStepResult renderFrameUnlocked(const NativeSpineFrameInputs& inputs);
    void setModelBounds(const QRectF& bounds);
    void setRestingBounds(const std::optional<QRectF>& bounds);

    // Fixed at construction.
    std::optional<QString> m_defaultAnimationName;
    QSet<QString> m_availableAnimationNames;
    QSet<QString> m_availableBoneNames;
    QHash<QString, QSet<QString>> m_animationBoneNames;
    float m_defaultMixDuration;
    float m_overlayMixDuration;
    QSet<QString> m_zeroMixAnimationNames;
    std::shared_ptr<NativeSpineSkeletonResources> m_resources;
    std::shared_ptr<const NativeSpineAtlasPages> m_atlasPages;
    std::unique_ptr<skeletal::SkeletonDrawable> m_drawable;
    std::optional<QString> m_defaultSkinName;
    std::optional<PresentationConfig> m_presentationConfig;
    bool m_ownsSkeletonResources;
    std::shared_ptr<const NativeSpineSharedSkeleton> m_skeletonRetainer;

    // Set once, after bounds sampling at load; read by layout queries on any thread.
    mutable std::mutex m_modelBoundsMutex;
    QRectF m_modelBounds;
    std::optional<QRectF> m_restingBounds;

    // Mutable state, under the runtime gate.
    NativeSpineTrackMixer m_tracks;
    std::optional<double> m_lastPlaybackTime;
    bool m_pendingReplayWarmStart = false;
    std::map<QString, QRectF> m_sampledRenderBoundsByAnimationName;
    NativeSpinePassCollector m_passes;
    NativeSpineAccessorySkins m_accessorySkins;
    NativeSpineBoneRotationOverrides m_boneRotationOverrides;
    NativeSpineFacingCounterFlip m_facingCounterFlip;
    std::map<QString, skeletal::Bone*> m_boneHandlesByName;
    NativeSpineGridPoseFrames m_gridFrames;
    bool m_skeletonBehind = false;
    double m_behindSamplingStep = 0; // the grid of the frame handed out last

    // Asked for from any thread, taken over by the next frame step.
    std::mutex m_pendingMutex;
    std::atomic<bool> m_resetRequested{false};
    std::optional<std::pair<QStringList, QSet<QString>>> m_pendingAccessorySkins;

    // Written under the gate by whoever poses; read from any thread.
    NativeSpineFrameEvents m_frameEvents;
};

} // namespace plumora
