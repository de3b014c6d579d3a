#pragma once

#include "PlumoraApp/Menu/MenuDiagnosticsExport.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AppSettingsController;
class AppStatusModel;
class MenuRoutingModel;
class PlumoraDiagnosticsStore;

// The developer tab's "Diagnostics" card: where this launch's journal is kept, the note of an
// unexpected end of the launch before, and the two actions over the journal: show its folder in
// the file manager, and export a support bundle through a save dialog. The settings controller
// does the work and reports it on the status line. Main thread.
class DeveloperDiagnosticsCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the developer page's parts")
    // The recovery note of the launch before; empty when it ended cleanly.
    Q_PROPERTY(QString recoveryMessage READ recoveryMessage NOTIFY recoveryMessageChanged)
    Q_PROPERTY(bool hasRecoveryMessage READ hasRecoveryMessage NOTIFY recoveryMessageChanged)
    // The export tile's caption, which names the recovery note when there is one.
    Q_PROPERTY(QString exportCaption READ exportCaption NOTIFY recoveryMessageChanged)
    // The journal's folder with the home folder written as "~".
    Q_PROPERTY(QString folderPath READ folderPath CONSTANT)
    // Reveal Folder and Export Bundle.
    Q_PROPERTY(plumora::MenuDiagnosticsExport* actions READ actions CONSTANT)

public:
    struct Parts
    {
        AppSettingsController& controller;
        const AppStatusModel& status;
        // The dialog's open state and the panel's return after it.
        MenuRoutingModel& menu;
        // None without a journal: the path line stays empty.
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit DeveloperDiagnosticsCardModel(const Parts& parts, QObject* parent = nullptr);

    QString recoveryMessage() const;
    bool hasRecoveryMessage() const;
    QString exportCaption() const;
    QString folderPath() const;
    MenuDiagnosticsExport* actions() const { return m_actions; }

Q_SIGNALS:
    void recoveryMessageChanged();

private:
    Parts m_parts;
    MenuDiagnosticsExport* const m_actions;
    // Read once: the root never moves during a run, and asking the journal waits for its thread,
    // which an export may hold.
    mutable std::optional<QString> m_folderPath;
};

} // namespace plumora
