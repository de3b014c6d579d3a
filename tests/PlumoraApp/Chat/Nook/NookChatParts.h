#pragma once

#include "NookTestSupport.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatModelPorts.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Chat/DesktopChatRunningTool.h"
#include "PlumoraApp/Chat/DesktopChatShownTarget.h"
#include "PlumoraApp/Chat/QuietDesktopChatNeighbours.h"
#include "PlumoraAppSupport/UserDefaults.h"

namespace plumora::testing {

class NoSelectedPack : public DesktopChatCompanionSource
{
public:
    const CompanionPack* selectedPack() const override { return nullptr; }
};

// The router's answers to the nook, scripted.
class ScriptedShownTarget : public DesktopChatShownTarget
{
public:
    QList<DesktopChatBubble> desktopChatVisibleBubbles() const override { return bubbles; }
    QString desktopChatCurrentTitle() const override { return targetTitle; }
    QList<std::pair<QString, QString>> desktopChatTargetChoices() const override { return choices; }
    void chooseDesktopChatTarget(const QString& targetID) override { chosen.append(targetID); }

    void update(const std::function<void(ScriptedShownTarget&)>& change)
    {
        change(*this);
        Q_EMIT shownTargetChanged();
    }

    QList<DesktopChatBubble> bubbles;
    QString targetTitle = QStringLiteral("Mochi");
    QList<std::pair<QString, QString>> choices{{QStringLiteral("companion"), QStringLiteral("Mochi")}};
    QStringList chosen;
};

// The companion's chat as the router shows it: the chat model's bubbles under the companion's
// name, nothing for another target.
class CompanionChatShownTarget : public DesktopChatShownTarget
{
public:
    explicit CompanionChatShownTarget(const DesktopChatModel& chat) : m_chat(chat) {}

    QList<DesktopChatBubble> desktopChatVisibleBubbles() const override
    {
        if (m_chat.desktopChatTarget().kind() != DesktopChatTarget::Kind::companion)
            return {};
        const std::vector<DesktopChatBubble>& bubbles = m_chat.desktopChatBubbles();
        return QList<DesktopChatBubble>(bubbles.begin(), bubbles.end());
    }
    QString desktopChatCurrentTitle() const override { return m_chat.companionName(); }
    QList<std::pair<QString, QString>> desktopChatTargetChoices() const override { return {}; }
    void chooseDesktopChatTarget(const QString&) override {}

private:
    const DesktopChatModel& m_chat;
};

// The chat turn's running tool, scripted.
class ScriptedRunningTool : public DesktopChatRunningTool
{
public:
    const std::optional<QString>& activity() const override { return line; }
    void set(const std::optional<QString>& next)
    {
        line = next;
        Q_EMIT activityChanged();
    }

    std::optional<QString> line;
};

// A desktop chat with its nook over in-memory defaults; without a scripted target the nook shows
// the companion's chat.
struct NookChatParts
{
    explicit NookChatParts(Clock& clock,
                           std::unique_ptr<UserDefaults> storedDefaults = UserDefaults::inMemory(),
                           DesktopChatShownTarget* shownTarget = nullptr)
        : defaults(std::move(storedDefaults)),
          chat({.clock = clock, .defaults = *defaults, .companion = companion, .identity = nullptr}),
          companionTarget(chat), nook({.chat = chat,
                                       .clock = clock,
                                       .measurer = monospacedBubbleMeasurer(),
                                       .shownTarget = shownTarget ? *shownTarget : companionTarget,
                                       .runningTool = tool})
    {
    }

    std::unique_ptr<UserDefaults> defaults;
    NoSelectedPack companion;
    QuietDesktopChatModel chat;
    CompanionChatShownTarget companionTarget;
    ScriptedRunningTool tool;
    DesktopChatNookModel nook;
};

} // namespace plumora::testing
