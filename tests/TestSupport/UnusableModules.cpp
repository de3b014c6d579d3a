#include "TestSupport/UnusableModules.h"

#include <QFile>
#include <QLibraryInfo>

namespace plumora::testing {

std::vector<UnusableModule> unusableModules(const QString& fileName)
{
    return {
        {"Missing", [fileName](const QString& folder) { return folder + u'/' + fileName; }, "is missing"},
        {"NotALibrary",
         [fileName](const QString& folder) {
             const QString path = folder + u'/' + fileName;
             QFile file(path);
             if (file.open(QIODevice::WriteOnly))
                 file.write("not a shared library\n");
             return path;
         },
         "could not be loaded"},
        // Qt's own image format plugin.
        {"AnotherPlugin",
         [](const QString&) {
             return QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                    QStringLiteral("/imageformats/libqgif.so");
         },
         "is not the one this program needs"},
    };
}

} // namespace plumora::testing
