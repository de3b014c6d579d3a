#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace plumora {

// One application that can carry a video meeting: the identifier prefix its processes carry on
// the original desktop, and the exact identities it has on Linux (desktop-file ids, Flatpak
// ids). Applications without a Linux build have none, so their rows never match here.
struct MeetingApplication
{
    QString bundlePrefix;
    QStringList linuxIdentities;
};

namespace MeetingApplications {

// The meeting applications and browsers whose audio is followed, in a fixed order. The
// browsers' Linux identities are the supported browsers' own; Chromium counts with Chrome.
std::span<const MeetingApplication> all();

// Whether audio of the application with this identity is followed: it begins with a row's
// prefix (case-sensitive) or equals one of a row's Linux identities.
bool isFollowed(const QString& identity);

// The one name an application goes by in meeting presence, whichever identity named it: a
// supported browser's identifier, a meeting application's prefix for its Linux identities, or
// the identity itself.
QString canonicalIdentity(const QString& identity);

} // namespace MeetingApplications

} // namespace plumora
