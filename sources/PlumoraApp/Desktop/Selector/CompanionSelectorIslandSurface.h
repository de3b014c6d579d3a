#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The island's dark surface in its outline: the near-black fill, the top-to-bottom sheen, the faint
// rim and the soft centre glow. Painted, so it looks the same under the software scene graph.
class CompanionSelectorIslandSurface : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CompanionSelectorIslandSurface(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};

} // namespace plumora
