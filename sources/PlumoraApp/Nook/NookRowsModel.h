#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// A list of rows for a Repeater, each row its values in the order of the role names given at
// construction. A new list with the same ids only refreshes the delegates.
class NookRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the nook's tab models")

public:
    explicit NookRowsModel(QByteArrayList roles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The first value of each row is its id.
    void setRows(QList<QVariantList> rows);
    const QList<QVariantList>& rows() const { return m_rows; }
    // The value of `role` in the row with that id; invalid when there is none.
    QVariant value(const QVariant& id, const QByteArray& role) const;

private:
    QByteArrayList m_roles;
    QList<QVariantList> m_rows;
};

} // namespace plumora
