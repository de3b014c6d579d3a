#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class PlumoraViewClock;
class UserDefaults;
enum class RealtimeVoiceHotkeyChord;

// What the onboarding coachmark beside the companion shows: the flow's instruction, in the
// sleeping wake-up also its title, the voice hotkey's keycaps when the instruction names the
// Ctrl + Alt chord the user has, and the arrow under the card during the wake-up. The onboarding
// sets the line on screen; the card has no controls. Main thread.
class DesktopOnboardingCoachmarkLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_MOC_INCLUDE("PlumoraApp/DesignSystem/PlumoraViewClock.h")
    Q_PROPERTY(QString title READ title NOTIFY presentationChanged)
    Q_PROPERTY(QString instruction READ instructionText NOTIFY presentationChanged)
    Q_PROPERTY(bool hasInstruction READ hasInstruction NOTIFY presentationChanged)
    Q_PROPERTY(bool shouldShowTitle READ shouldShowTitle NOTIFY presentationChanged)
    Q_PROPERTY(bool showsHotkeyKeys READ showsHotkeyKeys NOTIFY presentationChanged)
    // The arrow hangs below the card during the wake-up before sign-in.
    Q_PROPERTY(bool showsArrow READ showsArrow NOTIFY presentationChanged)
    Q_PROPERTY(QColor cueAccent READ cueAccent CONSTANT)
    // The clock the card's sheen sweeps with.
    Q_PROPERTY(plumora::PlumoraViewClock* viewClock READ viewClock CONSTANT)

public:
    // The raw value of the phase of the wake-up shown before sign-in.
    static constexpr auto preAuthWakeIntroPhase = "preAuthWakeIntro";
    // The sleeping companion's line in that phase.
    static constexpr auto sleepingBody = "zzz...";

    // `defaults` (may be null: the Ctrl + Alt chord) and `viewClock` outlive the look.
    struct Parts
    {
        const UserDefaults* defaults = nullptr;
        PlumoraViewClock& viewClock;
    };

    explicit DesktopOnboardingCoachmarkLook(Parts parts, QObject* parent = nullptr);

    PlumoraViewClock* viewClock() const { return &m_viewClock; }

    // The onboarding line on screen: its phase (raw value, empty for none), title, body and
    // instruction.
    void setPresentation(const QString& phase, const QString& title, const QString& body,
                         const std::optional<QString>& instruction);

    QString title() const { return m_title; }
    QString instructionText() const { return m_instruction.value_or(QString()); }
    bool hasInstruction() const { return m_instruction.has_value(); }
    bool shouldShowTitle() const;
    bool showsHotkeyKeys() const;
    bool showsArrow() const { return m_phase == QLatin1String(preAuthWakeIntroPhase); }
    QColor cueAccent() const;

    static bool shouldShowTitle(const QString& phase, const QString& title, const QString& body,
                                const std::optional<QString>& instruction);
    static bool showsHotkeyKeys(const std::optional<QString>& instruction, RealtimeVoiceHotkeyChord chord);

Q_SIGNALS:
    void presentationChanged();

private:
    const UserDefaults* m_defaults;
    PlumoraViewClock& m_viewClock;
    QString m_phase;
    QString m_title;
    QString m_body;
    std::optional<QString> m_instruction;
};

} // namespace plumora
