#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// Springs given as (response, damping fraction) mapped to Qt's spring animation, and the short
// ease-out that replaces every spring when the desktop asks for reduced motion.
namespace PlumoraMotion {

// The ease-out that stands in for springs under reduced motion.
inline constexpr int reducedMotionMilliseconds = 120;

// Qt's SpringAnimation advances in fixed 16 ms ticks: each tick adds `spring` × distance −
// `damping` × velocity to the velocity, then moves by velocity × 16 ms. Its parameters are the
// continuous spring's stiffness and damping per unit mass, multiplied by that tick.
inline constexpr double springAnimationTick = 0.016;

// In QML a `plumoraSpring`, read by a SpringAnimation's `spring`, `damping` and `mass`.
struct QtSpring
{
    Q_GADGET
    QML_VALUE_TYPE(plumoraSpring)
    Q_PROPERTY(double spring MEMBER spring CONSTANT)
    Q_PROPERTY(double damping MEMBER damping CONSTANT)
    Q_PROPERTY(double mass MEMBER mass CONSTANT)

public:
    // SpringAnimation.spring: (2π / response)² × tick.
    double spring = 0;
    // SpringAnimation.damping: 2 · dampingFraction · (2π / response) × tick.
    double damping = 0;
    double mass = 1;
    bool operator==(const QtSpring&) const = default;
};

// A response shorter than 0.15 s is taken as 0.15 s, the quickest spring the 16 ms tick follows
// without blowing up; a negative damping fraction as 0.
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
    Q_INVOKABLE plumora::PlumoraMotion::QtSpring spring(double response, double dampingFraction) const;
};

} // namespace plumora
