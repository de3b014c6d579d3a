#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The send motion as drawn on one frame, in stage coordinates. In QML a
// `friendEmojiSendMotionDrawing`; one made without a motion draws nothing.
struct FriendEmojiSendMotionDrawing
{
    Q_GADGET
    QML_VALUE_TYPE(friendEmojiSendMotionDrawing)
    Q_PROPERTY(bool drawn MEMBER drawn CONSTANT)
    // "name" (the clip `animationName`), "playback" (the pickup's own playback) or "" (none).
    Q_PROPERTY(QString clip MEMBER clip CONSTANT)
    Q_PROPERTY(QString animationName MEMBER animationName CONSTANT)
    Q_PROPERTY(QString facing MEMBER facing CONSTANT)
    Q_PROPERTY(double figureX MEMBER figureX CONSTANT)
    Q_PROPERTY(double figureY MEMBER figureY CONSTANT)
    Q_PROPERTY(double figureWidth MEMBER figureWidth CONSTANT)
    Q_PROPERTY(double figureHeight MEMBER figureHeight CONSTANT)
    Q_PROPERTY(double timelineTime MEMBER timelineTime CONSTANT)
    Q_PROPERTY(double shadowX MEMBER shadowX CONSTANT)
    Q_PROPERTY(double shadowY MEMBER shadowY CONSTANT)
    Q_PROPERTY(double shadowWidth MEMBER shadowWidth CONSTANT)
    Q_PROPERTY(double shadowHeight MEMBER shadowHeight CONSTANT)
    Q_PROPERTY(bool badgeShown MEMBER badgeShown CONSTANT)
    Q_PROPERTY(double badgeX MEMBER badgeX CONSTANT)
    Q_PROPERTY(double badgeY MEMBER badgeY CONSTANT)

public:
    bool drawn = false;
    QString clip;
    QString animationName;
    QString facing = QStringLiteral("left");
    double figureX = 0;
    double figureY = 0;
    double figureWidth = 0;
    double figureHeight = 0;
    double timelineTime = 0;
    double shadowX = 0;
    double shadowY = 0;
    double shadowWidth = 0;
    double shadowHeight = 0;
    bool badgeShown = false;
    double badgeX = 0;
    double badgeY = 0;
};

} // namespace plumora
