#include "PlumoraApp/Chat/Turn/DesktopChatTurnController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"

namespace plumora {

void DesktopChatTurnController::scheduleDeferredDesktopChatThinkingAnimation()
{
    setThinkingAnimationStartedAt(std::nullopt);
    m_thinkingDelayTask.cancel();
    m_thinkingDelayTask = startTask(m_parts.clock, this, QStringLiteral("chat thinking delay"),
                                    [this](TaskContext context) { return runDeferredThinking(context); });
}

void DesktopChatTurnController::cancelDeferredThinking()
{
    m_thinkingDelayTask.cancel();
    m_thinkingDelayTask = {};
}

// A reply that has not begun to arrive after a moment gets the thinking pose; one that arrives
// quickly never shows it.
QCoro::Task<> DesktopChatTurnController::runDeferredThinking(TaskContext context)
{
    co_await context.sleep(seconds(thinkingDelaySeconds));
    if (!m_parts.chat.desktopConversationPending())
        co_return;
    // Marks the thinking phase even when the figure is left as it is.
    setThinkingAnimationStartedAt(m_parts.clock.now());
    if (m_ports.host)
        m_ports.host->playDeferredThinkingAnimation();
}

} // namespace plumora
