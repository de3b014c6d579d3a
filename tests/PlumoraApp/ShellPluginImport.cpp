// The shell's QML module is static: its plugin must be imported where the views are loaded.
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Plumora_ShellPlugin)
