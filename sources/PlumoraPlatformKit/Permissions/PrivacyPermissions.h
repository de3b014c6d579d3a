#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <vector>

namespace plumora {

enum class SystemPermissionStatus { granted, notDetermined, denied };

// The four things the program needs the user's desktop to allow.
enum class PlumoraPrivacyPermission { accessibility, microphone, speechRecognition, screenRecording };
PLUMORA_JSON_TEXT_ENUM(PlumoraPrivacyPermission, {PlumoraPrivacyPermission::accessibility, "accessibility"},
                       {PlumoraPrivacyPermission::microphone, "microphone"},
                       {PlumoraPrivacyPermission::speechRecognition, "speechRecognition"},
                       {PlumoraPrivacyPermission::screenRecording, "screenRecording"})

// A desktop settings program and the arguments that open the right page of it.
struct SettingsPanel
{
    QString program;
    QStringList arguments;
    bool operator==(const SettingsPanel&) const = default;
};

namespace PlumoraPrivacyPermissions {
QString title(PlumoraPrivacyPermission permission);
// The desktop settings pages where the user can fix the permission, best first; empty where no
// desktop has one (speech recognition and screen recording are the program's own matter).
std::vector<SettingsPanel> settingsCandidates(PlumoraPrivacyPermission permission);
} // namespace PlumoraPrivacyPermissions

// What the desktop really requires for each permission, asked of the platform.
class PrivacyPermissionBackend
{
public:
    virtual ~PrivacyPermissionBackend() = default;

    // Last known state; may change when refresh() answers.
    virtual SystemPermissionStatus status(PlumoraPrivacyPermission permission) const = 0;
    // Reads every state again; answers once they are known.
    virtual QCoro::Task<> refresh() = 0;
    // Asks the system (or the program's own consent) once, for a permission whose state is
    // notDetermined; answers whether it is granted now.
    virtual QCoro::Task<bool> prompt(PlumoraPrivacyPermission permission) = 0;
    // The user's own fix: switches accessibility on where the desktop lets a program do so.
    virtual QCoro::Task<bool> switchOn(PlumoraPrivacyPermission permission) = 0;
    // Starts the settings program; false when it is not installed or does not start.
    virtual bool launch(const SettingsPanel& panel) = 0;
};

// The permissions as the program shows and fixes them. Main thread.
class PrivacyPermissions final : public QObject
{
    Q_OBJECT

public:
    explicit PrivacyPermissions(std::unique_ptr<PrivacyPermissionBackend> backend, QObject* parent = nullptr);
    ~PrivacyPermissions() override;

    SystemPermissionStatus status(PlumoraPrivacyPermission permission) const;
    bool isGranted(PlumoraPrivacyPermission permission) const;
    std::map<PlumoraPrivacyPermission, SystemPermissionStatus> statuses() const;

    QCoro::Task<> refresh();
    // True at once when granted; asks once only while undetermined and `allowPrompt`.
    QCoro::Task<bool> requestAccess(PlumoraPrivacyPermission permission, bool allowPrompt);
    // Opens the first settings page the desktop has; false when none opened.
    bool openSettings(PlumoraPrivacyPermission permission);
    // The user's "fix" action: grant what can be granted here, else send them to the settings.
    QCoro::Task<bool> requestOrOpenSettingsIfNeeded(PlumoraPrivacyPermission permission);

    PrivacyPermissionBackend& backend() { return *m_backend; }

signals:
    void statusesChanged();

private:
    std::unique_ptr<PrivacyPermissionBackend> m_backend;
};

} // namespace plumora
