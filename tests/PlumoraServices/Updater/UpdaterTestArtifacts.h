#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Keys, signatures and release archives made on the spot, so no binary fixture is needed.
namespace plumora::testing {

// An Ed25519 key pair made for one test.
class UpdateTestSigningKey
{
public:
    UpdateTestSigningKey();
    ~UpdateTestSigningKey();
    UpdateTestSigningKey(UpdateTestSigningKey&&) noexcept;
    UpdateTestSigningKey& operator=(UpdateTestSigningKey&&) noexcept;

    QByteArray publicKey() const;                     // raw 32 bytes
    QByteArray sign(const QByteArray& message) const; // raw 64 bytes

private:
    struct Pair;
    std::unique_ptr<Pair> m_pair;
};

// 2100-01-01: a feed expiry no test reaches unless it means to.
constexpr std::int64_t distantUpdateFeedExpiry = 4102444800;

// The feed as its publisher signs it: `document` with "sequence" and "expires_at" where it has
// none, and "feed_signature" over the rest.
Json signUpdateFeed(Json document, const UpdateTestSigningKey& key, std::int64_t sequence = 1,
                    std::int64_t expiresAt = distantUpdateFeedExpiry);

struct UpdateTestEntry
{
    enum class Type { file, folder, symlink, hardlink, fifo, characterDevice };

    Type type = Type::file;
    QString path;
    QByteArray content; // files
    QString linkTarget; // links
    int mode = 0644;

    static UpdateTestEntry file(QString path, QByteArray content, int mode = 0644);
    static UpdateTestEntry folder(QString path);
    static UpdateTestEntry symlink(QString path, QString target);
    static UpdateTestEntry hardlink(QString path, QString target);
    static UpdateTestEntry special(Type type, QString path);
};

// A gzip-compressed tar archive of the entries, in order, names written exactly as given.
QByteArray makeUpdateTestArchive(const std::vector<UpdateTestEntry>& entries);

// The entries of a complete version: a program that prints "<build>" and the build facts.
// `fillerFiles` adds that many small files, to make unpacking take a while.
std::vector<UpdateTestEntry> updateTestVersionEntries(std::int64_t build, int fillerFiles = 0);

// Writes a complete version folder directly, as an installed one would look.
void writeUpdateTestVersion(const QString& folder, std::int64_t build);

} // namespace plumora::testing
