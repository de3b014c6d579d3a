#pragma once

#include "PlumoraApp/DesignSystem/PanelDragPointer.h"

namespace plumora::testing {

// The pointer where the test puts it.
class PanelDragPointerAt final : public PanelDragPointer
{
public:
    explicit PanelDragPointerAt(QPointF at = {}) : at(at) {}
    QPointF screenPosition() const override { return at; }

    QPointF at;
};

} // namespace plumora::testing
