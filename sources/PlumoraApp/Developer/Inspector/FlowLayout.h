#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// Wraps its children into left-aligned rows at their implicit sizes (FlowRows): the inspector's
// chips. Its implicit height is that of the rows; its width is what it is given.
class FlowLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The gap between neighbours in a row and between rows.
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit FlowLayout(QQuickItem* parent = nullptr);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    void watch(QQuickItem* child);

    double m_spacing = 0;
};

} // namespace plumora
