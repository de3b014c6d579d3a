#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class UserStateModel;
class WordOfDayLanguageStore;

// The language menu on the word-of-the-day quest row: only there, and only for a signed-in user;
// its label names the user's choice, "Pick a language" without one. Main thread.
class WordOfDayPickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the quests card")
    // There is a user to choose for.
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    // Every language's name, in the menu's order.
    Q_PROPERTY(QStringList languageNames READ languageNames CONSTANT)
    // The chosen language's place in `languageNames`; -1 without a choice.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip CONSTANT)

public:
    // Both outlive the picker.
    struct Parts
    {
        WordOfDayLanguageStore& store;
        const UserStateModel& userState;
    };

    explicit WordOfDayPickerModel(Parts parts, QObject* parent = nullptr);

    // The picker goes on this quest's row.
    Q_INVOKABLE bool shownFor(const QString& missionID) const;
    // Stores the language at that place in the menu for the current user.
    Q_INVOKABLE void choose(int index);

    bool available() const;
    QString label() const;
    QStringList languageNames() const;
    int selectedIndex() const;
    QString tooltip() const { return QStringLiteral("Choose the language for your word of the day"); }

Q_SIGNALS:
    void changed();

private:
    WordOfDayLanguageStore& m_store;
    const UserStateModel& m_userState;
};

} // namespace plumora
