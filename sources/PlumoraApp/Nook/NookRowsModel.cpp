#include "PlumoraApp/Nook/NookRowsModel.h"

#include <algorithm>

namespace plumora {

NookRowsModel::NookRowsModel(QByteArrayList roles, QObject* parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
}

int NookRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant NookRowsModel::data(const QModelIndex& index, int role) const
{
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= m_rows.size() || column < 0 ||
        column >= m_rows[index.row()].size())
        return {};
    return m_rows[index.row()][column];
}

QHash<int, QByteArray> NookRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int column = 0; column < m_roles.size(); ++column)
        names.insert(Qt::UserRole + 1 + column, m_roles[column]);
    return names;
}

void NookRowsModel::setRows(QList<QVariantList> rows)
{
    if (rows == m_rows)
        return;
    const bool sameIDs = rows.size() == m_rows.size() &&
                         std::equal(rows.begin(), rows.end(), m_rows.begin(),
                                    [](const auto& a, const auto& b) { return a.value(0) == b.value(0); });
    if (sameIDs && !rows.isEmpty()) {
        m_rows = std::move(rows);
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QVariant NookRowsModel::value(const QVariant& id, const QByteArray& role) const
{
    const qsizetype column = m_roles.indexOf(role);
    for (const QVariantList& row : m_rows)
        if (row.value(0) == id)
            return row.value(column);
    return {};
}

} // namespace plumora
