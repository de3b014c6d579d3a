#include "PlumoraApp/Menu/MenuSharedRows.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"

#include <algorithm>
#include <cmath>

namespace plumora::MenuSharedRows {

using PlumoraMenuSurface::FocusField;

namespace {
constexpr double kSilentVolume = 0.005;
} // namespace

QString voiceOutputVolumePercentReadout(double volume)
{
    // std::round rounds halves away from zero. A volume that is no number reads as 0.
    const double percent = std::isfinite(volume) ? std::round(volume * 100) : 0;
    return QString::number(static_cast<qint64>(percent)) + QLatin1Char('%');
}

VoiceOutputStatus voiceOutputStatus(bool hasVoiceProfile, bool voiceResponsesEnabled, double volume,
                                    bool speaking)
{
    if (!hasVoiceProfile)
        return VoiceOutputStatus::noVoice;
    if (!voiceResponsesEnabled || volume <= kSilentVolume)
        return VoiceOutputStatus::silent;
    if (speaking)
        return VoiceOutputStatus::speaking;
    return VoiceOutputStatus::active;
}

QColor voiceOutputStatusTint(VoiceOutputStatus status)
{
    switch (status) {
    case VoiceOutputStatus::noVoice:
        return PlumoraChrome::accentB();
    case VoiceOutputStatus::silent:
        return PlumoraChrome::accentA();
    case VoiceOutputStatus::speaking:
        return PlumoraChrome::accentC();
    case VoiceOutputStatus::active:
        return PlumoraChrome::activeStatusTint();
    }
    return PlumoraChrome::activeStatusTint();
}

QString profileSubmitLabel(FocusField field, bool isAuthenticated)
{
    switch (field) {
    case FocusField::friendUserID:
    case FocusField::password:
        return QStringLiteral("go");
    case FocusField::displayName:
        return isAuthenticated ? QStringLiteral("done") : QStringLiteral("next");
    case FocusField::email:
        return QStringLiteral("next");
    case FocusField::bugReport:
        return QStringLiteral("done");
    case FocusField::chat:
    case FocusField::friendChat:
    case FocusField::communityChat:
        return QStringLiteral("send");
    }
    return QStringLiteral("done");
}

QColor panelDividerColor(double glassDepth)
{
    const double c = std::isfinite(glassDepth) ? std::clamp(glassDepth, 0.0, 1.0) : 0.0;
    return QColor::fromRgbF(float(0.10 + 0.80 * c), float(0.14 + 0.80 * c), float(0.20 + 0.79 * c),
                            float(0.22 - 0.02 * c));
}

QString trimmedDisplayNameDraft(const QString& draft)
{
    return draft.trimmed();
}

bool displayNameHasPendingChanges(const QString& draft, const QString& displayName)
{
    const QString trimmed = trimmedDisplayNameDraft(draft);
    return !trimmed.isEmpty() && trimmed != displayName;
}

QString appVersionLabel(const std::optional<QString>& shortVersion)
{
    if (!shortVersion || shortVersion->isEmpty())
        return QStringLiteral("dev");
    return *shortVersion;
}

} // namespace plumora::MenuSharedRows
