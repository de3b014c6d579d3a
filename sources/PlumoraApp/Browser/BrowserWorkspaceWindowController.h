#pragma once

#include "PlumoraApp/ShellHosts/BrowserWorkspaceEntry.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <memory>
#include <optional>

class QQmlEngine;

namespace plumora {

class AppPaths;
class BrowserWebContext;
class BrowserWebModule;
class BrowserWorkspaceModel;
class Clock;
class UserDefaults;
class WindowManagerHints;

// The workspace window: made at first showing, shown normally or on screen but invisible for an
// agent's run, its frame kept in the user defaults, and what closing it does. Its views come from
// the workspace model; the window holds no state of its own.
class BrowserWorkspaceWindowController : public QObject, public BrowserWorkspaceEntry
{
    Q_OBJECT

public:
    struct Needs
    {
        Clock& clock;
        UserDefaults& defaults;
        const AppPaths& paths;
        WindowManagerHints& windowManager;
        BrowserWorkspaceModel& workspace;
        // WebEngine, loaded when the window is first made.
        BrowserWebModule& web;
        // Developer mode offers the tray's entry.
        bool developerMode = false;
    };

    static constexpr QSize initialSize{1280, 820};
    static constexpr QSize minimumSize{980, 620};

    explicit BrowserWorkspaceWindowController(const Needs& needs, QObject* parent = nullptr);
    ~BrowserWorkspaceWindowController() override;

    // Shows the window normally, without taking the keyboard focus; a window hidden for a run
    // becomes visible with its tabs and pages as they are.
    void show();
    // Puts the window on screen invisibly and click-through for a run: its pages load, lay out
    // and can be captured as in a visible window.
    void showHidden();
    // The window while there is one.
    QQuickWindow* window() const { return m_window; }
    bool isHiddenWhileRunning() const { return m_hiddenWhileRunning; }
    // The person has the window on screen: it exists, shows and is not hidden for a run.
    bool isOnScreen() const;
    // Closes and forgets the window without asking anything (a run that ended out of sight).
    void closeWindow();
    // Why the window, once asked for, cannot show pages (its web views could not be loaded, or
    // the window not made); none while it can, or before it was first asked for.
    const std::optional<QString>& unavailableReason() const { return m_unavailableReason; }

    bool browserWorkspaceEntryOffered() const override { return m_needs.developerMode; }
    void showBrowserWorkspace() override { show(); }

Q_SIGNALS:
    // The window was made, or closed and forgotten.
    void windowChanged();
    // The person closed the window (outside a run; during one it only hides).
    void closedByUser();
    // The sidebar sent a goal, or asked the run to stop.
    void goalSubmitted(const QString& goal);
    void stopRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool makeWindow();
    void makeContext();
    void hideForRun();
    void revealAfterRun();
    void saveFrame();
    bool compositing() const;

    Needs m_needs;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_profile;
    std::unique_ptr<BrowserWebContext> m_context;
    QPointer<QQuickWindow> m_window;
    bool m_hiddenWhileRunning = false;
    // Where a window hidden by moving it off every screen goes back to.
    std::optional<QRect> m_frameBeforeHiding;
    std::optional<QString> m_unavailableReason;
};

} // namespace plumora
