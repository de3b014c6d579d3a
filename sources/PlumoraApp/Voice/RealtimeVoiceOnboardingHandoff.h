#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

// What passes between the onboarding and the next voice conversation. The onboarding writes
// whether that conversation asks for the onboarding prompt, the user's completion as the prompt's
// debug summary names it, and the question the companion asked just before the conversation; the
// conversation's start reads them, takes the question, and writes back how its prompt went out.
// Main thread.
class RealtimeVoiceOnboardingHandoff : public QObject
{
    Q_OBJECT

public:
    static constexpr auto noUser = "no user";
    static constexpr auto notStarted = "voice prompt: not started";

    struct Standing
    {
        bool usesOnboardingPrompt = false;
        // "true", "false" or "no user".
        QString completedFlag = QString::fromLatin1(noUser);

        bool operator==(const Standing&) const = default;
    };

    explicit RealtimeVoiceOnboardingHandoff(QObject* parent = nullptr) : QObject(parent) {}

    const Standing& standing() const { return m_standing; }
    void setStanding(const Standing& standing);

    // Trimmed; one of only white space is none.
    const std::optional<QString>& question() const { return m_question; }
    void setQuestion(const std::optional<QString>& question);
    // The question, cleared.
    std::optional<QString> takeQuestion();

    const QString& promptDebugSummary() const { return m_promptDebugSummary; }
    void setPromptDebugSummary(const QString& summary);

Q_SIGNALS:
    void standingChanged();
    void promptDebugSummaryChanged();

private:
    Standing m_standing;
    std::optional<QString> m_question;
    QString m_promptDebugSummary = QString::fromLatin1(notStarted);
};

} // namespace plumora
