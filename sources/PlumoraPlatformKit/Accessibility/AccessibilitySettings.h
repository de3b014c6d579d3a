#pragma once

#include <QObject>

namespace plumora {

// The desktop-wide display preferences that views honour.
class AccessibilitySettings : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~AccessibilitySettings() override = default;

    virtual bool reduceMotion() const = 0;
    virtual bool reduceTransparency() const = 0;
    // States shown by colour alone get a mark as well.
    virtual bool differentiateWithoutColor() const = 0;

signals:
    void reduceMotionChanged(bool reduceMotion);
    void reduceTransparencyChanged(bool reduceTransparency);
    void differentiateWithoutColorChanged(bool differentiateWithoutColor);
};

} // namespace plumora
