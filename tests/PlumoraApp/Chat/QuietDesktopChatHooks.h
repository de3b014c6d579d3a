#pragma once

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatModelPorts.h"

#include <utility>

namespace plumora::testing {

// Desktop chat steps for tests of other parts: nothing listens, nothing is spoken or stopped.
class QuietDesktopChatHooks final : public DesktopChatHooks
{
public:
    QCoro::Task<> speakNotchPhraseIfAvailable(QString, std::uint64_t, std::optional<QString>, bool) override
    {
        co_return;
    }
    bool shouldRenderActiveNookSurface() const override { return false; }
    void stopConversationOverlayBeat() override {}
    void clearDesktopChatToolActivity() override {}
    bool desktopIsListening() const override { return false; }
    void disableContinuousSpeechListening() override {}
    QCoro::Task<> stopSpeechCapture() override { co_return; }
};

// The desktop chat model with quiet steps, for fixtures that hold it as a member.
class QuietDesktopChatModel : public DesktopChatModel
{
public:
    explicit QuietDesktopChatModel(DesktopChatModel::Parts parts) : DesktopChatModel(parts)
    {
        setHooks(m_quietHooks);
    }

private:
    QuietDesktopChatHooks m_quietHooks;
};

} // namespace plumora::testing
