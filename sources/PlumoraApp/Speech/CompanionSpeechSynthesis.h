#pragma once

#include "PlumoraCompanionKit/Models/CompanionVoiceProfile.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechTypes.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class ElevenLabsSpeechService;

// The speech service as the companion's lines use it: timed speech (audio with per-character
// times) or plain audio, each over the backend or the vendor as the service decides. Throws the
// service's errors unchanged.
class CompanionSpeechSynthesis
{
public:
    virtual ~CompanionSpeechSynthesis();
    virtual QCoro::Task<ElevenLabsTimedSpeech> synthesizeTimedSpeech(QString text, QString voiceID,
                                                                     std::optional<QString> voiceConfig,
                                                                     QString companionID,
                                                                     QString surface) = 0;
    virtual QCoro::Task<QByteArray> synthesizeSpeech(QString text, QString voiceID,
                                                     std::optional<QString> voiceConfig, QString companionID,
                                                     QString surface) = 0;
};

// The program's synthesis: the speech service it is given, which outlives it.
class ElevenLabsCompanionSpeechSynthesis final : public CompanionSpeechSynthesis
{
public:
    explicit ElevenLabsCompanionSpeechSynthesis(ElevenLabsSpeechService& service);
    QCoro::Task<ElevenLabsTimedSpeech> synthesizeTimedSpeech(QString text, QString voiceID,
                                                             std::optional<QString> voiceConfig,
                                                             QString companionID, QString surface) override;
    QCoro::Task<QByteArray> synthesizeSpeech(QString text, QString voiceID,
                                             std::optional<QString> voiceConfig, QString companionID,
                                             QString surface) override;

private:
    ElevenLabsSpeechService& m_service;
};

// Synthesis surface words sent with a line.
inline constexpr auto desktopConversationSynthesisSurface = "desktopConversation";
inline constexpr auto onboardingSynthesisSurface = "onboardingCompanion";

// Timed speech first, plain audio when that fails: a rate or credit limit and a missing sign-in
// are thrown at once (plain audio would hit them too); any other failure of the timed attempt
// moves on to plain audio, whose failure is thrown. Plain audio comes back without alignments.
QCoro::Task<ElevenLabsTimedSpeech> synthesizeTimedCompanionSpeech(CompanionSpeechSynthesis& synthesis,
                                                                  QString text,
                                                                  CompanionVoiceProfile voiceProfile,
                                                                  QString companionID, QString surface);

} // namespace plumora
