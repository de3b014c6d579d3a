#pragma once

#include <QObject>

namespace plumora::testing {

// A feature whose overlay layer is present while it says so, registered where a test needs a
// feature of its own rather than one of the program's.
class StandInOverlayFeature : public QObject
{
    Q_OBJECT

public:
    bool present() const { return m_present; }
    void setPresent(bool present)
    {
        m_present = present;
        Q_EMIT presentChanged();
    }

Q_SIGNALS:
    void presentChanged();

private:
    bool m_present = false;
};

} // namespace plumora::testing
