#pragma once

#include "PlumoraCore/Stage/DockPlatformGeometry.h"

#include <QString>

namespace plumora {

// A stretch of stage progress the figure can stand on above the floor: the Dock, or the top
// edge of a window.
struct WalkablePlatform
{
    class Kind
    {
    public:
        static Kind windowTopEdge(QString targetID) { return Kind(false, std::move(targetID)); }
        static Kind dock() { return Kind(true, {}); }
        bool isDock() const { return m_dock; }
        // The snap target whose top edge this is; empty for the Dock.
        const QString& targetID() const { return m_targetID; }
        bool operator==(const Kind&) const = default;

    private:
        Kind(bool dock, QString targetID) : m_dock(dock), m_targetID(std::move(targetID)) {}
        bool m_dock;
        QString m_targetID;
    };

    static inline const QString dockIdentifier = QStringLiteral("dock");

    // "dock" for the Dock; the snap target's id for a window top edge.
    QString id;
    Kind kind = Kind::dock();
    // Height of the walking surface above the stage floor, in points.
    double height = 0;
    double leadingEdgeProgress = 0;
    double trailingEdgeProgress = 0;

    static WalkablePlatform fromDock(const DockPlatformGeometry& dock)
    {
        return {dockIdentifier, Kind::dock(), dock.height, dock.leadingEdgeProgress,
                dock.trailingEdgeProgress};
    }

    // Both ends included.
    bool contains(double progress) const
    {
        return leadingEdgeProgress <= progress && progress <= trailingEdgeProgress;
    }

    bool operator==(const WalkablePlatform&) const = default;
};

} // namespace plumora
