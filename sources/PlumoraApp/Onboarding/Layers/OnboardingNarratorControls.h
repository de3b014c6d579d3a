#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class OnboardingSession;

// The narrator's controls on the stage, the model of its subtitle bar and skip button: the
// session's line, and the skip, which sets both of the session's skip flags (the narration and
// the pre-sign-in intro read them). Both layers are mounted while a line is spoken. Main thread.
class OnboardingNarratorControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the onboarding")
    // The narrator's current line, verbatim; "" while none is spoken.
    Q_PROPERTY(QString line READ line NOTIFY lineChanged)

public:
    // `session` outlives the controls.
    explicit OnboardingNarratorControls(OnboardingSession& session, QObject* parent = nullptr);

    QString line() const;
    // A line is spoken.
    bool speaking() const;

    // The skip button was pressed.
    Q_INVOKABLE void skip();

Q_SIGNALS:
    void lineChanged();

private:
    OnboardingSession& m_session;
};

} // namespace plumora
