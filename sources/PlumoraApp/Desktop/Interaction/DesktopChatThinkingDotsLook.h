#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The three pulsing dots of a pending reply: each dot's opacity and scale at a moment.
class DesktopChatThinkingDotsLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double periodSeconds = 1.2;
    static constexpr double stepSeconds = 0.15;
    static constexpr double stillOpacity = 0.6;

    explicit DesktopChatThinkingDotsLook(QObject* parent = nullptr) : QObject(parent) {}

    // Dot `index` (0 to 2) at `seconds` since 2001-01-01 UTC: {"opacity", "scale"}. Each dot
    // pulses 0.15 s behind the one before it; with reduced motion they stand still.
    Q_INVOKABLE QVariantMap dot(int index, double seconds, bool reduceMotion) const;
};

} // namespace plumora
