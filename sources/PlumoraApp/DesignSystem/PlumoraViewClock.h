#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The injected clock as views hold it: looks that follow the time of day (a breathing light)
// read it through their driver, so tests freeze or advance them with the virtual clock.
class PlumoraViewClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    explicit PlumoraViewClock(Clock& clock, QObject* parent = nullptr) : QObject(parent), m_clock(clock) {}

    Clock& clock() const { return m_clock; }
    // Seconds since 2001-01-01 00:00:00 UTC.
    double secondsSinceReference() const;

private:
    Clock& m_clock;
};

} // namespace plumora
