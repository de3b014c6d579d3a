#include "PlumoraApp/Desktop/Chat/DesktopChatToolActivity.h"

#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Chat/MacAgentTool.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

DesktopChatToolActivity::DesktopChatToolActivity(const CompanionConversationService* conversation,
                                                 QObject* parent)
    : DesktopChatRunningTool(parent), m_conversation(conversation)
{
}

const MacAgentToolCatalog* DesktopChatToolActivity::toolCatalog() const
{
    return m_conversation ? &m_conversation->toolCatalog() : nullptr;
}

void DesktopChatToolActivity::setActivity(const std::optional<QString>& activity)
{
    if (published::assignValue(m_activity, activity))
        Q_EMIT activityChanged();
}

void DesktopChatToolActivity::toolStarted(const QString& name)
{
    const MacAgentToolCatalog* catalog = toolCatalog();
    setActivity(catalog ? catalog->progressLabel(name) : name);
}

QString DesktopChatToolActivity::toolFinished(const QString& name, bool succeeded)
{
    clear();
    const MacAgentToolCatalog* catalog = toolCatalog();
    return !catalog ? name : succeeded ? catalog->completedLabel(name) : catalog->failedLabel(name);
}

} // namespace plumora
