#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccessModel;
class AppStatusModel;
class MenuSurfaceState;

struct SettingsUserSectionSources
{
    AccessModel& access;
    AppStatusModel& status;
    MenuSurfaceState& surfaceState;
};

// The user section of the settings page for a signed-in person: which card it shows (the blocked
// account's or the profile editor), the account line, and the public Fablewisp ID with its copy.
// Main thread.
class SettingsUserSectionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the settings page")

    // "guest", "blocked" or "editor".
    Q_PROPERTY(QString face READ face NOTIFY profileChanged)
    // The account's e-mail, or "Connected" without one.
    Q_PROPERTY(QString accountText READ accountText NOTIFY profileChanged)
    Q_PROPERTY(QString blockedMessage READ blockedMessage NOTIFY profileChanged)
    // Empty until the backend has assigned one.
    Q_PROPERTY(QString publicID READ publicID NOTIFY profileChanged)
    Q_PROPERTY(QString publicIDText READ publicIDText NOTIFY profileChanged)
    Q_PROPERTY(QString publicIDCaption READ publicIDCaption NOTIFY profileChanged)
    Q_PROPERTY(bool copyHovered READ copyHovered NOTIFY copyHoveredChanged)

public:
    static constexpr auto copyControlID = "settings-plumora-id-copy";

    explicit SettingsUserSectionModel(const SettingsUserSectionSources& sources, QObject* parent = nullptr);

    QString face() const;
    QString accountText() const;
    QString blockedMessage() const;
    QString publicID() const;
    QString publicIDText() const;
    QString publicIDCaption() const;
    bool copyHovered() const;

    // Puts the public ID on the clipboard as plain text and says so; nothing without one.
    Q_INVOKABLE void copyPublicID();
    // The pointer entered or left the copy button: leaving clears the shared hover only while it
    // is still this button's.
    Q_INVOKABLE void setCopyHovered(bool hovered);

Q_SIGNALS:
    void profileChanged();
    void copyHoveredChanged();

private:
    SettingsUserSectionSources m_sources;
};

} // namespace plumora
