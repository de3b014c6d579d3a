#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace plumora {

// What the Dock's own settings say about its contents, as far as they could be read. Each
// member is absent where the setting was missing or malformed.
struct DockPreferences
{
    // Tile size in points as stored (0 or below counts as unset).
    std::optional<double> tileSize;
    // The kept applications, when the list was well formed: each entry's application identity,
    // or none for an entry without one.
    std::optional<std::vector<std::optional<QString>>> persistentApps;
    // The kept folders and documents, when that list was well formed.
    std::optional<int> persistentOthersCount;
    // Recent applications are switched off explicitly.
    bool showRecentsDisabled = false;
    // Length of the recent-applications list, when there is one.
    std::optional<int> recentAppsCount;
};

// Everything the Dock estimate reads from the platform, fresh for each estimate.
struct DockContents
{
    // Absent when the platform has no readable Dock settings (the usual case on Linux).
    std::optional<DockPreferences> preferences;
    // Identities of the running applications the Dock shows (ordinary, windowed applications).
    QStringList runningApplicationIDs;
    // The Dock's horizontal extent, left and right, relative to the screen's left edge, when the
    // platform knows it exactly (a Linux panel's reserved span). It replaces the width estimate.
    std::optional<std::pair<double, double>> measuredSpan;
};

// The Dock as a stretch of stage progress the figure may stand on.
struct DockPlatformGeometry
{
    // How far the Dock's top stands above the stage floor.
    double height = 0;
    // Progress at which the figure is fully over the Dock's left end, and right end.
    double leadingEdgeProgress = 0;
    double trailingEdgeProgress = 0;

    // Screen x is used as stage x: the stage spans the Dock's screen. Absent for a Dock 10
    // points thick or less, or one too short for the figure.
    static std::optional<DockPlatformGeometry> detect(double screenWidth, double dockThickness,
                                                      const QSizeF& stageSize, const QSizeF& avatarSize,
                                                      const DockContents& contents);
    // The Dock's estimated width on a screen of that width when its extent is not measured.
    static double estimatedWidth(double screenWidth, const DockContents& contents);

    // Both ends included.
    bool contains(double progress) const
    {
        return leadingEdgeProgress <= progress && progress <= trailingEdgeProgress;
    }

    bool operator==(const DockPlatformGeometry&) const = default;
};

} // namespace plumora
