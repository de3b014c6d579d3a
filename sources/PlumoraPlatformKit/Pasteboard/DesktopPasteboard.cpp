#include "PlumoraPlatformKit/Pasteboard/DesktopPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace plumora {

bool DesktopPasteboard::setText(const QString& text)
{
    QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        return false;
    clipboard->clear();
    clipboard->setText(text);
    // Platforms without owned selections answer false here; the text arriving counts there.
    return clipboard->ownsClipboard() || clipboard->text() == text;
}

QString DesktopPasteboard::text() const
{
    QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    return clipboard ? clipboard->text() : QString();
}

} // namespace plumora
