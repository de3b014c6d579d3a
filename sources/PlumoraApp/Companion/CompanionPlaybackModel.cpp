#include "PlumoraApp/Companion/CompanionPlaybackModel.h"

#include "PlumoraApp/Companion/CompanionPlaybackPorts.h"
#include "PlumoraApp/Companion/CompanionPlaybackRules.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Semantics/CompanionNotchAnimationPolicy.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

// One line each time the figure's base clip changes, so that a measurement can name what the
// figure was playing; off unless asked for (QT_LOGGING_RULES).
Q_LOGGING_CATEGORY(lcCompanionPlaybackClips, "com.plumora.app.companion.clips", QtWarningMsg)

namespace plumora {

namespace {

std::optional<QString> selectedPackID(const CompanionPack* pack)
{
    return pack ? std::optional<QString>(pack->id()) : std::nullopt;
}

} // namespace

CompanionPlaybackModel::CompanionPlaybackModel(Parts parts, QObject* parent)
    : QObject(parent), m_scene(parts.scene), m_clock(parts.clock), m_idleMemory(parts.random),
      m_desktopPlaybackKeepAliveUntil(QDate(1, 1, 1).startOfDay(Qt::UTC))
{
}

CompanionPlaybackModel::~CompanionPlaybackModel() = default;

std::optional<QString> CompanionPlaybackModel::randomIdleAnimationName(const CompanionPack* pack,
                                                                       bool includeOneShotSpecials)
{
    return m_idleMemory.randomIdleAnimationName(pack ? pack : m_scene.selectedPack(), includeOneShotSpecials);
}

CompanionPlaybackModel::FilteredRequest
CompanionPlaybackModel::filteredForPlacement(std::optional<QString> baseAnimationName,
                                             std::vector<NativeSpineTrackPlayback> overlayTracks,
                                             std::vector<NativeSpineQueuedAnimation> queuedAnimations)
{
    if (m_scene.activePlacement() != CompanionPlacement::notch)
        return {std::move(baseAnimationName), std::move(overlayTracks), std::move(queuedAnimations)};

    const CompanionPack* pack = m_scene.selectedPack();
    const std::optional<QString> packID = selectedPackID(pack);
    const auto safe = [&](const QString& name) {
        return CompanionNotchAnimationPolicy::isSafe(name, packID);
    };
    if (baseAnimationName && !safe(*baseAnimationName))
        baseAnimationName = randomIdleAnimationName(pack, false);
    std::erase_if(queuedAnimations,
                  [&](const NativeSpineQueuedAnimation& queued) { return !safe(queued.animationName); });
    // A track without a name empties that track, which is always safe.
    std::erase_if(overlayTracks, [&](const NativeSpineTrackPlayback& track) {
        return track.animationName && !safe(*track.animationName);
    });
    return {std::move(baseAnimationName), std::move(overlayTracks), std::move(queuedAnimations)};
}

void CompanionPlaybackModel::applyTimeScales(std::optional<NativeSpinePlayback>& playback,
                                             float baseTimeScale) const
{
    if (!playback)
        return;
    const auto scaleBase = [&](const auto& change) {
        for (NativeSpineTrackPlayback& track : playback->tracks) {
            if (track.trackIndex == 0)
                change(track);
        }
    };
    if (m_scene.activePlacement() == CompanionPlacement::notch) {
        const auto notchScale =
            static_cast<float>(m_notchFraming.notchAnimationTimeScale(m_scene.selectedPack()));
        // A scale that is not a finite number would stop the figure; it is left out.
        if (notchScale != 1.0f && std::isfinite(notchScale))
            scaleBase([&](NativeSpineTrackPlayback& track) { track.timeScale = notchScale; });
    }
    if (baseTimeScale != 1.0f)
        scaleBase([&](NativeSpineTrackPlayback& track) { track.timeScale *= baseTimeScale; });
}

void CompanionPlaybackModel::setCompanionPlayback(std::optional<QString> baseAnimationName, bool loops,
                                                  std::vector<NativeSpineTrackPlayback> overlayTracks,
                                                  std::vector<NativeSpineQueuedAnimation> queuedAnimations,
                                                  bool restartsIdenticalPlayback, float baseTimeScale)
{
    if (m_petting.pettingInProgress()) {
        if (!baseAnimationName || !m_petting.isCurrentPackPattingPhaseAnimation(*baseAnimationName))
            m_petting.hardCancelOrbitalPattingForExternalPlayback();
    }

    FilteredRequest request = filteredForPlacement(std::move(baseAnimationName), std::move(overlayTracks),
                                                   std::move(queuedAnimations));
    // The fallback idle is drawn only when it is used, so the recent-idle memory records only
    // idles that really play.
    if (!request.baseAnimationName)
        request.baseAnimationName = randomIdleAnimationName(nullptr, false);
    const std::optional<QString>& name = request.baseAnimationName;
    std::vector<NativeSpineTrackPlayback> overlays = resolvedOverlayTracks(name, request.overlayTracks);

    std::optional<NativeSpinePlayback> playback;
    if (name) {
        playback = NativeSpinePlayback{};
        playback->tracks.push_back(
            NativeSpineTrackPlayback{0, name, loops, 1.0f, std::move(request.queuedAnimations)});
        std::move(overlays.begin(), overlays.end(), std::back_inserter(playback->tracks));
    } else if (!overlays.empty()) {
        playback = NativeSpinePlayback{std::move(overlays)};
    }
    applyTimeScales(playback, baseTimeScale);

    const bool changed = name != m_scene.companionAnimationName() ||
                         loops != m_scene.companionAnimationLoops() ||
                         playback != m_scene.companionPlayback();
    const bool onDesktop = m_scene.activePlacement() == CompanionPlacement::desktop;
    if (onDesktop && changed) {
        keepDesktopPlaybackTimelineAlive(playbackKeepAliveSeconds);
    } else if (restartsIdenticalPlayback && shouldRestartIdenticalDesktopPlayback(playback)) {
        keepDesktopPlaybackTimelineAlive(playbackKeepAliveSeconds);
        if (const std::shared_ptr<NativeSpineScene> scene = m_scene.companionScene())
            scene->invalidatePlaybackRequest();
    }

    if (lcCompanionPlaybackClips().isDebugEnabled() &&
        (name != m_scene.companionAnimationName() || loops != m_scene.companionAnimationLoops())) {
        // A one-shot idle hands over to the loop queued behind it, without another request.
        QString queued;
        if (name && playback && !playback->tracks.empty())
            for (const NativeSpineQueuedAnimation& next : playback->tracks.front().queued)
                queued +=
                    QStringLiteral(" then %1 %2").arg(next.animationName, next.loops ? "looping" : "once");
        qCDebug(lcCompanionPlaybackClips).noquote() << "figure clip" << name.value_or(QStringLiteral("none"))
                                                    << (loops ? "looping" : "once") + queued;
    }
    m_scene.setCompanionAnimationName(name);
    m_scene.setCompanionAnimationLoops(loops);
    m_scene.setCompanionPlayback(playback);
}

void CompanionPlaybackModel::applyCompanionPlayback(const CompanionAnimationPlayback& playback,
                                                    bool restartsIdenticalPlayback)
{
    if (m_scene.state().lastEmote != playback.emote)
        m_scene.updateState([&](CompanionRuntimeState& state) { state.lastEmote = playback.emote; });
    setCompanionPlayback(playback.animationName, playback.loops, playback.overlayTracks,
                         playback.queuedAnimations, restartsIdenticalPlayback, 1.0f);
}

std::vector<NativeSpineTrackPlayback>
CompanionPlaybackModel::resolvedOverlayTracks(const std::optional<QString>& baseAnimationName,
                                              const std::vector<NativeSpineTrackPlayback>& overlayTracks,
                                              const CompanionPack* pack) const
{
    return CompanionPlaybackRules::resolvedOverlayTracks(baseAnimationName, overlayTracks,
                                                         pack ? pack : m_scene.selectedPack());
}

CompanionAnimationPlayback
CompanionPlaybackModel::currentCompanionPlaybackSnapshot(const QString& fallbackEmote) const
{
    CompanionAnimationPlayback snapshot;
    snapshot.animationName = m_scene.companionAnimationName();
    snapshot.loops = m_scene.companionAnimationLoops();
    if (const std::optional<NativeSpinePlayback>& playback = m_scene.companionPlayback()) {
        const auto base =
            std::find_if(playback->tracks.begin(), playback->tracks.end(),
                         [](const NativeSpineTrackPlayback& track) { return track.trackIndex == 0; });
        if (base != playback->tracks.end()) {
            if (base->animationName)
                snapshot.animationName = base->animationName;
            snapshot.loops = base->loops;
            snapshot.queuedAnimations = base->queued;
        }
        std::copy_if(playback->tracks.begin(), playback->tracks.end(),
                     std::back_inserter(snapshot.overlayTracks),
                     [](const NativeSpineTrackPlayback& track) { return track.trackIndex != 0; });
    }
    const QString& lastEmote = m_scene.state().lastEmote;
    snapshot.emote = lastEmote.isEmpty() ? fallbackEmote : lastEmote;
    return snapshot;
}

void CompanionPlaybackModel::keepDesktopPlaybackTimelineAlive(double seconds)
{
    const QDateTime deadline = m_clock.now().addMSecs(static_cast<qint64>(std::llround(seconds * 1000)));
    if (deadline > m_desktopPlaybackKeepAliveUntil)
        m_desktopPlaybackKeepAliveUntil = deadline;
    Q_EMIT desktopPlaybackKeptAlive();
}

bool CompanionPlaybackModel::shouldRestartIdenticalDesktopPlayback(
    const std::optional<NativeSpinePlayback>& playback) const
{
    return CompanionPlaybackRules::shouldRestartIdenticalDesktopPlayback(
        playback, m_scene.activePlacement() == CompanionPlacement::desktop, m_scene.selectedPack());
}

std::optional<double>
CompanionPlaybackModel::oneShotPlaybackDuration(const CompanionAnimationPlayback& playback) const
{
    return CompanionPlaybackRules::oneShotPlaybackDuration(playback, m_scene.companionScene().get());
}

std::optional<double>
CompanionPlaybackModel::pickupLandingReactionExpirationDuration(const CompanionAnimationPlayback& playback,
                                                                double holdSeconds) const
{
    return CompanionPlaybackRules::pickupLandingReactionExpirationDuration(playback, holdSeconds,
                                                                           m_scene.companionScene().get());
}

} // namespace plumora
