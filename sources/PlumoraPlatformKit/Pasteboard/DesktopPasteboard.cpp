#include "PlumoraPlatformKit/Pasteboard/DesktopPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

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

QImage DesktopPasteboard::image() const
{
    const QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    return clipboard ? clipboard->image() : QImage();
}

QList<QUrl> DesktopPasteboard::files() const
{
    const QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasUrls() ? data->urls() : QList<QUrl>();
}

bool DesktopPasteboard::setFile(const QString& path)
{
    QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        return false;
    const QUrl file = QUrl::fromLocalFile(path);
    auto* data = new QMimeData;
    data->setUrls({file});
    // File managers paste a copied file from this list.
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + file.toEncoded());
    QImageReader reader(path);
    if (reader.canRead()) {
        const QImage picture = reader.read();
        if (!picture.isNull())
            data->setImageData(picture);
    }
    clipboard->setMimeData(data);
    return clipboard->ownsClipboard() || clipboard->mimeData() != nullptr;
}

} // namespace plumora
