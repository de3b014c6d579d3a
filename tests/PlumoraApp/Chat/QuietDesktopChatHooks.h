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

// Holds the quiet steps so that they are built before the model that takes them.
struct QuietDesktopChatHooksHolder
{
    QuietDesktopChatHooks quietHooks;
};

// The desktop chat model with quiet steps, for fixtures that hold it as a member.
class QuietDesktopChatModel : private QuietDesktopChatHooksHolder, public DesktopChatModel
{
public:
    // The model's parts but its steps.
    struct Parts
    {
        Clock& clock;
        UserDefaults& defaults;
        DesktopChatCompanionSource& companion;
        CompanionIdentityStore* identity = nullptr;
        const UserStateModel* users = nullptr;
    };

    explicit QuietDesktopChatModel(Parts parts)
        : DesktopChatModel({.clock = parts.clock,
                            .defaults = parts.defaults,
                            .companion = parts.companion,
                            .hooks = quietHooks,
                            .identity = parts.identity,
                            .users = parts.users})
    {
    }
};

} // namespace plumora::testing
