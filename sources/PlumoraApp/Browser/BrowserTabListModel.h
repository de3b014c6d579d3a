#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QUuid>

#include <vector>

namespace plumora {

class BrowserWorkspaceModel;

// The workspace's tabs as rows for the tab strip and the web canvas. Rows follow the tabs one by
// one (inserted, removed, changed), never reset while a tab survives, so the canvas keeps every
// surviving tab's page alive.
class BrowserTabListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the browser workspace")

public:
    enum Role {
        // The tab's id as text.
        tabIDRole = Qt::UserRole + 1,
        titleRole,
        // The tab shows a local file.
        showsFileRole,
        // The tab is the active one.
        activeRole,
    };

    explicit BrowserTabListModel(BrowserWorkspaceModel& workspace);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The tab item's two buttons.
    Q_INVOKABLE void activate(int row);
    Q_INVOKABLE void close(int row);

private:
    void follow();

    BrowserWorkspaceModel& m_workspace;
    std::vector<QUuid> m_rows;
};

} // namespace plumora
