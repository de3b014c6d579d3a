#include "PlumoraApp/Desktop/Chat/EarlySpeechCoordinator.h"

namespace plumora {

std::optional<EarlySpeechCoordinator::RemainderPayload> EarlySpeechCoordinator::firstClipFinished()
{
    m_firstClipDone = true;
    if (pendingFinish) {
        std::function<void()> finish = std::exchange(pendingFinish, {});
        finish();
    }
    if (m_remainderSubmitted && !m_spoken && m_remainder) {
        m_spoken = true;
        return m_remainder;
    }
    return std::nullopt;
}

bool EarlySpeechCoordinator::submitRemainder(std::optional<RemainderPayload> remainder)
{
    m_remainderSubmitted = true;
    const bool hasPayload = remainder.has_value();
    m_remainder = std::move(remainder);
    if (!m_firstClipDone)
        return false;
    if (!hasPayload)
        return true;
    if (m_spoken)
        return false;
    m_spoken = true;
    return true;
}

} // namespace plumora
