#pragma once

#include "PlumoraApp/Chat/DesktopChatRunningTool.h"

#include <QString>

#include <optional>

namespace plumora {

class CompanionConversationService;
class MacAgentToolCatalog;

// The client tool running during a reply: the line shown over the figure while it runs, and the
// note the transcript keeps once it ended, both labelled by the tools the conversation declares.
// Main thread.
class DesktopChatToolActivity : public DesktopChatRunningTool
{
    Q_OBJECT

public:
    // None: every turn fails before a tool could run, and lines name the tool.
    explicit DesktopChatToolActivity(const CompanionConversationService* conversation,
                                     QObject* parent = nullptr);

    // Where the labels come from: the tools the conversation declares (while no tools are
    // joined to it, each label is the tool's name); none without a conversation.
    const MacAgentToolCatalog* toolCatalog() const;

    // The running tool's line; none when no tool runs.
    const std::optional<QString>& activity() const override { return m_activity; }
    void setActivity(const std::optional<QString>& activity);
    void clear() { setActivity(std::nullopt); }

    // `name` started: its progress line shows.
    void toolStarted(const QString& name);
    // `name` ended: the line goes, and the returned note says how it went.
    QString toolFinished(const QString& name, bool succeeded);

private:
    const CompanionConversationService* m_conversation;
    std::optional<QString> m_activity;
};

} // namespace plumora
