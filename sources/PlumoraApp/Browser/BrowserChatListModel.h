#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>

namespace plumora {

class BrowserWorkspaceModel;

// The workspace chat's entries as rows for the sidebar's transcript.
class BrowserChatListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the browser workspace")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        roleRole = Qt::UserRole + 1,
        textRole,
        isUserRole,
    };

    explicit BrowserChatListModel(BrowserWorkspaceModel& workspace);

    int count() const { return m_count; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    void follow();

    BrowserWorkspaceModel& m_workspace;
    int m_count = 0;
};

} // namespace plumora
