#include "PlumoraPlatformKit/Capture/SimWindowSnapshotter.h"

#include <qcoro/qcorosignal.h>

#include <QPointer>

namespace plumora {

QCoro::Task<QImage> SimWindowSnapshotter::snapshot(std::uint32_t windowID, QSizeF logicalSize)
{
    ++m_snapshotRequests;
    if (m_hold) {
        QPointer<SimWindowSnapshotter> self(this);
        co_await qCoro(this, &SimWindowSnapshotter::snapshotsReleased);
        if (!self)
            co_return QImage();
    }
    const auto found = m_colors.find(windowID);
    const QSize size = logicalSize.toSize();
    if (found == m_colors.end() || size.isEmpty())
        co_return QImage();
    QImage image(size, QImage::Format_RGB32);
    image.fill(found->second);
    co_return image;
}

bool SimWindowSnapshotter::minimize(std::uint32_t windowID)
{
    m_minimized.push_back(windowID);
    return m_minimizeSent;
}

} // namespace plumora
