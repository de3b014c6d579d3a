#pragma once

#include "PlumoraApp/Menu/PlumoraMenuSurfaceTypes.h"

#include <QColor>
#include <QString>

#include <optional>

namespace plumora::MenuSharedRows {

// The voice volume (0 to 1) as a whole percentage, halves rounded away from zero: "42%", 0.125
// gives "13%".
QString voiceOutputVolumePercentReadout(double volume);

// What the voice output status mark says, tested in this order.
enum class VoiceOutputStatus {
    noVoice,  // the selected companion has no voice
    silent,   // voice replies are off, or the volume is 0.005 or less
    speaking, // the companion speaks on the desktop or in the notch
    active,
};
VoiceOutputStatus voiceOutputStatus(bool hasVoiceProfile, bool voiceResponsesEnabled, double volume,
                                    bool speaking);
// Accent B, accent A, accent C and the active status tint, respectively.
QColor voiceOutputStatusTint(VoiceOutputStatus status);

// The return key's label of a field: "go", "done", "next" or "send".
QString profileSubmitLabel(PlumoraMenuSurface::FocusField field, bool isAuthenticated);

// The divider between panel sections, following the glass depth (clamped to 0...1); the view
// draws it at opacity 0.9.
QColor panelDividerColor(double glassDepth);

// The display-name draft without surrounding white space and line breaks, and whether it would
// change the profile.
QString trimmedDisplayNameDraft(const QString& draft);
bool displayNameHasPendingChanges(const QString& draft, const QString& displayName);

// The version the panel shows: the build's short version, or "dev" without one.
QString appVersionLabel(const std::optional<QString>& shortVersion);

} // namespace plumora::MenuSharedRows
