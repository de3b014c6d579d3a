#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// Outlines as SVG path data for the nook's QML shapes.
class NookShapes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The notch outline of a width × height box (NookMaskOutline).
    Q_INVOKABLE static QString notchMask(double width, double height, double insetAmount, double topRadius,
                                         double bottomRadius);
    // A rectangle with rounded corners.
    Q_INVOKABLE static QString roundedRect(double x, double y, double width, double height, double radius);
};

} // namespace plumora
