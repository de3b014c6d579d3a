#include "PlumoraApp/Voice/RealtimeVoiceOnboardingHandoff.h"

#include <utility>

namespace plumora {

void RealtimeVoiceOnboardingHandoff::setStanding(const Standing& standing)
{
    if (m_standing == standing)
        return;
    m_standing = standing;
    Q_EMIT standingChanged();
}

void RealtimeVoiceOnboardingHandoff::setQuestion(const std::optional<QString>& question)
{
    const QString trimmed = question.value_or(QString()).trimmed();
    m_question = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

std::optional<QString> RealtimeVoiceOnboardingHandoff::takeQuestion()
{
    return std::exchange(m_question, std::nullopt);
}

void RealtimeVoiceOnboardingHandoff::setPromptDebugSummary(const QString& summary)
{
    if (m_promptDebugSummary == summary)
        return;
    m_promptDebugSummary = summary;
    Q_EMIT promptDebugSummaryChanged();
}

} // namespace plumora
