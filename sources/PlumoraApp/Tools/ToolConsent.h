#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class UserDefaults;

// The program's own question before a tool first reaches into the person's data (their
// calendars, their task list): asked once, the answer kept in the user defaults under the
// permission's name ("calendar_full_access"). One question at a time; a second caller waits for
// the same answer. Main thread.
class ToolConsent final : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the tools' composition")
    Q_PROPERTY(bool asking READ asking NOTIFY questionChanged)
    Q_PROPERTY(QString title READ title NOTIFY questionChanged)
    Q_PROPERTY(QString message READ message NOTIFY questionChanged)

public:
    struct Question
    {
        // The user-defaults key the answer is kept under.
        QString permission;
        QString title;
        QString message;
    };

    explicit ToolConsent(UserDefaults& defaults, QObject* parent = nullptr);

    static Question calendarQuestion();
    static Question remindersQuestion();

    // The kept answer, else the person's answer to the question now.
    QCoro::Task<bool> request(Question question);
    // The kept answer; none while the person has not answered.
    std::optional<bool> decision(const QString& permission) const;

    bool asking() const { return m_pending.has_value(); }
    QString title() const { return m_pending ? m_pending->title : QString(); }
    QString message() const { return m_pending ? m_pending->message : QString(); }

    // The person's answer to the question shown; nothing when none is shown.
    Q_INVOKABLE void answer(bool allowed);

signals:
    void questionChanged();
    void answered(const QString& permission, bool allowed);

private:
    UserDefaults& m_defaults;
    std::optional<Question> m_pending;
};

} // namespace plumora
