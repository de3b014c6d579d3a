#include "PlumoraApp/Speech/CompanionSpeechSynthesis.h"

#include "PlumoraServices/Speech/ElevenLabsSpeechService.h"

namespace plumora {

CompanionSpeechSynthesis::~CompanionSpeechSynthesis() = default;

ElevenLabsCompanionSpeechSynthesis::ElevenLabsCompanionSpeechSynthesis(ElevenLabsSpeechService& service)
    : m_service(service)
{
}

QCoro::Task<ElevenLabsTimedSpeech> ElevenLabsCompanionSpeechSynthesis::synthesizeTimedSpeech(
    QString text, QString voiceID, std::optional<QString> voiceConfig, QString companionID, QString surface)
{
    return m_service.synthesizeTimedSpeech(std::move(text), std::move(voiceID), std::move(voiceConfig),
                                           std::move(companionID), std::move(surface));
}

QCoro::Task<QByteArray> ElevenLabsCompanionSpeechSynthesis::synthesizeSpeech(
    QString text, QString voiceID, std::optional<QString> voiceConfig, QString companionID, QString surface)
{
    return m_service.synthesizeSpeech(std::move(text), std::move(voiceID), std::move(voiceConfig),
                                      std::move(companionID), std::move(surface));
}

namespace {

// Failures plain audio would meet as well: limits and a missing sign-in.
bool endsTheChain(const ElevenLabsSpeechServiceError& error)
{
    using Case = ElevenLabsSpeechServiceError::Case;
    switch (error.errorCase()) {
    case Case::rateLimited:
    case Case::creditLimitExceeded:
    case Case::missingAuthenticatedSession:
        return true;
    case Case::requestFailed:
    case Case::missingAPIKey:
    case Case::missingVoiceID:
    case Case::invalidResponse:
        return false;
    }
    return false;
}

} // namespace

QCoro::Task<ElevenLabsTimedSpeech> synthesizeTimedCompanionSpeech(CompanionSpeechSynthesis& synthesis,
                                                                  QString text,
                                                                  CompanionVoiceProfile voiceProfile,
                                                                  QString companionID, QString surface)
{
    try {
        co_return co_await synthesis.synthesizeTimedSpeech(text, voiceProfile.voiceID,
                                                           voiceProfile.voiceConfig, companionID, surface);
    } catch (const ElevenLabsSpeechServiceError& error) {
        if (endsTheChain(error))
            throw;
    } catch (const std::exception&) {
        // Transport failures and anything else: plain audio may still get through.
    }
    ElevenLabsTimedSpeech speech;
    speech.audioData = co_await synthesis.synthesizeSpeech(text, voiceProfile.voiceID,
                                                           voiceProfile.voiceConfig, companionID, surface);
    co_return speech;
}

} // namespace plumora
