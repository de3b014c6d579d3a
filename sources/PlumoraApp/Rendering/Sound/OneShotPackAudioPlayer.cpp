#include "PlumoraApp/Rendering/Sound/OneShotPackAudioPlayer.h"

#include "PlumoraApp/Rendering/Sound/PackEventAudioResolver.h"
#include "PlumoraApp/Rendering/Sound/PackSoundBank.h"
#include "PlumoraPlatformKit/Audio/AudioOutput.h"

namespace plumora {

OneShotPackAudioPlayer::OneShotPackAudioPlayer(Parts parts, QObject* parent)
    : QObject(parent), m_output(parts.output), m_sounds(parts.sounds)
{
    connect(&m_output, &AudioOutput::voiceFinished, this, [this](AudioVoiceId voice) {
        if (m_voice == voice) {
            m_voice.reset();
            m_ticket.reset();
        }
    });
}

OneShotPackAudioPlayer::~OneShotPackAudioPlayer()
{
    stopCurrent();
}

void OneShotPackAudioPlayer::play(const QString& identifier, const CompanionPack* pack)
{
    const std::optional<QString> path = PackEventAudioResolver::resolve(identifier, pack);
    if (!path)
        return;
    stopCurrent();
    const std::uint64_t ticket = m_nextTicket++;
    m_ticket = ticket;
    m_sounds.withClip(
        *path, this,
        [this, ticket](std::shared_ptr<const AudioClip> clip) {
            if (m_ticket == ticket)
                m_voice = m_output.play(std::move(clip));
        },
        [this, ticket] {
            if (m_ticket == ticket)
                m_ticket.reset();
        });
}

void OneShotPackAudioPlayer::stopCurrent()
{
    if (m_voice)
        m_output.stop(*m_voice);
    m_voice.reset();
    m_ticket.reset();
}

} // namespace plumora
