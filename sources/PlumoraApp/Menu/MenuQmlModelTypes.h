#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// Qt 6.4's QML modules declare no QAbstractItemModel, and none this module depends on declares
// QAbstractListModel: naming both lets the tooling see the menu's list models as objects.
struct MenuForeignAbstractItemModel
{
    Q_GADGET
    QML_FOREIGN(QAbstractItemModel)
    QML_ANONYMOUS
};

struct MenuForeignAbstractListModel
{
    Q_GADGET
    QML_FOREIGN(QAbstractListModel)
    QML_ANONYMOUS
};

} // namespace plumora
