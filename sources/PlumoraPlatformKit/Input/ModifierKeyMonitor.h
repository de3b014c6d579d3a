#pragma once

#include "PlumoraPlatformKit/Input/ModifierKeys.h"

#include <QObject>

namespace plumora {

// What went down besides a modifier key; the key's identity is never reported.
enum class NonModifierInput { key, pointerButton };

// The modifier keys held down anywhere on the desktop, whichever window has the focus.
class ModifierKeyMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ModifierKeyMonitor() override = default;

    virtual ModifierKeys currentModifiers() const = 0;

signals:
    void modifiersChanged(plumora::ModifierKeys modifiers);
    // A key that is not a modifier, or a pointer button, was pressed anywhere on the desktop.
    // `timestamp` is the desktop's time of the press in milliseconds, 0 when none is known. Qt's
    // input event of the same press in one of this program's windows carries that time, or a
    // later one when a window manager held the click first.
    void nonModifierInputPressed(plumora::NonModifierInput input, quint64 timestamp);
};

} // namespace plumora
