#include "PlumoraApp/Desktop/Chat/DesktopChatThinkingDelay.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionReplyBeats.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

DesktopChatThinkingDelay::DesktopChatThinkingDelay(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

DesktopChatThinkingDelay::~DesktopChatThinkingDelay()
{
    m_delay.cancel();
}

void DesktopChatThinkingDelay::schedule()
{
    setStartedAt(std::nullopt);
    m_delay.cancel();
    m_delay = startTask(m_parts.clock, this, QStringLiteral("chat thinking delay"),
                        [this](TaskContext context) { return run(context); });
}

void DesktopChatThinkingDelay::stop()
{
    m_delay.cancel();
    m_delay = {};
    setStartedAt(std::nullopt);
}

void DesktopChatThinkingDelay::clearMark()
{
    setStartedAt(std::nullopt);
}

QCoro::Task<> DesktopChatThinkingDelay::run(TaskContext context)
{
    co_await context.sleep(seconds(delaySeconds));
    if (!m_parts.chat.desktopConversationPending())
        co_return;
    // Marks the thinking phase even when the figure is left as it is.
    setStartedAt(m_parts.clock.now());
    m_parts.beats.playDeferredThinkingAnimation();
}

void DesktopChatThinkingDelay::setStartedAt(const std::optional<QDateTime>& at)
{
    if (published::assignValue(m_startedAt, at))
        Q_EMIT startedAtChanged();
}

} // namespace plumora
