#include "PlumoraApp/Gags/BrainrotMusicSession.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Gags/BrainrotMentionDetector.h"
#include "PlumoraApp/Gags/DesktopGagPolicy.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"
#include "PlumoraPlatformKit/Speech/SpeechAudioPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {
constexpr double kAudibleVoice = 0.005;
constexpr double kOpenPoll = 0.1;
} // namespace

BrainrotMusicSession::BrainrotMusicSession(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_run({.clock = parts.clock,
                                              .owner = this,
                                              .journal = parts.journal,
                                              .eventWord = QStringLiteral("brainrot_music"),
                                              .category = QStringLiteral("companion")})
{
}

BrainrotMusicSession::~BrainrotMusicSession() = default;

void BrainrotMusicSession::noteUserText(const QString& text)
{
    if (!BrainrotMentionDetector::mentionsBrainrot(text))
        return;
    if (m_parts.settings.featureFlags().brainrotMusic != PlumoraFeatureAvailability::enabled) {
        m_run.recordSkipped(QStringLiteral("flag_disabled"));
        return;
    }
    // A stamp in the future counts as recent too.
    if (m_lastTriggeredAt && toSeconds(m_parts.clock.monotonicNow() - *m_lastTriggeredAt) < cooldownSeconds) {
        m_run.recordSkipped(QStringLiteral("cooldown"));
        return;
    }
    begin(false);
}

std::optional<QString> BrainrotMusicSession::skipReason() const
{
    if (active())
        return QStringLiteral("already_active");
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        return QStringLiteral("not_desktop");
    if (!DesktopGagPolicy::isSupported(m_parts.scene.selectedPack()))
        return QStringLiteral("pack_not_supported");
    return std::nullopt;
}

void BrainrotMusicSession::begin(bool isDev)
{
    if (const auto reason = skipReason()) {
        m_run.recordSkipped(*reason);
        return;
    }
    std::optional<QString> clip = resolvedDanceClip();
    const std::optional<QString> path = resolvedSongPath();
    m_song = path ? openSong(*path) : nullptr;
    const GagRun::Generation generation = m_run.beginRun();
    // The length of a song is known once its file has opened, which may take a moment.
    if (m_song && m_song->duration() <= 0) {
        setPhase({Phase::Kind::opening, {}, 0});
        m_run.start(QStringLiteral("brainrot music open"),
                    [this, generation, isDev, clip](TaskContext context) -> QCoro::Task<> {
                        co_await open(context, generation, isDev, clip);
                    });
        return;
    }
    perform(generation, isDev, clip);
}

QCoro::Task<> BrainrotMusicSession::open(TaskContext context, GagRun::Generation generation, bool isDev,
                                         std::optional<QString> clip)
{
    for (double waited = 0; waited < longestOpen && m_song && m_song->duration() <= 0; waited += kOpenPoll) {
        co_await context.sleepTolerant(seconds(kOpenPoll));
        if (!m_run.isCurrent(generation))
            co_return;
    }
    m_run.dropTask();
    setPhase({});
    // A file that never tells its length cannot be played.
    if (m_song && m_song->duration() <= 0)
        stopSong();
    perform(generation, isDev, clip);
}

void BrainrotMusicSession::perform(GagRun::Generation generation, bool isDev,
                                   const std::optional<QString>& clip)
{
    // A song that opened but will not play is no song: the content is decided on what plays.
    if (m_song) {
        m_song->setVolume(0);
        if (!m_song->play())
            stopSong();
    }
    double duration = 0;
    if (m_song)
        duration = std::min(m_song->duration(), longestSong);
    else if (clip)
        duration = danceOnlySeconds;
    else {
        m_run.recordSkipped(QStringLiteral("no_content"));
        return;
    }
    if (!isDev)
        m_lastTriggeredAt = m_parts.clock.monotonicNow();
    const std::uint64_t sequenceID = m_parts.bracket.beginDesktopGagBase();
    if (clip) {
        m_parts.scene.updateState(
            [](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("playful"); });
        m_parts.playback.setCompanionPlayback(*clip, true, {}, {}, true, 1.0f);
    }
    const bool hasAudio = m_song != nullptr;
    m_run.record(QStringLiteral("_started"),
                 {{QStringLiteral("has_audio"), hasAudio ? QStringLiteral("true") : QStringLiteral("false")},
                  {QStringLiteral("duration_s"), QString::number(std::llround(duration))}});
    setPhase({Phase::Kind::performing, m_parts.clock.monotonicNow(), duration});
    m_run.start(QStringLiteral("brainrot music"),
                [this, generation, sequenceID](TaskContext context) -> QCoro::Task<> {
                    co_await timeline(context, generation, sequenceID);
                });
}

double BrainrotMusicSession::songVolume(double elapsed, double duration, double target)
{
    const double fade = std::min(duration, longestFadeOut);
    const double fadeStart = duration - fade;
    const auto risen = [target](double at) { return target * std::clamp(at / fadeInSeconds, 0.0, 1.0); };
    if (elapsed < fadeStart)
        return risen(elapsed);
    if (fade <= 0)
        return 0;
    return risen(fadeStart) * std::clamp(1 - (elapsed - fadeStart) / fade, 0.0, 1.0);
}

QCoro::Task<> BrainrotMusicSession::timeline(TaskContext context, GagRun::Generation generation,
                                             std::uint64_t sequenceID)
{
    const double duration = m_phase.duration;
    const Duration startedAt = m_phase.startedAt;
    const double target = targetVolume();
    // The song's volume moves in small steps on the clock; a dance alone simply waits its time.
    for (;;) {
        const double elapsed = toSeconds(m_parts.clock.monotonicNow() - startedAt);
        if (elapsed >= duration)
            break;
        if (m_song)
            m_song->setVolume(float(songVolume(elapsed, duration, target)));
        co_await context.sleepTolerant(
            seconds(m_song ? std::min(volumeStep, duration - elapsed) : duration - elapsed));
        if (!m_run.isCurrent(generation))
            co_return;
    }
    finish(sequenceID);
}

double BrainrotMusicSession::targetVolume() const
{
    const AppSettingsModel& settings = m_parts.settings;
    return settings.voiceResponsesEnabled() && settings.voiceOutputVolume() > kAudibleVoice
               ? spokenRepliesVolume
               : quietVolume;
}

void BrainrotMusicSession::finish(std::uint64_t sequenceID)
{
    stopSong();
    m_run.dropTask();
    if (!active())
        return;
    setPhase({});
    m_parts.bracket.settleDesktopGagIdleIfCurrent(sequenceID, false);
    m_run.recordCompleted(QStringLiteral("completed"));
}

void BrainrotMusicSession::cancelIfActive()
{
    m_run.invalidate();
    stopSong();
    if (!active())
        return;
    const bool wasPerforming = performing();
    setPhase({});
    if (wasPerforming)
        m_run.recordCompleted(QStringLiteral("cancelled"));
}

void BrainrotMusicSession::stopSong()
{
    if (!m_song)
        return;
    m_song->stop();
    m_song.reset();
}

std::optional<QString> BrainrotMusicSession::resolvedDanceClip() const
{
    const QStringList clips =
        DesktopGagPolicy::danceClips(m_parts.scene.selectedPack(), m_parts.scene.companionScene().get());
    return clips.isEmpty() ? std::nullopt : std::optional<QString>(clips.first());
}

std::optional<QString> BrainrotMusicSession::resolvedSongPath() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack || !pack->service())
        return std::nullopt;
    const auto& entries = pack->service()->staticAudio;
    std::vector<const CompanionStaticAudioManifest*> candidates;
    for (const auto& entry : entries)
        if (entry.identifier == QStringLiteral("brainrot_music"))
            candidates.push_back(&entry);
    if (candidates.empty())
        for (const auto& entry : entries)
            if (entry.audioType == QStringLiteral("music"))
                candidates.push_back(&entry);
    // A song stays inside its pack: an entry that climbs out of the folder is not offered.
    const QString root = QDir::cleanPath(pack->rootURL().toLocalFile());
    QStringList existing;
    for (const CompanionStaticAudioManifest* entry : candidates) {
        const QString path = QDir::cleanPath(root + QLatin1Char('/') + entry->url);
        if (path.startsWith(root + QLatin1Char('/')) && QFileInfo(path).isFile())
            existing.append(path);
    }
    if (existing.isEmpty())
        return std::nullopt;
    return existing.at(qsizetype(m_parts.random.uniformInt(0, existing.size() - 1)));
}

std::unique_ptr<SpeechClipPlayer> BrainrotMusicSession::openSong(const QString& path) const
{
    if (!m_parts.player)
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    try {
        return m_parts.player->makePlayer(file.readAll());
    } catch (const PlumoraError&) {
        // An unreadable song leaves the dance alone.
        return nullptr;
    }
}

bool BrainrotMusicSession::reduceMotion() const
{
    return m_parts.accessibility && m_parts.accessibility->reduceMotion();
}

QVariantMap BrainrotMusicSession::partyLights(QSizeF stageSize, QPointF spotlight) const
{
    if (!performing())
        return {};
    const double elapsed = toSeconds(m_parts.clock.monotonicNow() - m_phase.startedAt);
    const PartyLightsFrame f =
        PartyLightsFrame::at(elapsed, m_phase.duration, stageSize, spotlight, reduceMotion());
    const auto beam = [](const PartyLightsFrame::Beam& b) {
        return QVariantMap{{QStringLiteral("x"), b.centerX},   {QStringLiteral("y"), b.centerY},
                           {QStringLiteral("width"), b.width}, {QStringLiteral("height"), b.height},
                           {QStringLiteral("angle"), b.angle}, {QStringLiteral("color"), b.color}};
    };
    QVariantMap frame{
        {QStringLiteral("opacity"), f.opacity},
        {QStringLiteral("ended"), elapsed >= PartyLightsFrame::visibleSeconds(m_phase.duration)},
        {QStringLiteral("wash"), f.wash},
        {QStringLiteral("topLeft"), f.topLeft},
        {QStringLiteral("topRight"), f.topRight},
        {QStringLiteral("bottomMiddle"), f.bottomMiddle},
        {QStringLiteral("washRadius"), f.washRadius},
        {QStringLiteral("glow"), f.glow},
        {QStringLiteral("glowX"), f.glowCenter.x()},
        {QStringLiteral("glowY"), f.glowCenter.y()},
        {QStringLiteral("glowDiameter"), f.glowDiameter},
        {QStringLiteral("beams"), f.beams}};
    if (f.beams) {
        frame.insert(QStringLiteral("leftBeam"), beam(f.leftBeam));
        frame.insert(QStringLiteral("rightBeam"), beam(f.rightBeam));
    }
    return frame;
}

void BrainrotMusicSession::setPhase(const Phase& phase)
{
    if (phase == m_phase)
        return;
    const bool wasPerforming = performing();
    m_phase = phase;
    Q_EMIT phaseChanged();
    if (wasPerforming != performing())
        Q_EMIT performingChanged(performing());
}

} // namespace plumora
