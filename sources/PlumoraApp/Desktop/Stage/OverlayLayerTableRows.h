#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

namespace plumora {

struct OverlayLayerRegistration;

// A layer table as its QML reads it: the built-in rows and the registered ones, one list.
namespace OverlayLayerTableRows {

// One row and its number in the layer list ("4b", "11").
struct Numbered
{
    QString listNumber;
    QVariantMap row;
};

// A registered layer's row: its slot name, z-index, hit testing, owner, file and model.
QVariantMap registered(const OverlayLayerRegistration& layer);
// The rows in list order; rows with one number keep the order they came in.
QVariantList inListOrder(const std::vector<Numbered>& rows);

} // namespace OverlayLayerTableRows

} // namespace plumora
