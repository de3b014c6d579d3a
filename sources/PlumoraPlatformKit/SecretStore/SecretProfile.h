#pragma once

#include <QString>

namespace plumora {

// Whose secrets a store holds. The desktop has one keyring per login, which every home the
// person runs the program from shares (two people on one desktop, each with a HOME of their
// own): each entry names the data folder of the profile it belongs to, so one home never reads
// another's.
struct SecretProfile
{
    // Absolute and clean; empty for a store that belongs to no profile, whose entries keep the
    // bare service name.
    QString dataFolder;
    // Entries written before they named a profile carry no owner. The one profile they can be
    // known to come from is the login's own (the data folder in its own home, no other data
    // home set): that profile alone takes them over, once; every other leaves them be.
    bool adoptsUnkeyedEntries = false;

    // `dataFolder` as a profile of a login whose own data folder is `ownDataFolder`.
    static SecretProfile of(const QString& dataFolder, const QString& ownDataFolder);
    // The same, with the login's own home read from the user database.
    static SecretProfile forThisLogin(const QString& dataFolder);

    // The keyring's service name for `service`: "<service>@<data folder>", or `service` itself
    // for no profile.
    QString keyringService(const QString& service) const;

    bool operator==(const SecretProfile&) const = default;
};

} // namespace plumora
