#include "PlumoraApp/Tools/KnownApplications.h"

#include <array>
#include <initializer_list>

namespace plumora {

namespace {

struct KnownRow
{
    const char* name;
    std::initializer_list<const char*> ids;
};

const std::array<KnownRow, 13>& rows()
{
    static const std::array<KnownRow, 13> table{{
        {"spotify", {"com.spotify.Client", "spotify"}},
        {"safari", {}},
        {"google chrome", {"google-chrome", "com.google.Chrome"}},
        {"chrome", {"google-chrome", "com.google.Chrome"}},
        {"reminders", {"org.gnome.Todo", "org.kde.kalendar"}},
        {"calendar", {"org.gnome.Calendar", "org.kde.merkuro.calendar", "org.kde.korganizer"}},
        {"notes", {}},
        {"messages", {}},
        {"mail", {"org.gnome.Evolution", "thunderbird", "org.mozilla.Thunderbird", "org.kde.kmail2"}},
        {"music", {"org.gnome.Music", "org.gnome.Rhythmbox3", "rhythmbox", "org.kde.elisa"}},
        {"finder", {"org.gnome.Nautilus", "org.kde.dolphin", "thunar", "nemo", "pcmanfm"}},
        {"system settings",
         {"org.gnome.Settings", "gnome-control-center", "systemsettings", "xfce-settings-manager"}},
        {"terminal",
         {"org.gnome.Terminal", "org.gnome.Console", "org.kde.konsole", "xfce4-terminal", "debian-xterm",
          "xterm"}},
    }};
    return table;
}

} // namespace

std::optional<KnownApplication> knownApplication(const QString& name)
{
    const QString lowered = name.toLower();
    for (const KnownRow& row : rows()) {
        if (lowered != QLatin1String(row.name))
            continue;
        KnownApplication known{QString::fromLatin1(row.name), {}};
        for (const char* id : row.ids)
            known.desktopFileIds.push_back(QString::fromLatin1(id));
        return known;
    }
    return std::nullopt;
}

std::optional<LaunchableApplication> resolveInstalledApplication(const ApplicationLauncher& launcher,
                                                                 const QString& name)
{
    if (name.isEmpty() || name.contains(u'/'))
        return std::nullopt;
    if (const std::optional<KnownApplication> known = knownApplication(name)) {
        if (known->desktopFileIds.empty())
            return std::nullopt;
        for (const QString& id : known->desktopFileIds) {
            if (std::optional<LaunchableApplication> installed = launcher.application(id))
                return installed;
        }
    }
    if (std::optional<LaunchableApplication> byId = launcher.application(name))
        return byId;
    return launcher.applicationNamed(name);
}

} // namespace plumora
