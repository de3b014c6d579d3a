#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/ShellHosts/RealtimeVoiceHotkeyChord.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

namespace plumora {

using published::assignValue;

OnboardingSession::OnboardingSession(const Parts& parts, QObject* parent)
    : QObject(parent), m_defaults(parts.defaults), m_userState(parts.userState), m_access(parts.access),
      m_scene(parts.scene), m_completedStore(parts.defaults, QString::fromLatin1(completedByUserKeyKey)),
      m_lastCompanionStore(parts.defaults, QString::fromLatin1(lastCompanionIDByUserKeyKey)),
      m_completedByUserKey(m_completedStore.load()), m_lastCompanionByUserKey(m_lastCompanionStore.load())
{
}

OnboardingSession::~OnboardingSession() = default;

void OnboardingSession::setPresentation(const PlumoraOnboardingPresentation& presentation)
{
    if (assignValue(m_presentation, presentation))
        Q_EMIT presentationChanged();
}

void OnboardingSession::setHighlightTarget(std::optional<PlumoraOnboardingHighlightTarget> target)
{
    if (assignValue(m_highlightTarget, target))
        Q_EMIT highlightTargetChanged();
}

void OnboardingSession::setCloudsVisible(bool visible)
{
    if (assignValue(m_cloudsVisible, visible))
        Q_EMIT cloudsVisibleChanged();
}

void OnboardingSession::setCloudOpacity(double opacity)
{
    if (assignValue(m_cloudOpacity, opacity))
        Q_EMIT cloudOpacityChanged();
}

void OnboardingSession::setCloudPerchLift(double lift)
{
    if (assignValue(m_cloudPerchLift, lift))
        Q_EMIT cloudPerchLiftChanged();
}

void OnboardingSession::setCloudsParted(bool parted)
{
    if (assignValue(m_cloudsParted, parted))
        Q_EMIT cloudsPartedChanged();
}

void OnboardingSession::setArrivalCompanionVisible(bool visible)
{
    if (assignValue(m_arrivalCompanionVisible, visible))
        Q_EMIT arrivalCompanionVisibleChanged();
}

void OnboardingSession::setArrivalCompanionOpacity(double opacity)
{
    if (assignValue(m_arrivalCompanionOpacity, opacity))
        Q_EMIT arrivalCompanionOpacityChanged();
}

void OnboardingSession::setHeroCloudFellAt(const std::optional<QDateTime>& at)
{
    if (assignValue(m_heroCloudFellAt, at))
        Q_EMIT heroCloudFellAtChanged();
}

void OnboardingSession::setWindGustAt(const std::optional<QDateTime>& at)
{
    if (assignValue(m_windGustAt, at))
        Q_EMIT windGustAtChanged();
}

void OnboardingSession::setStageImpactShakeAt(const std::optional<QDateTime>& at)
{
    if (assignValue(m_stageImpactShakeAt, at))
        Q_EMIT stageImpactShakeAtChanged();
}

void OnboardingSession::setAutumnLeafFallAt(const std::optional<QDateTime>& at)
{
    if (assignValue(m_autumnLeafFallAt, at))
        Q_EMIT autumnLeafFallAtChanged();
}

void OnboardingSession::setNarratorSubtitle(const std::optional<QString>& subtitle)
{
    if (assignValue(m_narratorSubtitle, subtitle))
        Q_EMIT narratorSubtitleChanged();
}

void OnboardingSession::setPreAuthIntroStage(PreAuthOnboardingIntroStage stage)
{
    if (assignValue(m_preAuthIntroStage, stage))
        Q_EMIT preAuthIntroStageChanged();
}

void OnboardingSession::setPreAuthCompanionSelectionActive(bool active)
{
    if (assignValue(m_preAuthCompanionSelectionActive, active))
        Q_EMIT preAuthCompanionSelectionActiveChanged();
}

void OnboardingSession::setChooseConfirmPackID(const std::optional<QString>& packID)
{
    if (assignValue(m_chooseConfirmPackID, packID))
        Q_EMIT chooseConfirmPackIDChanged();
}

void OnboardingSession::setRealtimeVoicePromptDebugSummary(const QString& summary)
{
    if (assignValue(m_realtimeVoicePromptDebugSummary, summary))
        Q_EMIT realtimeVoicePromptDebugSummaryChanged();
}

std::optional<QString> OnboardingSession::currentUserKey() const
{
    return m_userState.stateUserKey();
}

void OnboardingSession::markCompanionOnboardingComplete(const QString& companionID)
{
    if (!currentUserKey())
        return;
    recordCompanionOnboardingFinished(companionID);
    setPresentation({});
}

void OnboardingSession::recordCompanionOnboardingFinished(const QString& companionID)
{
    const std::optional<QString> key = currentUserKey();
    if (!key)
        return;
    m_completedByUserKey[*key] = true;
    m_lastCompanionByUserKey[*key] = companionID;
    m_defaults.remove(QString::fromLatin1(preAuthCompletedIntroCompanionIDKey));
    persistState();
    Q_EMIT completionChanged();
}

void OnboardingSession::clearCompanionOnboardingCompletion()
{
    const std::optional<QString> key = currentUserKey();
    if (!key)
        return;
    // The entry stays with false: a false entry and a missing one both mean not completed.
    m_completedByUserKey[*key] = false;
    m_lastCompanionByUserKey.erase(*key);
    m_defaults.remove(QString::fromLatin1(preAuthCompletedIntroCompanionIDKey));
    persistState();
    Q_EMIT completionChanged();
}

bool OnboardingSession::currentUserCompleted() const
{
    const std::optional<QString> key = currentUserKey();
    if (!key)
        return false;
    const auto found = m_completedByUserKey.find(*key);
    // This machine's record, a forgotten completion (Redo Onboarding) included, comes first.
    if (found != m_completedByUserKey.end())
        return found->second;
    return m_access.userProfile().onboardingCompleted;
}

bool OnboardingSession::shouldUseOnboardingVoicePrompt() const
{
    // The tour counts as finished once it reaches its hand-off, whose conversation is still the
    // onboarding's.
    if (currentUserKey())
        return !currentUserCompleted() || m_presentation.phase == PlumoraOnboardingPhase::chatHandoff;
    return isInProgress(m_presentation.phase);
}

QString OnboardingSession::voicePromptCompletedFlag() const
{
    if (!currentUserKey())
        return QStringLiteral("no user");
    return currentUserCompleted() ? QStringLiteral("true") : QStringLiteral("false");
}

void OnboardingSession::persistState()
{
    m_completedStore.write(m_completedByUserKey);
    m_lastCompanionStore.write(m_lastCompanionByUserKey);
}

const CompanionPack* OnboardingSession::packForOnboarding(const QString& id) const
{
    for (const std::vector<CompanionPack>* list : {&m_scene.packs(), &m_scene.companionRoster()})
        for (const CompanionPack& pack : *list)
            if (pack.id() == id)
                return &pack;
    return nullptr;
}

std::optional<QString> OnboardingSession::persistedPreAuthCompletedIntroCompanionID() const
{
    return m_defaults.string(QString::fromLatin1(preAuthCompletedIntroCompanionIDKey));
}

void OnboardingSession::setPersistedPreAuthCompletedIntroCompanionID(const std::optional<QString>& id)
{
    const QString key = QString::fromLatin1(preAuthCompletedIntroCompanionIDKey);
    id ? m_defaults.setString(key, *id) : m_defaults.remove(key);
}

std::optional<QString> OnboardingSession::persistedSignInFirstCompanionID() const
{
    return m_defaults.string(QString::fromLatin1(signInFirstCompanionIDKey));
}

void OnboardingSession::setPersistedSignInFirstCompanionID(const std::optional<QString>& id)
{
    const QString key = QString::fromLatin1(signInFirstCompanionIDKey);
    id ? m_defaults.setString(key, *id) : m_defaults.remove(key);
}

bool OnboardingSession::postAuthOnboardingContinuationActiveForCurrentUser() const
{
    const std::optional<QString> key = currentUserKey();
    return key && postAuthContinuationStartedUserKey == key;
}

QString OnboardingSession::onboardingStatusSummary() const
{
    if (inProgress())
        return m_presentation.title;
    if (!currentUserKey())
        return QStringLiteral("Sign in to test");
    return currentUserCompleted() ? QStringLiteral("Completed") : QStringLiteral("Ready");
}

QString OnboardingSession::onboardingDebugStateSummary() const
{
    if (!currentUserKey())
        return QStringLiteral("userKey: none (not signed in)");
    return QStringList{QStringLiteral("completed: ") +
                           (currentUserCompleted() ? QStringLiteral("true") : QStringLiteral("false")),
                       QStringLiteral("phase: ") +
                           (inProgress() ? m_presentation.title : QStringLiteral("inactive")),
                       m_realtimeVoicePromptDebugSummary}
        .join(QLatin1Char('\n'));
}

std::optional<bool> OnboardingSession::parseOnboardingBool(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    const QString word = value->trimmed().toLower();
    for (const char* yes : {"1", "true", "yes", "on"})
        if (word == QLatin1String(yes))
            return true;
    for (const char* no : {"0", "false", "no", "off"})
        if (word == QLatin1String(no))
            return false;
    return std::nullopt;
}

bool OnboardingSession::isParkedAwaitingVoiceHotkey() const
{
    if (task.isRunning() || m_presentation.phase != PlumoraOnboardingPhase::chatHandoff)
        return false;
    return hasUsedRealtimeVoiceHotkey ||
           (m_presentation.instruction &&
            m_presentation.instruction->contains(storedRealtimeVoiceHotkeyLabel(m_defaults)));
}

} // namespace plumora
