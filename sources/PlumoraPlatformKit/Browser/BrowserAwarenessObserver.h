#pragma once

#include "PlumoraPlatformKit/Browser/BrowserCaptureRecords.h"

#include <QObject>

#include <cstdint>
#include <optional>

namespace plumora {

// Tells the program as soon as the user switches tabs or windows in the frontmost browser,
// between polls: the browser's focused window changing, or that window's title changing. It
// reads no titles itself; `changed` asks for a fresh capture. Main thread.
class BrowserAwarenessObserver : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~BrowserAwarenessObserver() override = default;

    // Starts, keeps or stops observing: only a supported browser is observed; the same
    // process keeps its registration (the watched window follows its focus silently).
    void observeFrontmostBrowser(const std::optional<BrowserApplication>& application);
    void stopObserving();
    bool isObserving() const { return m_processIdentifier.has_value(); }
    std::optional<std::int32_t> observedProcess() const { return m_processIdentifier; }
    // The window whose title is watched.
    std::optional<std::uint32_t> observedWindow() const { return m_window; }

signals:
    void changed();

protected:
    // The focused window of the observed process, when it has one.
    virtual std::optional<std::uint32_t> focusedWindow(std::int32_t processIdentifier) const = 0;
    virtual void watchProcess(std::int32_t processIdentifier) = 0;
    virtual void unwatchProcess() = 0;
    virtual void watchTitle(std::uint32_t window) = 0;
    virtual void unwatchTitle(std::uint32_t window) = 0;

    // The platform's notifications, delivered on the main thread.
    void focusedWindowChanged();
    void titleChanged();

private:
    void refreshFocusedWindow(bool triggerChange);
    void removeWindowNotifications();

    std::optional<std::int32_t> m_processIdentifier;
    std::optional<std::uint32_t> m_window;
};

} // namespace plumora
