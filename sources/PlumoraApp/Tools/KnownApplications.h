#pragma once

#include "PlumoraPlatformKit/Applications/ApplicationLauncher.h"

#include <QString>

#include <optional>

namespace plumora {

// The applications the model names as a Mac user would ("Calendar", "Finder"), each with the
// desktop entries that play its part here, in preference order. Safari, Messages and Notes have
// none on this desktop.
struct KnownApplication
{
    // The lower-case name the model uses.
    QString name;
    std::vector<QString> desktopFileIds;
};

// The row for a name, compared lower-cased.
std::optional<KnownApplication> knownApplication(const QString& name);

// The installed application a name stands for: a known name's first installed entry; otherwise
// the entry with that desktop-file id or, ignoring case, that Name. A name with "/" in it, and a
// known name with no entry on this desktop, stand for nothing.
std::optional<LaunchableApplication> resolveInstalledApplication(const ApplicationLauncher& launcher,
                                                                 const QString& name);

} // namespace plumora
