#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionPlaybackRelays.h"
#include "PlumoraCompanionKit/Semantics/CompanionIdleChoice.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace plumora {

class Clock;
class CompanionPack;
class CompanionSceneModel;
class RandomSource;

// The one way any feature makes the companion play: turns a request into one multi-track
// playback under the rules of the current placement (notch-safe names, the notch's time scale),
// decides whether it changes anything or restarts what already plays, and publishes it on the
// scene part, which the figure views draw. An identical request publishes nothing. Main
// thread, synchronous.
class CompanionPlaybackModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    // How long the desktop timeline stays live after a changed or restarted playback.
    static constexpr double playbackKeepAliveSeconds = 0.36;

    struct Parts
    {
        CompanionSceneModel& scene;
        Clock& clock;
        RandomSource& random;
    };

    explicit CompanionPlaybackModel(Parts parts, QObject* parent = nullptr);
    ~CompanionPlaybackModel() override;

    // The relays the petting's and the stage's compositions join; each part is built over this
    // playback.
    CompanionPettingPlaybackRelay& pettingRelay() { return m_petting; }
    NotchFramingTimeScaleRelay& notchFramingRelay() { return m_notchFraming; }

    // Plays `baseAnimationName` on track 0 (a random idle of the selected pack when none is
    // given or a notch-unsafe one is refused), the overlays above it (the pack's support tracks
    // when none are given), at `baseTimeScale` times the base speed.
    void setCompanionPlayback(std::optional<QString> baseAnimationName, bool loops,
                              std::vector<NativeSpineTrackPlayback> overlayTracks = {},
                              std::vector<NativeSpineQueuedAnimation> queuedAnimations = {},
                              bool restartsIdenticalPlayback = false, float baseTimeScale = 1.0f);
    // Records the playback's emote as the last one, then plays it.
    void applyCompanionPlayback(const CompanionAnimationPlayback& playback, bool restartsIdenticalPlayback);

    // The overlays a request plays with; `pack` null means the selected pack.
    std::vector<NativeSpineTrackPlayback>
    resolvedOverlayTracks(const std::optional<QString>& baseAnimationName,
                          const std::vector<NativeSpineTrackPlayback>& overlayTracks,
                          const CompanionPack* pack = nullptr) const;
    // A request that reproduces what plays now; speech keeps it to restore after talking.
    CompanionAnimationPlayback currentCompanionPlaybackSnapshot(const QString& fallbackEmote) const;
    // The desktop timeline renders live at least until now + `seconds`; the deadline never moves
    // earlier.
    void keepDesktopPlaybackTimelineAlive(double seconds);
    QDateTime desktopPlaybackKeepAliveUntil() const { return m_desktopPlaybackKeepAliveUntil; }

    // A weighted idle of `pack` (null: the selected pack) that avoids the recent ones, remembered.
    std::optional<QString> randomIdleAnimationName(const CompanionPack* pack, bool includeOneShotSpecials);
    CompanionIdleMemory& idleMemory() { return m_idleMemory; }

    // The playback rules over the selected pack, the placement and the loaded scene.
    bool shouldRestartIdenticalDesktopPlayback(const std::optional<NativeSpinePlayback>& playback) const;
    std::optional<double> oneShotPlaybackDuration(const CompanionAnimationPlayback& playback) const;
    std::optional<double> pickupLandingReactionExpirationDuration(const CompanionAnimationPlayback& playback,
                                                                  double holdSeconds) const;

Q_SIGNALS:
    // The desktop timeline was kept alive: a resting render clock renders the next frames.
    void desktopPlaybackKeptAlive();

private:
    struct FilteredRequest
    {
        std::optional<QString> baseAnimationName;
        std::vector<NativeSpineTrackPlayback> overlayTracks;
        std::vector<NativeSpineQueuedAnimation> queuedAnimations;
    };
    FilteredRequest filteredForPlacement(std::optional<QString> baseAnimationName,
                                         std::vector<NativeSpineTrackPlayback> overlayTracks,
                                         std::vector<NativeSpineQueuedAnimation> queuedAnimations);
    void applyTimeScales(std::optional<NativeSpinePlayback>& playback, float baseTimeScale) const;

    CompanionSceneModel& m_scene;
    Clock& m_clock;
    CompanionIdleMemory m_idleMemory;
    CompanionPettingPlaybackRelay m_petting;
    NotchFramingTimeScaleRelay m_notchFraming;
    QDateTime m_desktopPlaybackKeepAliveUntil;
};

} // namespace plumora
