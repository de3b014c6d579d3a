#pragma once

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatModelPorts.h"

#include <utility>

namespace plumora::testing {

// The desktop chat's neighbours for tests of other parts: nothing listens, nothing is spoken or
// stopped.
class QuietDesktopChatNeighbours final : public DesktopChatNotchSpeaker,
                                         public DesktopChatConversationBeat,
                                         public DesktopChatTurnTools,
                                         public DesktopChatSpeechCapture
{
public:
    bool notchPhraseWithheld() const override { return false; }
    QCoro::Task<> speakNotchPhraseIfAvailable(QString, std::uint64_t, std::optional<QString>, bool) override
    {
        co_return;
    }
    void endChatConversationBeat() override {}
    void clearDesktopChatToolActivity() override {}
    bool desktopIsListening() const override { return false; }
    void disableContinuousSpeechListening() override {}
    QCoro::Task<> stopCaptureIntoChatField() override { co_return; }
};

// Holds the quiet neighbours so that they are built before the model that takes them.
struct QuietDesktopChatNeighboursHolder
{
    QuietDesktopChatNeighbours quietNeighbours;
};

// The desktop chat model with quiet neighbours, for fixtures that hold it as a member.
class QuietDesktopChatModel : private QuietDesktopChatNeighboursHolder, public DesktopChatModel
{
public:
    // The model's parts but its neighbours.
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
                            .notch = quietNeighbours,
                            .beat = quietNeighbours,
                            .tools = quietNeighbours,
                            .capture = quietNeighbours,
                            .identity = parts.identity,
                            .users = parts.users})
    {
    }
};

} // namespace plumora::testing
