#pragma once

#include "NookTestSupport.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatModelPorts.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Chat/DesktopChatNookPorts.h"
#include "PlumoraApp/Chat/QuietDesktopChatHooks.h"
#include "PlumoraAppSupport/UserDefaults.h"

namespace plumora::testing {

class NoSelectedPack : public DesktopChatCompanionSource
{
public:
    const CompanionPack* selectedPack() const override { return nullptr; }
};

// The parts around the nook, scripted.
class ScriptedNookNeighbour : public DesktopChatNookNeighbour
{
public:
    QList<DesktopChatBubble> visibleBubbles() const override { return bubbles; }
    QString title() const override { return targetTitle; }
    bool voiceInputActive() const override { return voiceInput; }
    std::optional<QString> chatToolActivity() const override { return toolActivity; }
    QList<std::pair<QString, QString>> targetChoices() const override { return choices; }
    void chooseTarget(const QString& targetID) override { chosen.append(targetID); }

    void update(const std::function<void(ScriptedNookNeighbour&)>& change)
    {
        change(*this);
        Q_EMIT changed();
    }

    QList<DesktopChatBubble> bubbles;
    QString targetTitle = QStringLiteral("Mochi");
    bool voiceInput = false;
    std::optional<QString> toolActivity;
    QList<std::pair<QString, QString>> choices{{QStringLiteral("companion"), QStringLiteral("Mochi")}};
    QStringList chosen;
};

// A desktop chat with its nook over in-memory defaults.
struct NookChatParts
{
    explicit NookChatParts(Clock& clock,
                           std::unique_ptr<UserDefaults> storedDefaults = UserDefaults::inMemory(),
                           DesktopChatNookNeighbour* neighbour = nullptr)
        : defaults(std::move(storedDefaults)),
          chat({.clock = clock, .defaults = *defaults, .companion = companion, .identity = nullptr}),
          nook({.chat = chat, .clock = clock, .measurer = monospacedBubbleMeasurer(), .neighbour = neighbour})
    {
    }

    std::unique_ptr<UserDefaults> defaults;
    NoSelectedPack companion;
    QuietDesktopChatModel chat;
    DesktopChatNookModel nook;
};

} // namespace plumora::testing
