#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

namespace plumora {

// Whether a dialog of another program has the keyboard focus (a wallet's password prompt, a file
// chooser), as the window manager names the active window on X11: a window of
// the dialog type, or one in the modal state, that is none of this program's. Followed on Qt's
// own X connection; never true elsewhere.
class OtherProgramsDialogFocus final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit OtherProgramsDialogFocus(QObject* parent = nullptr);
    ~OtherProgramsDialogFocus() override;

    bool isActive() const { return m_active; }
    // Reads the active window again now; it is otherwise read once the news that the window
    // manager named a new one is handled, which a busy program does late.
    void refresh();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

Q_SIGNALS:
    void activeChanged(bool active);

private:
    std::uint32_t m_activeWindowAtom = 0;
    bool m_active = false;
};

} // namespace plumora
