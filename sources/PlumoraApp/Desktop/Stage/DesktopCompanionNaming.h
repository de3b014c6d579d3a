#pragma once

#include <QString>

namespace plumora {

class CompanionSceneModel;
struct DesktopNeighbours;

// The companion's name in the desktop's lines: the user's own name for it when the naming part
// knows one, else the selected pack's display name, else "Sample Companion".
QString desktopCompanionName(const DesktopNeighbours& neighbours, const CompanionSceneModel& scene);

} // namespace plumora
