#pragma once

#include "PlumoraServices/Backend/BackendSession.h"

#include <QProcessEnvironment>
#include <QString>

#include <array>
#include <memory>

namespace plumora {

class PlumoraSecretStore;

// Where the signed-in session survives between launches.
enum class PlumoraSupabaseSessionStorageMode { keychain, file };

namespace PlumoraSupabaseSessionStorage {

// The automation harness's scenario variables: a run with any of them keeps its session in files.
constexpr std::array<const char*, 3> automationScenarioEnvKeys = {"PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO",
                                                                  "PLUMORA_AUTOMATION_CAMERA_SCENARIO",
                                                                  "PLUMORA_AUTOMATION_OVERLAY_SCENARIO"};
constexpr auto overrideEnvKey = "PLUMORA_SUPABASE_SESSION_STORAGE";

// The keychain by default; files when "PLUMORA_SUPABASE_SESSION_STORAGE" says "file" (trimmed,
// any case) or, without a "keychain" there, when an automation scenario variable is non-empty.
PlumoraSupabaseSessionStorageMode resolvedMode(const QProcessEnvironment& environment);

// The secret store's service name plus ".auth": the keychain service of the session, and the
// last folder of the session files' path.
QString keychainServiceName();

// "<applicationSupport>/supabase-session-dev/<keychain service name>", where `applicationSupport`
// is the program's own folder (AppPaths::applicationSupport, which already ends in "Fablewisp");
// not created here.
QString fileSessionStorageDirectory(const QString& applicationSupport);

// Where earlier versions kept the session files: one "Fablewisp" folder too deep.
QString earlierFileSessionStorageDirectory(const QString& applicationSupport);

// Moves the session files from the earlier folder into fileSessionStorageDirectory(), once:
// only while the new folder does not exist yet, and never over it. A move that fails leaves
// the earlier folder as it was; the empty folders the move leaves behind are removed. Returns
// whether a folder was moved.
bool moveSessionFolderFromEarlierPlace(const QString& applicationSupport);

// The storage of `mode`: the keychain through `keychain` (the secret store of the service
// keychainServiceName()), or the files under `applicationSupport`, moved there first from
// where earlier versions kept them.
std::unique_ptr<BackendSessionStorage> make(PlumoraSupabaseSessionStorageMode mode,
                                            const QString& applicationSupport,
                                            std::unique_ptr<PlumoraSecretStore> keychain, Clock& clock);

} // namespace PlumoraSupabaseSessionStorage

// The session in one JSON file per key ("<key>.json") under `rootDirectory`. Folders it creates
// are 0700, files 0600 from before they take their name; writes replace the file atomically.
class PlumoraSupabaseFileLocalStorage : public BackendSessionStorage
{
public:
    explicit PlumoraSupabaseFileLocalStorage(QString rootDirectory)
        : m_rootDirectory(std::move(rootDirectory))
    {
    }

    const QString& rootDirectory() const { return m_rootDirectory; }

    void store(const QString& key, const QByteArray& value) override;
    std::optional<QByteArray> retrieve(const QString& key) override;
    void remove(const QString& key) override;

private:
    QString filePath(const QString& key) const;

    QString m_rootDirectory;
};

} // namespace plumora
