#pragma once

#include <QObject>

namespace plumora {

class WindowManagerHints;

// Gives a figure's own window (NativeSpineFigureWindow) the overlay's window manager hints each
// time just before it shows: off the taskbar and pager, on every workspace, shown beside other
// programs, and taking no input (the overlay below keeps every click), its window manager's frame
// included, which Qt's own input transparency leaves taking the pointer. Where the window manager
// cannot keep windows above others, the window is mapped past it instead, so that it stands where
// the figure does. The ground shadow's window (GroundShadowWindow) gets the same hints, and once
// shown is stacked just above the overlay, under the figure's. An application event filter, as
// those windows are made deep in the overlay's views.
class FigureWindowHints : public QObject
{
    Q_OBJECT

public:
    // `windowManager` outlives the filter.
    explicit FigureWindowHints(const WindowManagerHints& windowManager, QObject* parent = nullptr);
    ~FigureWindowHints() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const WindowManagerHints& m_windowManager;
};

} // namespace plumora
