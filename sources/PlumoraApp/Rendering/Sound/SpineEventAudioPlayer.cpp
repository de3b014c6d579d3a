#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"

#include "PlumoraApp/Rendering/Sound/PackEventAudioResolver.h"
#include "PlumoraApp/Rendering/Sound/PackSoundBank.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraPlatformKit/Audio/AudioOutput.h"

namespace plumora {

SpineEventAudioPlayer::SpineEventAudioPlayer(Parts parts, QObject* parent)
    : QObject(parent), m_output(parts.output), m_sounds(parts.sounds), m_diagnostics(parts.diagnostics)
{
}

SpineEventAudioPlayer::~SpineEventAudioPlayer()
{
    stopAll();
}

void SpineEventAudioPlayer::drain(const std::vector<NativeSpineAnimationEvent>& events,
                                  const CompanionPack* pack, std::uint64_t frameToken)
{
    if (m_lastConsumedToken == frameToken)
        return;
    m_lastConsumedToken = frameToken;
    if (events.empty())
        return;
    rebuildMapIfNeeded(pack);
    if (m_resolvedMap.empty())
        return;
    for (const NativeSpineAnimationEvent& event : events) {
        if (event.type != NativeSpineAnimationEventType::userEvent || !event.eventName)
            continue;
        if (const auto file = m_resolvedMap.find(*event.eventName); file != m_resolvedMap.end())
            playFile(file->second);
    }
}

void SpineEventAudioPlayer::reset()
{
    stopAll();
    m_resolvedMap.clear();
    m_mappedPackRoot.reset();
    m_lastConsumedToken.reset();
}

void SpineEventAudioPlayer::stopAll()
{
    for (const HeldSound& sound : std::exchange(m_players, {}))
        stopHeld(sound);
}

bool SpineEventAudioPlayer::playEventSound(const QString& eventName, const CompanionPack* pack)
{
    rebuildMapIfNeeded(pack);
    const auto file = m_resolvedMap.find(eventName);
    if (file == m_resolvedMap.end())
        return false;
    playFile(file->second);
    return true;
}

void SpineEventAudioPlayer::rebuildMapIfNeeded(const CompanionPack* pack)
{
    const std::optional<QUrl> root = pack ? std::optional<QUrl>(pack->rootURL()) : std::nullopt;
    if (root == m_mappedPackRoot)
        return;
    m_mappedPackRoot = root;
    m_resolvedMap = PackEventAudioResolver::resolvedMap(pack);
    // Decoded ahead, so the first event of each sound plays on time.
    for (const auto& [name, path] : m_resolvedMap)
        m_sounds.preload(path);
    if (m_diagnostics) {
        m_diagnostics->record(
            PlumoraDiagnosticsLogLevel::info, QStringLiteral("companion"),
            QStringLiteral("spine_event_audio_map_built"),
            DiagnosticsMetadata{{QStringLiteral("count"), QString::number(m_resolvedMap.size())}});
    }
}

void SpineEventAudioPlayer::playFile(const QString& path)
{
    // A file known to be unplayable takes no place among the held sounds.
    if (m_sounds.problem(path))
        return;
    const std::uint64_t ticket = m_nextTicket++;
    m_players.push_back({ticket, std::nullopt});
    while (int(m_players.size()) > maximumOverlappingSounds) {
        const HeldSound oldest = m_players.front();
        m_players.erase(m_players.begin());
        stopHeld(oldest);
    }
    auto held = [this, ticket] {
        return std::find_if(m_players.begin(), m_players.end(),
                            [&](const HeldSound& s) { return s.ticket == ticket; });
    };
    // Starts when decoded, unless pushed out or stopped meanwhile; a file that cannot be decoded
    // plays nothing and leaves its place.
    m_sounds.withClip(
        path, this,
        [this, held](std::shared_ptr<const AudioClip> clip) {
            if (const auto sound = held(); sound != m_players.end())
                sound->voice = m_output.play(std::move(clip));
        },
        [this, held] {
            if (const auto sound = held(); sound != m_players.end())
                m_players.erase(sound);
        });
}

void SpineEventAudioPlayer::stopHeld(const HeldSound& sound)
{
    if (sound.voice)
        m_output.stop(*sound.voice);
}

} // namespace plumora
