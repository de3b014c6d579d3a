#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppSettingsController;
class MenuRoutingModel;

// The two actions over the diagnostics journal that the panel offers: show its folder in the
// file manager, and export a support bundle through a save dialog. The settings controller does
// the work and reports it on the status line. Main thread.
class MenuDiagnosticsExport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that offers it")

public:
    struct Parts
    {
        AppSettingsController& controller;
        // The dialog's open state and the panel's return after it.
        MenuRoutingModel& menu;
    };

    explicit MenuDiagnosticsExport(const Parts& parts, QObject* parent = nullptr);

    // Where the save dialog starts: the documents folder, or the home folder when there is none,
    // and the journal's default archive name in it.
    Q_INVOKABLE QUrl proposedExportFolder() const;
    Q_INVOKABLE QUrl proposedExportFile() const;

    Q_INVOKABLE void revealFolder();
    // Opens the save dialog (the view follows the surface's state).
    Q_INVOKABLE void beginExport();
    // The dialog's answer: the chosen file, or an empty address when it was cancelled. The
    // export runs in the background; the panel comes back at once.
    Q_INVOKABLE void finishExport(const QUrl& destination);

private:
    Parts m_parts;
};

} // namespace plumora
