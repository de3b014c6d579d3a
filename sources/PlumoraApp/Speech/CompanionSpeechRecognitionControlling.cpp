#include "PlumoraApp/Speech/CompanionSpeechRecognitionControlling.h"

namespace plumora {

namespace {

QString speechRecognizerErrorText(CompanionSpeechRecognizerError::Kind kind,
                                  const std::optional<QString>& failure)
{
    switch (kind) {
    case CompanionSpeechRecognizerError::Kind::taskFailed:
        return failure.value_or(QStringLiteral("Speech recognition failed."));
    case CompanionSpeechRecognizerError::Kind::recognizerUnavailable:
        return QStringLiteral("Speech recognition is unavailable right now.");
    case CompanionSpeechRecognizerError::Kind::noAudioInput:
        return QStringLiteral("No microphone is available.");
    case CompanionSpeechRecognizerError::Kind::authorizationDenied:
        return QStringLiteral("Fablewisp needs microphone and speech recognition access.");
    }
    return {};
}

} // namespace

CompanionSpeechRecognizerError::CompanionSpeechRecognizerError(Kind kind, std::optional<QString> taskFailure)
    : PlumoraError(speechRecognizerErrorText(kind, taskFailure).toStdString()), m_kind(kind),
      m_taskFailure(std::move(taskFailure))
{
}

QString CompanionSpeechRecognizerError::description() const
{
    return speechRecognizerErrorText(m_kind, m_taskFailure);
}

} // namespace plumora
