#pragma once

#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora {

class NotchDashboardLayerModel;

namespace NotchDashboardLayerRow {

// The notch dashboard is a child of the overlay root, drawn from `model` while the companion is
// at the notch; it is the notch's own surface, and gives way to a child in its place.
OverlayLayerRegistration registration(QObject* model);
void add(OverlayLayerRegistry& layers, NotchDashboardLayerModel& notch);

} // namespace NotchDashboardLayerRow

} // namespace plumora
