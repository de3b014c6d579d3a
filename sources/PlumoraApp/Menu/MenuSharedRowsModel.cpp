#include "PlumoraApp/Menu/MenuSharedRowsModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSharedRows.h"
#include "PlumoraApp/Menu/MenuSurfacePorts.h"
#include "PlumoraApp/Menu/PlumoraMenuCommunityChat.h"
#include "PlumoraApp/Menu/PlumoraMenuCountryOptions.h"
#include "PlumoraApp/Presentation/ChatTimeText.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"

#include <QVariantMap>

namespace plumora {

MenuSharedRowsModel::MenuSharedRowsModel(Parts parts, QObject* parent)
    : QObject(parent), m_routing(parts.routing), m_access(parts.access), m_settings(parts.settings),
      m_appVersionLabel(MenuSharedRows::appVersionLabel(parts.applicationVersion)), m_speech(parts.speech),
      m_voice(parts.voice), m_signIn(parts.signIn)
{
    if (m_speech) {
        connect(m_speech, &CompanionSpeechStateModel::desktopIsSpeakingChanged, this,
                &MenuSharedRowsModel::voiceOutputChanged);
        connect(m_speech, &CompanionSpeechStateModel::notchIsSpeakingChanged, this,
                &MenuSharedRowsModel::voiceOutputChanged);
    }
    connect(&m_settings, &AppSettingsModel::voiceOutputVolumeChanged, this,
            &MenuSharedRowsModel::voiceOutputChanged);
    connect(&m_settings, &AppSettingsModel::voiceResponsesEnabledChanged, this,
            &MenuSharedRowsModel::voiceOutputChanged);
    connect(&m_access, &AccessModel::userProfileChanged, this,
            &MenuSharedRowsModel::profileDisplayNameDraftChanged);
    connect(&m_routing, &MenuRoutingModel::menuGlassDepthChanged, this,
            &MenuSharedRowsModel::panelDividerColorChanged);
}

MenuSharedRowsModel::~MenuSharedRowsModel() = default;

QString MenuSharedRowsModel::voiceOutputVolumePercentReadout() const
{
    return MenuSharedRows::voiceOutputVolumePercentReadout(m_settings.voiceOutputVolume());
}

QColor MenuSharedRowsModel::voiceOutputStatusTint() const
{
    const bool speaking = m_speech && (m_speech->desktopIsSpeaking() || m_speech->notchIsSpeaking());
    const bool hasVoiceProfile = m_voice && m_voice->selectedPackVoiceProfile().has_value();
    return MenuSharedRows::voiceOutputStatusTint(MenuSharedRows::voiceOutputStatus(
        hasVoiceProfile, m_settings.voiceResponsesEnabled(), m_settings.voiceOutputVolume(), speaking));
}

QString MenuSharedRowsModel::trimmedProfileDisplayNameDraft() const
{
    return MenuSharedRows::trimmedDisplayNameDraft(m_signIn.displayNameDraft());
}

bool MenuSharedRowsModel::profileDisplayNameHasPendingChanges() const
{
    return MenuSharedRows::displayNameHasPendingChanges(m_signIn.displayNameDraft(), m_access.displayName());
}

QColor MenuSharedRowsModel::panelDividerColor() const
{
    return MenuSharedRows::panelDividerColor(m_routing.menuGlassDepth());
}

QString MenuSharedRowsModel::profileSubmitLabel(const QString& field) const
{
    const auto parsed = fromRawValue<PlumoraMenuSurface::FocusField>(field);
    return parsed ? MenuSharedRows::profileSubmitLabel(*parsed, m_access.isAuthenticated())
                  : QStringLiteral("done");
}

QString MenuSharedRowsModel::communityChatTimeText(const QDateTime& time) const
{
    return chatTimeText(time);
}

QString MenuSharedRowsModel::communityChatDayText(const QDateTime& time) const
{
    return chatDayText(time);
}

QVariantList MenuSharedRowsModel::appAccessCountryOptions() const
{
    QVariantList list;
    for (const auto& option : PlumoraMenuSurface::appAccessCountryOptions())
        list.append(
            QVariantMap{{QStringLiteral("code"), option.code}, {QStringLiteral("name"), option.name}});
    return list;
}

} // namespace plumora
