#include "PlumoraCore/Resources/ResourceBundle.h"

#include "PlumoraAppSupport/AppPaths.h"

#include <QFileInfo>

namespace plumora {

namespace {
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String("..") && name != QLatin1String(".");
}
} // namespace

ResourceBundle::ResourceBundle(QString folder) : m_folder(std::move(folder)) {}

std::optional<QString> ResourceBundle::filePath(const QString& name, const QString& extension,
                                                const QString& subfolder) const
{
    const QString fileName = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    if (!isPlainName(name) || !isPlainName(fileName) || (!subfolder.isEmpty() && !isPlainName(subfolder)))
        return std::nullopt;
    QString path = m_folder;
    if (!subfolder.isEmpty())
        path += QLatin1Char('/') + subfolder;
    path += QLatin1Char('/') + fileName;
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

std::optional<QUrl> ResourceBundle::url(const QString& name, const QString& extension,
                                        const QString& subfolder) const
{
    const auto path = filePath(name, extension, subfolder);
    if (!path)
        return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

namespace PlumoraAppResourceBundle {

QStringList candidateFolders()
{
    return AppPaths::bundledResourceCandidates();
}

std::variant<ResourceBundle, QString> locate(const QStringList& candidates)
{
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isDir())
            return ResourceBundle(candidate);
    QStringList quoted;
    for (const QString& candidate : candidates)
        quoted << QLatin1Char('"') + candidate + QLatin1Char('"');
    return QStringLiteral("Could not locate resource bundle %1. Searched: [%2]")
        .arg(QLatin1String(bundleName), quoted.join(QStringLiteral(", ")));
}

const ResourceBundle& bundle()
{
    // A function-local static: initialised once even when first reached from several threads.
    static const ResourceBundle located = [] {
        auto result = locate(candidateFolders());
        if (auto* message = std::get_if<QString>(&result))
            qFatal("%s", qPrintable(*message));
        return std::get<ResourceBundle>(std::move(result));
    }();
    return located;
}

} // namespace PlumoraAppResourceBundle

} // namespace plumora
