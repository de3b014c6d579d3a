#include "PlumoraApp/Browser/BrowserChatListModel.h"

#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"

namespace plumora {

BrowserChatListModel::BrowserChatListModel(BrowserWorkspaceModel& workspace)
    : m_workspace(workspace), m_count(int(workspace.messages().size()))
{
    connect(&workspace, &BrowserWorkspaceModel::messagesChanged, this, &BrowserChatListModel::follow);
}

int BrowserChatListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant BrowserChatListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_workspace.messages().size()))
        return {};
    const BrowserChatMessage& message = m_workspace.messages()[std::size_t(index.row())];
    switch (role) {
    case roleRole:
        return message.role;
    case textRole:
        return message.text;
    case isUserRole:
        return message.isUser;
    default:
        return {};
    }
}

QHash<int, QByteArray> BrowserChatListModel::roleNames() const
{
    return {{roleRole, "role"}, {textRole, "text"}, {isUserRole, "isUser"}};
}

void BrowserChatListModel::follow()
{
    // Entries are only appended or all cleared.
    const int next = int(m_workspace.messages().size());
    if (next > m_count) {
        beginInsertRows({}, m_count, next - 1);
        m_count = next;
        endInsertRows();
    } else if (next != m_count) {
        beginResetModel();
        m_count = next;
        endResetModel();
    }
    Q_EMIT countChanged();
}

} // namespace plumora
