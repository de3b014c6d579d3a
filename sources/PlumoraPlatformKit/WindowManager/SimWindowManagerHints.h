#pragma once

#include "PlumoraPlatformKit/WindowManager/WindowManagerHints.h"

#include <QString>
#include <QWindow>

#include <map>
#include <vector>

namespace plumora {

// A window manager whose compositing a test switches, and which records what it was asked.
class SimWindowManagerHints final : public WindowManagerHints
{
    Q_OBJECT

public:
    using WindowManagerHints::WindowManagerHints;

    struct HintedWindow
    {
        QString title;
        bool wasVisible;
    };

    struct Restack
    {
        QString window;
        QString sibling;
        WindowStackOrder order;
        bool operator==(const Restack&) const = default;
    };

    bool isCompositingActive(const QString&) const override { return compositing; }
    void keepOffTaskbarAndPager(QWindow& window) const override
    {
        hinted.push_back({window.title(), window.isVisible()});
    }
    void keepOnAllWorkspaces(QWindow& window) const override
    {
        onAllWorkspaces.push_back({window.title(), window.isVisible()});
    }
    void keepShownBesideOtherPrograms(QWindow& window) const override
    {
        standingAlone.push_back({window.title(), window.isVisible()});
    }
    void setInputRegion(QWindow& window, const std::optional<QRegion>& region) const override
    {
        inputRegions[&window] = region;
        ++inputRegionWrites;
    }
    void placeOverPanels(QWindow& window, bool over) const override { overPanels[&window] = over; }
    void restack(QWindow& window, const QWindow& sibling, WindowStackOrder order) const override
    {
        restacks.push_back({window.title(), sibling.title(), order});
    }

    void holdPlacement(QWindow& window, const QRect& frame) const override { heldFrames[&window] = frame; }
    bool keepsWindowsAbove() const override { return keepsAbove; }
    // The window manager moves `window` to `position`; a held window goes back to its frame, as
    // the Desktop side asks for it again.
    void windowManagerMoves(QWindow& window, QPoint position) const
    {
        window.setPosition(position);
        if (const auto held = heldFrames.find(&window); held != heldFrames.end())
            window.setGeometry(held->second);
    }
    std::optional<std::uint32_t> activeWindow() const override { return active; }
    void activateWindow(std::uint32_t window, const QWindow& current) const override
    {
        activations.push_back({window, current.title()});
        active = window;
    }
    void takeInputFocus(QWindow& window) const override { focusTakenBy.push_back(window.title()); }

    // The input region last set on `window`: nullopt when none was set or the whole window
    // takes input again.
    std::optional<QRegion> inputRegion(const QWindow& window) const
    {
        const auto found = inputRegions.find(&window);
        return found == inputRegions.end() ? std::nullopt : found->second;
    }
    // Whether a click at `point` (window coordinates) reaches `window` rather than the windows
    // below it, as the window system decides it from the input region.
    bool takesClickAt(const QWindow& window, QPoint point) const
    {
        const std::optional<QRegion> region = inputRegion(window);
        return region ? region->contains(point) : QRect(QPoint(), window.size()).contains(point);
    }

    struct Activation
    {
        std::uint32_t window;
        QString from;
        bool operator==(const Activation&) const = default;
    };

    bool compositing = true;
    bool keepsAbove = true;
    mutable std::map<const QWindow*, QRect> heldFrames;
    // The window the Sim's window manager reports as focused; activations set it.
    mutable std::optional<std::uint32_t> active;
    mutable std::vector<Activation> activations;
    // The titles of the windows that took the keyboard focus themselves.
    mutable std::vector<QString> focusTakenBy;
    mutable std::vector<HintedWindow> hinted;
    mutable std::vector<HintedWindow> onAllWorkspaces;
    mutable std::vector<HintedWindow> standingAlone;
    mutable std::map<const QWindow*, std::optional<QRegion>> inputRegions;
    mutable int inputRegionWrites = 0;
    mutable std::vector<Restack> restacks;
    // What each window was last asked about lying over the panels.
    mutable std::map<const QWindow*, bool> overPanels;
};

} // namespace plumora
