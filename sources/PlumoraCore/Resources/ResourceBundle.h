#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>

namespace plumora {

// A folder of the program's own resources (images, fonts, sounds, release notes).
class ResourceBundle
{
public:
    explicit ResourceBundle(QString folder);

    const QString& folder() const { return m_folder; }

    // The file `name.extension` in `subfolder`, or at the top level when no subfolder is given;
    // none when there is no such file. Names never leave the bundle: a name with a path
    // separator or a parent reference finds nothing.
    std::optional<QString> filePath(const QString& name, const QString& extension,
                                    const QString& subfolder = {}) const;
    std::optional<QUrl> url(const QString& name, const QString& extension,
                            const QString& subfolder = {}) const;

private:
    QString m_folder;
};

// The program's resource bundle, found once per process. Without it the program cannot run.
namespace PlumoraAppResourceBundle {

inline constexpr auto bundleName = "fablewisp/resources";

// Where the bundle may be, in order: $PLUMORA_RESOURCES_DIR, the installed share folder and
// the build tree's folder, as the program's paths decide them.
QStringList candidateFolders();
// The first candidate that is a folder, or the failure message naming what was searched.
std::variant<ResourceBundle, QString> locate(const QStringList& candidates);
// Located on first use; stops the process with the failure message when nothing is found.
const ResourceBundle& bundle();

} // namespace PlumoraAppResourceBundle

} // namespace plumora
