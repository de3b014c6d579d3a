#pragma once

#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// Where the selector island sits in the overlay and how its card grid is boxed, from the overlay's
// size, its top safe-area inset and the number of cards.
struct CompanionSelectorIslandGeometry
{
    Q_GADGET
    QML_VALUE_TYPE(companionSelectorIslandGeometry)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(double height MEMBER height CONSTANT)
    Q_PROPERTY(QPointF centre MEMBER centre CONSTANT)
    // Only for the height estimate: the grid lays out its columns itself.
    Q_PROPERTY(int estimatedColumns MEMBER estimatedColumns CONSTANT)
    Q_PROPERTY(double gridSideInset MEMBER gridSideInset CONSTANT)
    Q_PROPERTY(double gridMinimumWidth MEMBER gridMinimumWidth CONSTANT)
    Q_PROPERTY(double gridTopInset MEMBER gridTopInset CONSTANT)
    Q_PROPERTY(double gridBottomInset MEMBER gridBottomInset CONSTANT)
    Q_PROPERTY(QPointF closeButtonCentre MEMBER closeButtonCentre CONSTANT)

public:
    static constexpr double cardRowHeight = 196;
    static constexpr double chromeHeight = 132;

    static CompanionSelectorIslandGeometry compute(QSizeF overlay, double topInset, int packCount);

    double width = 0;
    double height = 0;
    QPointF centre;
    int estimatedColumns = 3;
    double gridSideInset = 0;
    double gridMinimumWidth = 0;
    double gridTopInset = 0;
    double gridBottomInset = 0;
    QPointF closeButtonCentre;
};

} // namespace plumora
