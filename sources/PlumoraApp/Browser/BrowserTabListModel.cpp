#include "PlumoraApp/Browser/BrowserTabListModel.h"

#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"

#include <algorithm>

namespace plumora {

BrowserTabListModel::BrowserTabListModel(BrowserWorkspaceModel& workspace) : m_workspace(workspace)
{
    for (const BrowserTab& tab : workspace.tabs())
        m_rows.push_back(tab.id);
    connect(&workspace, &BrowserWorkspaceModel::tabsChanged, this, &BrowserTabListModel::follow);
    connect(&workspace, &BrowserWorkspaceModel::activeTabIDChanged, this, &BrowserTabListModel::follow);
}

int BrowserTabListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BrowserTabListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    // Looked up by id: while rows follow a change, their positions differ from the tabs'.
    const QUuid& id = m_rows[std::size_t(index.row())];
    const auto& tabs = m_workspace.tabs();
    const auto found =
        std::find_if(tabs.begin(), tabs.end(), [&](const BrowserTab& tab) { return tab.id == id; });
    if (found == tabs.end())
        return {};
    const BrowserTab& tab = *found;
    switch (role) {
    case tabIDRole:
        return tab.id.toString(QUuid::WithoutBraces);
    case titleRole:
        return tab.title;
    case showsFileRole:
        return tab.currentURL && tab.currentURL->isLocalFile();
    case activeRole:
        return tab.id == m_workspace.activeTabID();
    default:
        return {};
    }
}

QHash<int, QByteArray> BrowserTabListModel::roleNames() const
{
    return {{tabIDRole, "tabID"}, {titleRole, "title"}, {showsFileRole, "showsFile"}, {activeRole, "active"}};
}

void BrowserTabListModel::activate(int row)
{
    if (row >= 0 && row < int(m_workspace.tabs().size()))
        m_workspace.activateTab(m_workspace.tabs()[std::size_t(row)].id);
}

void BrowserTabListModel::close(int row)
{
    if (row >= 0 && row < int(m_workspace.tabs().size()))
        m_workspace.closeTab(m_workspace.tabs()[std::size_t(row)].id);
}

void BrowserTabListModel::follow()
{
    std::vector<QUuid> next;
    for (const BrowserTab& tab : m_workspace.tabs())
        next.push_back(tab.id);
    const auto contains = [](const std::vector<QUuid>& ids, const QUuid& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // Tabs keep their order: first the closed ones leave, then the new ones come in.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row)
        if (!contains(next, m_rows[std::size_t(row)])) {
            beginRemoveRows({}, row, row);
            m_rows.erase(m_rows.begin() + row);
            endRemoveRows();
        }
    for (std::size_t row = 0; row < next.size(); ++row)
        if (row >= m_rows.size() || m_rows[row] != next[row]) {
            if (contains(m_rows, next[row])) {
                // Tabs never move; a different order is taken as a new list.
                beginResetModel();
                m_rows = next;
                endResetModel();
                return;
            }
            beginInsertRows({}, int(row), int(row));
            m_rows.insert(m_rows.begin() + std::ptrdiff_t(row), next[row]);
            endInsertRows();
        }
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

} // namespace plumora
