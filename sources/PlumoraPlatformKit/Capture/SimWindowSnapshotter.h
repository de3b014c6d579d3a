#pragma once

#include "PlumoraPlatformKit/Capture/WindowSnapshotter.h"

#include <QColor>

#include <map>
#include <vector>

namespace plumora {

// Window pictures a test describes: each listed window is a solid colour; a snapshot can be
// held until the test releases it. Minimise requests are recorded.
class SimWindowSnapshotter final : public WindowSnapshotter
{
    Q_OBJECT

public:
    using WindowSnapshotter::WindowSnapshotter;

    bool isAvailable() const override { return m_available; }
    QCoro::Task<QImage> snapshot(std::uint32_t windowID, QSizeF logicalSize) override;
    bool minimize(std::uint32_t windowID) override;

    void setAvailable(bool available) { m_available = available; }
    // A window without a colour has no picture.
    void setWindowColor(std::uint32_t windowID, QColor color) { m_colors[windowID] = color; }
    // Snapshots wait until releaseSnapshots().
    void setHoldsSnapshots(bool hold) { m_hold = hold; }
    void releaseSnapshots() { emit snapshotsReleased(); }
    void setMinimizeSent(bool sent) { m_minimizeSent = sent; }

    int snapshotRequests() const { return m_snapshotRequests; }
    const std::vector<std::uint32_t>& minimized() const { return m_minimized; }

signals:
    void snapshotsReleased();

private:
    bool m_available = true;
    bool m_hold = false;
    bool m_minimizeSent = true;
    int m_snapshotRequests = 0;
    std::map<std::uint32_t, QColor> m_colors;
    std::vector<std::uint32_t> m_minimized;
};

} // namespace plumora
