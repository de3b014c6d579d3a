#include "PlumoraApp/Voice/RealtimeVoiceActivityLine.h"

namespace plumora {

std::optional<QString> RealtimeVoiceActivityLine::update(const std::optional<QString>& currentLine)
{
    if (currentLine == m_told)
        return std::nullopt;
    m_told = currentLine;
    return currentLine.value_or(QString::fromLatin1(activityEnded));
}

} // namespace plumora
