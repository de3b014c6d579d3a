#pragma once

#include <QObject>

class QKeyEvent;

namespace plumora {

class DesktopChatComposerModel;

// The paste shortcut while the desktop chat composer is open, wherever the keyboard is in the
// program: an application event filter that hands Ctrl+V (or Super+V) to the composer, which
// turns the clipboard's images into attachments. When the composer takes them the key goes no
// further; otherwise the focused field pastes as usual. Main thread.
class DesktopChatPasteEventMonitor final : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        // Turns the clipboard's images into attachments; outlives the monitor.
        DesktopChatComposerModel& composer;
    };

    explicit DesktopChatPasteEventMonitor(Parts parts, QObject* parent = nullptr);
    ~DesktopChatPasteEventMonitor() override;

    // Installs the filter on the application once; a second call adds nothing.
    void install();
    void remove();
    bool isInstalled() const { return m_installed; }

    // Off: every key passes untouched; the filter stays installed.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // V with Ctrl or Super held, whatever else is held.
    static bool isPasteShortcut(const QKeyEvent& event);
    // True when the event was consumed.
    bool handle(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Parts m_parts;
    bool m_installed = false;
    bool m_enabled = false;
};

} // namespace plumora
