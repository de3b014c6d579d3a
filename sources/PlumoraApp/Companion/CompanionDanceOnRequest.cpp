#include "PlumoraApp/Companion/CompanionDanceOnRequest.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

namespace plumora {

namespace {

QDateTime secondsFrom(const QDateTime& now, double seconds)
{
    return now.addMSecs(qint64(std::llround(seconds * 1000)));
}

} // namespace

CompanionDanceOnRequest::CompanionDanceOnRequest(CompanionAnimationServices services,
                                                 PlumoraDiagnosticsStore* diagnostics, QObject* parent)
    : QObject(parent), m_services(services), m_diagnostics(diagnostics)
{
}

std::optional<QString> CompanionDanceOnRequest::signatureDanceAnimationNameIfValid() const
{
    const auto* pack = m_services.selectedPack();
    if (!pack || !m_services.hasScene())
        return std::nullopt;
    const auto& dance = pack->personality().signatureDanceAnimation;
    if (!dance || dance->trimmed().isEmpty())
        return std::nullopt;
    return dance;
}

bool CompanionDanceOnRequest::figureIsFree() const
{
    const auto& figure = m_services.neighbours.figure;
    if (!figure.isPresent() || !m_services.isDesktopPlacement() || !figure.isOnstage() ||
        !figure.browserAllowsOverlay())
        return false;
    if (figure.isDragging() || figure.isAirborne() || figure.isWalking() || figure.isTurning() ||
        figure.hasMotionSegment())
        return false;
    const auto expiresAt = figure.responseAnimationExpiresAt();
    return !expiresAt || *expiresAt <= m_services.clock.now();
}

std::optional<double> CompanionDanceOnRequest::responseHoldSeconds(std::optional<double> oneShotDuration,
                                                                   bool loops, bool hasOverlayTracks)
{
    if (!oneShotDuration)
        return hasOverlayTracks ? std::optional(2.4) : std::nullopt;
    if (*oneShotDuration > 8)
        return loops ? 8.2 : 8.35;
    return std::max(*oneShotDuration + (loops ? 0.2 : 0.35), 3.4);
}

void CompanionDanceOnRequest::performDanceOnRequest()
{
    if (!figureIsFree())
        return;
    std::optional<CompanionAnimationPlayback> playback;
    if (const auto dance = signatureDanceAnimationNameIfValid())
        playback = CompanionAnimationPlayback{dance, false, {}, {}, QStringLiteral("music")};
    else
        playback =
            m_services.neighbours.moments.contextualDesktopMomentPlayback(CompanionContextCategory::music);
    if (!playback)
        return;

    auto& figure = m_services.neighbours.figure;
    m_services.apply(*playback, true);
    const QDateTime now = m_services.clock.now();
    figure.setPresenceMessage(m_services.companionName() + QStringLiteral(" shows off a little dance"));
    figure.setInteractionHoldUntil(secondsFrom(now, 3.4));

    const auto hold = responseHoldSeconds(m_services.playback.oneShotPlaybackDuration(*playback),
                                          playback->loops, !playback->overlayTracks.empty());
    if (hold)
        figure.setResponseAnimationExpiresAt(secondsFrom(now, *hold));
    if (m_diagnostics)
        m_diagnostics->record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("companion"),
                              QStringLiteral("dance_on_request_played"));
}

} // namespace plumora
