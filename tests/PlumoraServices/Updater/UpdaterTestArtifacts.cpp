#include "PlumoraServices/Updater/UpdaterTestArtifacts.h"

#include "PlumoraServices/Updater/UpdateFeed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/stat.h>

namespace plumora::testing {

Json signUpdateFeed(Json document, const UpdateTestSigningKey& key, std::int64_t sequence,
                    std::int64_t expiresAt)
{
    if (!document.contains("sequence"))
        document["sequence"] = sequence;
    if (!document.contains("expires_at"))
        document["expires_at"] = expiresAt;
    document["feed_signature"] = key.sign(updateFeedSignedBytes(document)).toBase64().toStdString();
    return document;
}

struct UpdateTestSigningKey::Pair
{
    EVP_PKEY* key = nullptr;
    ~Pair() { EVP_PKEY_free(key); }
};

UpdateTestSigningKey::UpdateTestSigningKey() : m_pair(std::make_unique<Pair>())
{
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (!context || EVP_PKEY_keygen_init(context) != 1 || EVP_PKEY_keygen(context, &m_pair->key) != 1)
        throw std::runtime_error("cannot make an Ed25519 key");
    EVP_PKEY_CTX_free(context);
}

UpdateTestSigningKey::~UpdateTestSigningKey() = default;
UpdateTestSigningKey::UpdateTestSigningKey(UpdateTestSigningKey&&) noexcept = default;
UpdateTestSigningKey& UpdateTestSigningKey::operator=(UpdateTestSigningKey&&) noexcept = default;

QByteArray UpdateTestSigningKey::publicKey() const
{
    QByteArray raw(32, '\0');
    size_t size = size_t(raw.size());
    EVP_PKEY_get_raw_public_key(m_pair->key, reinterpret_cast<unsigned char*>(raw.data()), &size);
    return raw;
}

QByteArray UpdateTestSigningKey::sign(const QByteArray& message) const
{
    QByteArray signature(64, '\0');
    size_t size = size_t(signature.size());
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_pair->key);
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
    EVP_MD_CTX_free(context);
    return signature;
}

UpdateTestEntry UpdateTestEntry::file(QString path, QByteArray content, int mode)
{
    return {Type::file, std::move(path), std::move(content), {}, mode};
}

UpdateTestEntry UpdateTestEntry::folder(QString path)
{
    return {Type::folder, std::move(path), {}, {}, 0755};
}

UpdateTestEntry UpdateTestEntry::symlink(QString path, QString target)
{
    return {Type::symlink, std::move(path), {}, std::move(target), 0777};
}

UpdateTestEntry UpdateTestEntry::hardlink(QString path, QString target)
{
    return {Type::hardlink, std::move(path), {}, std::move(target), 0644};
}

UpdateTestEntry UpdateTestEntry::special(Type type, QString path)
{
    return {type, std::move(path), {}, {}, 0644};
}

namespace {

la_ssize_t appendToTestArchive(archive*, void* data, const void* buffer, size_t length)
{
    static_cast<QByteArray*>(data)->append(static_cast<const char*>(buffer), qsizetype(length));
    return la_ssize_t(length);
}

} // namespace

QByteArray makeUpdateTestArchive(const std::vector<UpdateTestEntry>& entries)
{
    QByteArray bytes;
    archive* writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    archive_write_add_filter_gzip(writer);
    archive_write_set_bytes_in_last_block(writer, 1);
    archive_write_open2(writer, &bytes, nullptr, appendToTestArchive, nullptr, nullptr);
    for (const UpdateTestEntry& spec : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, spec.path.toUtf8().constData());
        archive_entry_set_perm(entry, mode_t(spec.mode));
        switch (spec.type) {
        case UpdateTestEntry::Type::file:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, spec.content.size());
            break;
        case UpdateTestEntry::Type::folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case UpdateTestEntry::Type::symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, spec.linkTarget.toUtf8().constData());
            break;
        case UpdateTestEntry::Type::hardlink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, spec.linkTarget.toUtf8().constData());
            break;
        case UpdateTestEntry::Type::fifo:
            archive_entry_set_filetype(entry, AE_IFIFO);
            break;
        case UpdateTestEntry::Type::characterDevice:
            archive_entry_set_filetype(entry, AE_IFCHR);
            archive_entry_set_rdevmajor(entry, 1);
            archive_entry_set_rdevminor(entry, 3);
            break;
        }
        EXPECT_EQ(archive_write_header(writer, entry), ARCHIVE_OK) << archive_error_string(writer);
        if (spec.type == UpdateTestEntry::Type::file && !spec.content.isEmpty())
            archive_write_data(writer, spec.content.constData(), size_t(spec.content.size()));
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return bytes;
}

std::vector<UpdateTestEntry> updateTestVersionEntries(std::int64_t build, int fillerFiles)
{
    std::vector<UpdateTestEntry> entries{
        UpdateTestEntry::folder(QStringLiteral("bin")),
        UpdateTestEntry::file(QStringLiteral("bin/fablewisp"),
                              QByteArray("#!/bin/sh\necho ") + QByteArray::number(build) + "\n", 0755),
        UpdateTestEntry::file(QStringLiteral("build-info.json"),
                              QByteArray(R"({"version": "0.)") + QByteArray::number(build) +
                                  R"(.0", "build": )" + QByteArray::number(build) + "}"),
    };
    for (int i = 0; i < fillerFiles; ++i)
        entries.push_back(
            UpdateTestEntry::file(QStringLiteral("share/filler-%1.txt").arg(i), QByteArray(512, 'x')));
    return entries;
}

void writeUpdateTestVersion(const QString& folder, std::int64_t build)
{
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/bin")));
    QFile program(folder + QStringLiteral("/bin/fablewisp"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(QByteArray("#!/bin/sh\necho ") + QByteArray::number(build) + "\n");
    program.close();
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                           QFileDevice::ExeOther);
    QFile facts(folder + QStringLiteral("/build-info.json"));
    ASSERT_TRUE(facts.open(QIODevice::WriteOnly));
    facts.write(QByteArray(R"({"build": )") + QByteArray::number(build) + "}");
}

} // namespace plumora::testing
