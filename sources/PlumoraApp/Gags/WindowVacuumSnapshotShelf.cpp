#include "PlumoraApp/Gags/WindowVacuumSnapshotShelf.h"

namespace plumora {

void WindowVacuumSnapshotShelf::put(std::uint64_t flight, QImage image)
{
    const std::lock_guard lock(m_mutex);
    m_flight = flight;
    m_image = std::move(image);
}

void WindowVacuumSnapshotShelf::clear()
{
    QImage released;
    {
        const std::lock_guard lock(m_mutex);
        m_flight = 0;
        released.swap(m_image);
    }
}

QImage WindowVacuumSnapshotShelf::take(std::uint64_t flight) const
{
    const std::lock_guard lock(m_mutex);
    return flight != 0 && flight == m_flight ? m_image : QImage();
}

bool WindowVacuumSnapshotShelf::holdsPicture() const
{
    const std::lock_guard lock(m_mutex);
    return !m_image.isNull();
}

WindowVacuumSnapshotProvider::WindowVacuumSnapshotProvider(
    std::shared_ptr<const WindowVacuumSnapshotShelf> shelf)
    : QQuickImageProvider(QQuickImageProvider::Image), m_shelf(std::move(shelf))
{
}

QImage WindowVacuumSnapshotProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    bool parsed = false;
    const std::uint64_t flight = id.section(u'/', 0, 0).toULongLong(&parsed);
    QImage image = parsed ? m_shelf->take(flight) : QImage();
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        image = image.scaled(requestedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (size)
        *size = image.size();
    return image;
}

} // namespace plumora
