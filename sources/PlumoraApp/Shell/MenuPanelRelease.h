#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>

namespace plumora {

// When the hidden panel hands back what its last showing left behind. A person who closes the
// panel often opens it again within moments, so the release waits until the panel has stayed
// hidden for `settleDelay`; showing it again first calls the release off. One release per
// hiding.
class MenuPanelRelease : public QObject
{
    Q_OBJECT

public:
    // Long enough for the close's fade and the backdrop's own hand-back to be over, and for a
    // quick reopening not to pay for a collection.
    static constexpr Duration settleDelay = std::chrono::seconds(5);

    explicit MenuPanelRelease(Clock& clock, QObject* parent = nullptr);

    void panelShown();
    void panelHidden();
    bool isPending() const { return m_timer.isActive(); }

Q_SIGNALS:
    // The panel has stayed hidden for `settleDelay`: what its last showing left may go.
    void released();

private:
    ClockTimer m_timer;
};

} // namespace plumora
