#pragma once

#include "PlumoraApp/Shell/MenuPanelParts.h"
#include "PlumoraApp/Shell/MenuPanelRelease.h"

#include <QQuickView>

#include <optional>

namespace plumora {

class MenuPanelAttention;

// The frameless panel that drops down from the tray icon and hosts the menu. Its view tree is
// built on first use rather than with the window: most launches never open the panel before
// the companion is on screen, and building it costs as much as loading a figure.
class MenuPanelWindow : public QQuickView
{
    Q_OBJECT

public:
    // The panel's size until the menu reports its own.
    static constexpr QSize fallbackSize{448, 600};

    struct Parts
    {
        // Shared with the overlay.
        QQmlEngine& engine;
        // What the root builds its surface over, handed on when it loads.
        MenuPanelParts view;
        // Times the release of what a showing left behind once the panel has stayed hidden
        // (MenuPanelRelease).
        Clock& clock;
        // Told the window's focus, the pointer's entering and leaving and each showing.
        MenuPanelAttention& attention;
    };

    explicit MenuPanelWindow(const Parts& parts);

    // Loads MenuPanelRoot.qml the first time and hands it the parts; later calls do nothing.
    // Whether it loaded.
    bool loadRoot();
    // Called before each showing: loads the root if it is not yet, and times the opening (the
    // shell's debug line names the time to the first frame).
    void prepareToShow();
    // Whether MenuPanelRoot.qml loaded.
    bool isRootLoaded() const { return m_rootLoaded; }
    // Whether a release waits for the hidden panel to settle.
    bool isReleasePending() const { return m_release.isPending(); }

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    // A panel that stayed closed lets its surface go: its items, the scene graph's nodes and
    // pictures they drew, the window's own picture of them, the script engine's garbage,
    // components nothing uses any more (the surface's compiled files among them), and the
    // allocator's free pages (the engine is shared with the overlay, which keeps what it
    // uses). What the pages show lives in the model's parts, so the next showing builds them as
    // they were; only what a page keeps in itself (a scroll position) starts again.
    void releaseWhatTheShowingLeft();
    // The nodes of items that went are deleted by the scene graph's next synchronisation, which a
    // hidden window does not run on its own.
    void dropTheNodesOfItemsThatWent();
    void setSurfaceKept(bool kept);

    const MenuPanelParts m_parts;
    Clock& m_clock;
    MenuPanelAttention& m_attention;
    MenuPanelRelease m_release;
    // When a hidden panel was asked to show, until its first frame is drawn.
    std::optional<Duration> m_askedToShowAt;
    bool m_rootLoadTried = false;
    bool m_rootLoaded = false;
    bool m_exposed = false;
};

} // namespace plumora
