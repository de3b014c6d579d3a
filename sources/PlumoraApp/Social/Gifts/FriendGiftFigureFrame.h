#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// One figure of a gift delivery on one frame, in the overlay's stage coordinates: its box, its
// clip and facing, and its ground shadow's box. In QML a `friendGiftFigureFrame`; a frame made
// without a delivery draws nothing.
struct FriendGiftFigureFrame
{
    Q_GADGET
    QML_VALUE_TYPE(friendGiftFigureFrame)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double y MEMBER y CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(double height MEMBER height CONSTANT)
    Q_PROPERTY(bool drawn MEMBER drawn CONSTANT)
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT)
    // Empty while the figure holds no clip.
    Q_PROPERTY(QString animationName MEMBER animationName CONSTANT)
    Q_PROPERTY(bool animationLoops MEMBER animationLoops CONSTANT)
    Q_PROPERTY(double timelineTime MEMBER timelineTime CONSTANT)
    // "left" or "right".
    Q_PROPERTY(QString facing MEMBER facing CONSTANT)
    Q_PROPERTY(double shadowX MEMBER shadowX CONSTANT)
    Q_PROPERTY(double shadowY MEMBER shadowY CONSTANT)
    Q_PROPERTY(double shadowWidth MEMBER shadowWidth CONSTANT)
    Q_PROPERTY(double shadowHeight MEMBER shadowHeight CONSTANT)

public:
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool drawn = false;
    double opacity = 1;
    QString animationName;
    bool animationLoops = true;
    double timelineTime = 0;
    QString facing = QStringLiteral("left");
    double shadowX = 0;
    double shadowY = 0;
    double shadowWidth = 0;
    double shadowHeight = 0;
};

} // namespace plumora
