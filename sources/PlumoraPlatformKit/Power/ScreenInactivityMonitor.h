#pragma once

#include <QObject>

namespace plumora {

// Whether the user's screen is out of use: a screensaver runs or the session is locked. The two
// are one state, so a lock while the screensaver runs, or the screensaver ending behind a lock
// screen, changes nothing; `inactiveChanged` fires only on real transitions.
class ScreenInactivityMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ScreenInactivityMonitor() override = default;

    virtual bool isInactive() const = 0;

signals:
    void inactiveChanged(bool inactive);
};

} // namespace plumora
