#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// One dot of the pending reply at a moment.
struct ThinkingDotLook
{
    Q_GADGET
    QML_VALUE_TYPE(thinkingDotLook)
    Q_PROPERTY(double opacity MEMBER opacity)
    Q_PROPERTY(double scale MEMBER scale)

public:
    double opacity = 1;
    double scale = 1;
    bool operator==(const ThinkingDotLook&) const = default;
};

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

    // Dot `index` (0 to 2) at `seconds` since 2001-01-01 UTC. Each dot pulses 0.15 s behind the
    // one before it; with reduced motion they stand still.
    Q_INVOKABLE plumora::ThinkingDotLook dot(int index, double seconds, bool reduceMotion) const;
};

} // namespace plumora
