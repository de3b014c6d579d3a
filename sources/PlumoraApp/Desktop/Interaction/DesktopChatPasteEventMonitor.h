#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

namespace plumora {

// The paste shortcut while the desktop chat composer is open, wherever the keyboard is in the
// program: an application event filter that hands Ctrl+V (or Super+V) to the composer, which
// turns the clipboard's images into attachments. When the composer takes them the key goes no
// further; otherwise the focused field pastes as usual. Main thread.
class DesktopChatPasteEventMonitor final : public QObject
{
    Q_OBJECT

public:
    // True when the clipboard's images became attachments (the key is then consumed).
    using PasteHandler = std::function<bool()>;

    explicit DesktopChatPasteEventMonitor(QObject* parent = nullptr);
    ~DesktopChatPasteEventMonitor() override;

    // Installs the filter on the application once; a second call adds nothing.
    void install();
    void remove();
    bool isInstalled() const { return m_installed; }

    // Off: every key passes untouched; the filter stays installed.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setOnPasteAttachments(PasteHandler handler) { m_onPaste = std::move(handler); }

    // V with Ctrl or Super held, whatever else is held.
    static bool isPasteShortcut(const QKeyEvent& event);
    // True when the event was consumed.
    bool handle(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_installed = false;
    bool m_enabled = false;
    PasteHandler m_onPaste;
};

} // namespace plumora
