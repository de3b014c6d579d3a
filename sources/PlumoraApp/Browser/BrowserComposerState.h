#pragma once

#include <QObject>
#include <QQmlEngine>

namespace plumora {

// The sidebar composer's text and its rules: which key sends, when the send button and the
// placeholder show, and the goal a send takes. One per composer view.
class BrowserComposerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // Something besides white space was typed.
    Q_PROPERTY(bool canSend READ canSend NOTIFY textChanged)
    // The composer holds no character at all.
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY textChanged)

public:
    using QObject::QObject;

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool canSend() const { return !m_text.trimmed().isEmpty(); }
    bool showsPlaceholder() const { return m_text.isEmpty(); }

    // Return or keypad Enter without Shift sends; Shift breaks the line. Other modifiers send.
    Q_INVOKABLE static bool isSendKey(int key, int modifiers);
    // The trimmed goal, emptying the composer; nothing (the text kept) when only white space
    // was typed.
    Q_INVOKABLE QString submit();

Q_SIGNALS:
    void textChanged();
    // A goal was sent.
    void submitted(const QString& goal);

private:
    QString m_text;
};

} // namespace plumora
