#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// An item whose whole subtree stays out of the accessibility tree: a screen reader meets one
// empty, invisible node in its place. `Accessible.ignored` hides only the item it is set on and
// hands its children to the parent, so a copy drawn only to be measured would be read out as
// well as the page a person sees.
class HiddenFromAssistiveTechnology : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit HiddenFromAssistiveTechnology(QQuickItem* parent = nullptr);

protected:
    void componentComplete() override;
};

} // namespace plumora
