#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/NotchCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/NotchStageFacts.h"
#include "PlumoraApp/Presentation/NotchGlanceCommentary.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <array>

namespace plumora {

namespace {

enum class BeatKind { greeting, spokenWatch, silentWatch, glance };

struct HoldRange
{
    double low;
    double high;
};

HoldRange holdRange(BeatKind kind)
{
    switch (kind) {
    case BeatKind::greeting:
        return {9.8, 12.2};
    case BeatKind::spokenWatch:
        return {8.8, 11.4};
    case BeatKind::silentWatch:
        return {8.0, 10.8};
    case BeatKind::glance:
        break;
    }
    return {5.8, 7.4};
}

// Quieter companions hold each beat a little longer.
double holdFactor(CompanionTalkativenessLevel level)
{
    static constexpr std::array<double, 5> factors{1.12, 1.04, 1.0, 0.94, 0.88};
    return factors[static_cast<std::size_t>(level)];
}

QString randomElement(const QStringList& pool, RandomSource* random, const char* fallback)
{
    if (pool.isEmpty())
        return QString::fromUtf8(fallback);
    if (!random)
        return pool.front();
    return pool.at(static_cast<qsizetype>(random->uniformInt(0, pool.size() - 1)));
}

} // namespace

NotchAmbientBeats::NotchAmbientBeats(const Parts& parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_placement(parts.placement), m_presence(parts.presence),
      m_scene(parts.scene), m_playback(parts.playback), m_random(parts.random), m_animation(parts.animation),
      m_talkativeness(parts.talkativeness), m_speech(parts.speech), m_settings(parts.settings),
      m_retreatCompletion(parts.clock, this, QStringLiteral("notch ambient retreat"))
{
}

NotchAmbientBeats::~NotchAmbientBeats() = default;

bool NotchAmbientBeats::notchVoiceAvailable() const
{
    return m_settings.voiceResponsesEnabled() && m_speech.selectedPackVoiceProfile().has_value();
}

double NotchAmbientBeats::unitDraw()
{
    return m_random.nextUnit();
}

double NotchAmbientBeats::nextNotchQuietGapDuration()
{
    const auto level = CompanionTalkativenessLevels::resolve(m_talkativeness.companionTalkativeness());
    const std::pair<double, double> range =
        m_presence.notchQuietGapRange(level, m_presence.currentContextCategory());
    return range.first + (range.second - range.first) * unitDraw();
}

NotchAmbientBeat NotchAmbientBeats::nextNotchAmbientBeat()
{
    const bool voiceCapable = notchVoiceAvailable();
    const bool greetingPending = m_greetingPending;
    const double r = unitDraw();

    BeatKind kind = BeatKind::glance;
    if (voiceCapable && greetingPending)
        kind = BeatKind::greeting;
    else if (voiceCapable && r > 0.6)
        kind = BeatKind::spokenWatch;
    else if (r > 0.34)
        kind = BeatKind::silentWatch;
    m_greetingPending = false;

    const auto level = CompanionTalkativenessLevels::resolve(m_talkativeness.companionTalkativeness());
    const double factor = holdFactor(level);
    const HoldRange range = holdRange(kind);
    const double low = range.low * factor;
    const double high = range.high * factor;
    const double hold = low + (high - low) * unitDraw();

    std::optional<QString> line;
    NotchCommentaryKind commentaryKind = NotchCommentaryKind::notchGlance;
    switch (kind) {
    case BeatKind::greeting:
        line = randomNotchGreeting();
        commentaryKind = NotchCommentaryKind::notchGreeting;
        break;
    case BeatKind::spokenWatch:
    case BeatKind::silentWatch:
        line = randomNotchWatchCommentary();
        commentaryKind = NotchCommentaryKind::notchWatch;
        break;
    case BeatKind::glance:
        line = NotchGlanceCommentary::randomNotchGlanceCommentary(m_random);
        break;
    }
    line = m_presence.resolvedAmbientCommentary(line, commentaryKind);

    NotchAmbientBeat beat{NotchPresenceState::peek, line, hold, false};
    const bool mayBeSpoken = kind == BeatKind::greeting || kind == BeatKind::spokenWatch;
    if (mayBeSpoken && m_presence.shouldSpeakAmbientCommentary(line, commentaryKind) &&
        m_presence.canStartAmbientNotchSpeech(line)) {
        beat.presenceState = NotchPresenceState::speaking;
        beat.shouldSpeakAloud = true;
    }
    return beat;
}

std::optional<QString> NotchAmbientBeats::cue(qsizetype length) const
{
    const auto& context = m_scene.state().lastContext;
    if (!context)
        return std::nullopt;
    const auto cue = m_presence.contextCue(*context);
    return cue ? std::optional<QString>(cue->left(length)) : std::nullopt;
}

QString NotchAmbientBeats::randomNotchGreeting()
{
    const auto category = m_presence.currentContextCategory();
    QStringList pool;
    if (const CompanionPack* pack = m_scene.selectedPack())
        for (const QString& line : pack->personality().greetings)
            pool.append(line);
    pool.append(NotchCommentaryLibrary::authoredGreetingCandidates(category, cue(greetingCueLength)));
    pool.append(NotchCommentaryLibrary::genericGreetingCandidates());
    return randomElement(NotchCommentaryLibrary::cleaned(pool), &m_random, fallbackGreeting);
}

QString NotchAmbientBeats::randomNotchWatchCommentary()
{
    const auto category = m_presence.currentContextCategory();
    QStringList pool = NotchCommentaryLibrary::contextualWatchCandidates(category, cue(watchCueLength));
    pool.append(NotchCommentaryLibrary::genericWatchCandidates());
    return randomElement(NotchCommentaryLibrary::cleaned(pool), &m_random, fallbackWatchLine);
}

double NotchAmbientBeats::revealEnd(NotchPresenceState state) const
{
    const NotchCompanionFraming framing = NotchCompanionFramingPolicy::framing(m_scene.selectedPack());
    switch (state) {
    case NotchPresenceState::peek:
        return framing.motionProfile.peek.revealLength();
    case NotchPresenceState::speaking:
        return framing.motionProfile.speaking.revealLength();
    case NotchPresenceState::crown:
        break;
    }
    return 0;
}

std::optional<NotchAmbientRetreatSnapshot>
NotchAmbientBeats::activeNotchAmbientRetreat(const QDateTime& at) const
{
    if (m_placement.placementTransition() || m_scene.activePlacement() != CompanionPlacement::notch)
        return std::nullopt;
    if (m_presence.notchPresenceState() != NotchPresenceState::crown)
        return std::nullopt;
    if (!m_retreatPresence || !m_retreatShoulder || !m_retreatStartedAt ||
        *m_retreatPresence == NotchPresenceState::crown)
        return std::nullopt;
    const double end = revealEnd(*m_retreatPresence);
    if (!(end > 0))
        return std::nullopt;
    const double elapsed = double(m_retreatStartedAt->msecsTo(at)) / 1000.0;
    if (elapsed >= end)
        return std::nullopt;
    const double remaining = elapsed >= 0 ? std::max(end - elapsed, 0.0) : end;
    return NotchAmbientRetreatSnapshot{*m_retreatPresence, *m_retreatShoulder, remaining};
}

void NotchAmbientBeats::beginNotchAmbientRetreat(NotchPresenceState from, bool syncPlayback)
{
    m_retreatCompletion.cancel();
    const QDateTime now = m_clock.now();
    const double end = revealEnd(from);
    if (from == NotchPresenceState::crown || !(end > 0)) {
        clearNotchAmbientRetreatState();
        return;
    }
    bool changed = published::assignValue(m_retreatPresence, std::optional<NotchPresenceState>(from));
    changed |= published::assignValue(m_retreatShoulder,
                                      std::optional<NotchShoulder>(m_presence.notchInteractionShoulder()));
    changed |= published::assignValue(m_retreatStartedAt, std::optional<QDateTime>(now));
    if (changed)
        Q_EMIT notchAmbientRetreatChanged();

    std::optional<CompanionAnimationPlayback> crown;
    if (syncPlayback)
        crown = m_animation.notch()->notchPresencePlayback(NotchPresenceState::crown);

    m_retreatCompletion.start([this, now, end, crown](TaskContext context) -> QCoro::Task<> {
        co_await context.sleep(seconds(end));
        // A newer retreat, or a clear, owns the state now.
        if (m_retreatStartedAt != now)
            co_return;
        clearNotchAmbientRetreatState();
        if (!crown)
            co_return;
        const bool crowned = m_presence.notchPresenceState() == NotchPresenceState::crown;
        if (m_scene.activePlacement() != CompanionPlacement::notch || m_placement.placementTransition() ||
            m_scene.state().queuedReminder || !crowned)
            co_return;
        m_scene.updateState([&crown](CompanionRuntimeState& state) { state.lastEmote = crown->emote; });
        m_playback.applyCompanionPlayback(*crown, true);
    });
}

void NotchAmbientBeats::clearNotchAmbientRetreatState()
{
    m_retreatCompletion.cancel();
    bool changed = published::assignValue(m_retreatPresence, std::optional<NotchPresenceState>());
    changed |= published::assignValue(m_retreatShoulder, std::optional<NotchShoulder>());
    changed |= published::assignValue(m_retreatStartedAt, std::optional<QDateTime>());
    if (changed)
        Q_EMIT notchAmbientRetreatChanged();
}

} // namespace plumora
