#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

namespace plumora {

// The picture of the window in flight, for the image provider (which the views may call from
// the image loader's thread). It holds one picture at most, and only while that flight shows:
// another program's window is kept in memory for the flight alone, never on disk, and like the
// window's title it never reaches a log, a report or the network.
class WindowVacuumSnapshotShelf
{
public:
    void put(std::uint64_t flight, QImage image);
    void clear();
    // The picture of `flight`, or a null image once that flight is over.
    QImage take(std::uint64_t flight) const;
    bool holdsPicture() const;

private:
    mutable std::mutex m_mutex;
    std::uint64_t m_flight = 0;
    QImage m_image;
};

// "image://plumora-window-vacuum/<flight>": the flight's picture, from memory.
class WindowVacuumSnapshotProvider final : public QQuickImageProvider
{
public:
    static constexpr auto providerName = "plumora-window-vacuum";

    explicit WindowVacuumSnapshotProvider(std::shared_ptr<const WindowVacuumSnapshotShelf> shelf);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    std::shared_ptr<const WindowVacuumSnapshotShelf> m_shelf;
};

} // namespace plumora
