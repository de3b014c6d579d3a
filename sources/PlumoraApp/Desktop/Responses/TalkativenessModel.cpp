#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/WordOfDayLanguageSource.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechControl.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

double clampedTalkativeness(double value)
{
    // NaN reads as the quietest setting rather than slipping through the clamp.
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}

} // namespace

TalkativenessModel::TalkativenessModel(Parts parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_scene(parts.scene), m_chat(parts.chat),
      m_responses(parts.responses), m_status(parts.status), m_defaults(parts.defaults),
      m_speech(parts.speech), m_registration(parts.registration), m_wordOfDayLanguage(parts.language)
{
    if (const auto stored = m_defaults.real(QString::fromLatin1(talkativenessKey)))
        m_talkativeness = clampedTalkativeness(*stored);
}

TalkativenessModel::~TalkativenessModel() = default;

WordOfDayLanguageSource::~WordOfDayLanguageSource() = default;

CompanionTalkativenessLevel TalkativenessModel::talkativenessLevel() const
{
    return CompanionTalkativenessLevels::resolve(m_talkativeness);
}

void TalkativenessModel::setCompanionTalkativeness(double value)
{
    const QString name = m_chat.companionName();
    if (!m_stage.companionFeaturesUnlocked()) {
        m_registration.presentRegistrationSheet(QStringLiteral("Create an account to tune ") + name +
                                                QStringLiteral("'s pacing."));
        return;
    }
    const double clamped = clampedTalkativeness(value);
    if (std::abs(clamped - m_talkativeness) <= changeThreshold)
        return;
    m_talkativeness = clamped;
    Q_EMIT companionTalkativenessChanged();
    m_defaults.setReal(QString::fromLatin1(talkativenessKey), clamped);

    const auto level = talkativenessLevel();
    if (level == CompanionTalkativenessLevel::none && m_speech.ambientSpeechPlaying()) {
        m_responses.invalidateDesktopThoughtSpeech();
        m_speech.invalidateNotchSpeech();
        m_speech.stopCompanionSpeechPlayback(true);
    }
    m_status.setStatusMessage(name + CompanionTalkativenessLevels::statusSuffix(level));
}

std::optional<QString> TalkativenessModel::wordOfDayLanguagePromptLine() const
{
    const std::optional<QString> language = m_wordOfDayLanguage.wordOfDayLanguageDisplayName();
    if (!language)
        return std::nullopt;
    return wordOfDayLanguagePromptLine(*language);
}

QString TalkativenessModel::wordOfDayLanguagePromptLine(const QString& language)
{
    const QString& n = language;
    return QStringLiteral("The user is learning ") + n +
           QStringLiteral(
               " with a daily \"word of the day\" quest. When they ask for the word of the day (or a "
               "word or phrase to learn), teach them one useful everyday short phrase in ") +
           n + QStringLiteral(" — never English. Lead with the ") + n +
           QStringLiteral(
               " phrase itself, then give a simple pronunciation and only a brief English gloss of "
               "what it means. The phrase must be in ") +
           n + QStringLiteral(", not an English sentence. Keep it to a single short phrase.");
}

} // namespace plumora
