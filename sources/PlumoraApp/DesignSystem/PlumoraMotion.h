#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// Springs given as (response, damping fraction) mapped to Qt's spring animation, and the short
// ease-out that replaces every spring when the desktop asks for reduced motion.
namespace PlumoraMotion {

// The ease-out that stands in for springs under reduced motion.
inline constexpr int reducedMotionMilliseconds = 120;

struct QtSpring
{
    // SpringAnimation.spring: stiffness per unit mass, (2π / response)².
    double spring;
    // SpringAnimation.damping: 2 · dampingFraction · (2π / response).
    double damping;
    double mass;
    bool operator==(const QtSpring&) const = default;
};

// A response of 0 or less is taken as the shortest useful period, 0.01 s; a negative damping
// fraction as 0.
QtSpring spring(double response, double dampingFraction);

} // namespace PlumoraMotion

// `PlumoraMotion.spring(0.35, 0.8)` gives `spring`, `damping` and `mass` for a SpringAnimation.
class MotionParameters : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraMotion)
    QML_SINGLETON
    // Duration of the ease-out used instead of springs under reduced motion.
    Q_PROPERTY(int reducedMotionDuration READ reducedMotionDuration CONSTANT)

public:
    using QObject::QObject;

    int reducedMotionDuration() const { return PlumoraMotion::reducedMotionMilliseconds; }
    Q_INVOKABLE QVariantMap spring(double response, double dampingFraction) const;
};

} // namespace plumora
