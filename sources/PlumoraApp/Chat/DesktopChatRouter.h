#pragma once

#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"
#include "PlumoraApp/Chat/DesktopChatShownTarget.h"
#include "PlumoraApp/Chat/DesktopChatTarget.h"

namespace plumora {

// The desktop chat's current target and where the composer's text goes: what each target is
// called, which bubbles and which draft the composer shows for it, whether send is enabled, and
// the submit to the companion, a friend or a community channel; the nook shows what it says
// of the current target. Main thread only.
class DesktopChatRouter : public DesktopChatShownTarget
{
    Q_OBJECT

public:
    DesktopChatRouter(DesktopChatRoutingPorts ports, QObject* parent = nullptr);

    // Where the desktop chat goes; the companion at first. Set by the parts that open a chat.
    const DesktopChatTarget& desktopChatTarget() const { return m_target; }
    void setDesktopChatTarget(const DesktopChatTarget& target);

    // What the composer offers: the companion first, then the roster's friends (pending requests
    // left out), then the visible channels; the first target of each id only.
    QList<DesktopChatTarget> availableDesktopChatTargets() const;
    // The user's pick: a channel whose feature is not enabled is refused with "<title> is not
    // available yet"; any other target becomes current with "Chatting with <title>".
    void switchDesktopChatTarget(const DesktopChatTarget& target);

    QString desktopChatTitle(const DesktopChatTarget& target) const;

    // What the nook shows (DesktopChatShownTarget).
    QList<DesktopChatBubble> desktopChatVisibleBubbles() const override;
    QString desktopChatCurrentTitle() const override;
    QList<std::pair<QString, QString>> desktopChatTargetChoices() const override;
    void chooseDesktopChatTarget(const QString& targetID) override;
    // A friend's transcript changed: the nook reads it again while that friend's chat is current.
    void friendMessageHistoryChanged(const QString& friendID);

    QString desktopChatCurrentDraft() const;
    bool desktopChatCanSendForCurrentTarget() const;

    // Sends the current target's draft (and the names of the attachments, to friends and
    // channels) to the current target.
    QCoro::Task<> submitDesktopChatForCurrentTarget();

    // The text a friend or channel receives: the trimmed draft, then one "📎 name" line per
    // attachment while attachments are enabled.
    static QString composedDesktopChatMessage(const QString& draft,
                                              const QList<DesktopChatAttachment>& attachments,
                                              bool attachmentsEnabled);

Q_SIGNALS:
    void desktopChatTargetChanged(const plumora::DesktopChatTarget& target);

private:
    void submitDesktopFriendChatMessage(const QString& friendID);
    QCoro::Task<> submitDesktopCommunityChatMessage(PlumoraCommunityChatChannel channel);
    QString composedDesktopChatMessage(const QString& draft) const;
    std::optional<PlumoraMenuFriend> rosterRow(const QString& friendID) const;

    DesktopChatRoutingPorts m_ports;
    DesktopChatTarget m_target;
};

} // namespace plumora
