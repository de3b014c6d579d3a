#include "PlumoraServices/Speech/SpeechReplyCache.h"

#include "PlumoraAppSupport/AtomicFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace plumora {

namespace {

constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString cacheFileExtension(ElevenLabsSpeechRequestKind kind)
{
    return kind == ElevenLabsSpeechRequestKind::timed ? QStringLiteral("json") : QStringLiteral("bin");
}

struct SpeechCacheEntry
{
    QString path;
    QString name;
    QDateTime modified;
    std::int64_t size = 0;
};

} // namespace

SpeechReplyCache::SpeechReplyCache(QString folder, Bounds bounds)
    : m_folder(std::move(folder)), m_bounds(bounds)
{
}

std::optional<QString> SpeechReplyCache::resolvedDirectory()
{
    if (m_resolved)
        return m_resolved;
    if (m_folder.isEmpty())
        return std::nullopt;
    QDir dir;
    if (!dir.mkpath(m_folder))
        return std::nullopt;
    // Only the folder itself is ours to restrict; its parents are the user's caches.
    QFile::setPermissions(m_folder, ownerOnlyFolder);
    m_resolved = m_folder;
    return m_resolved;
}

std::optional<QString> SpeechReplyCache::cacheFilePath(const QString& key, ElevenLabsSpeechRequestKind kind)
{
    const std::optional<QString> folder = resolvedDirectory();
    if (!folder)
        return std::nullopt;
    return *folder + u'/' + key + u'.' + cacheFileExtension(kind);
}

QByteArray SpeechReplyCache::readAndTouch(const QString& key, ElevenLabsSpeechRequestKind kind,
                                          const QDateTime& now)
{
    const std::optional<QString> path = cacheFilePath(key, kind);
    if (!path)
        return {};
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    file.close();
    if (!bytes.isEmpty())
        touch(*path, now);
    return bytes;
}

void SpeechReplyCache::store(const QByteArray& bytes, const QString& key, ElevenLabsSpeechRequestKind kind,
                             const QDateTime& now)
{
    if (bytes.isEmpty())
        return;
    const std::optional<QString> path = cacheFilePath(key, kind);
    if (!path)
        return;
    // A cache entry that cannot be written is simply not cached.
    if (writeFileAtomically(*path, bytes, ownerOnlyFile))
        return;
    touch(*path, now);
    enforceBounds();
}

void SpeechReplyCache::remove(const QString& key, ElevenLabsSpeechRequestKind kind)
{
    if (const std::optional<QString> path = cacheFilePath(key, kind))
        QFile::remove(*path);
}

void SpeechReplyCache::touch(const QString& path, const QDateTime& now)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        file.setFileTime(now, QFileDevice::FileModificationTime);
}

void SpeechReplyCache::enforceBounds()
{
    if (!m_resolved)
        return;
    QDir dir(*m_resolved);
    if (!dir.exists())
        return;
    // Hidden files are left out of the listing; folders and links are skipped below.
    const QFileInfoList listing = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    std::vector<SpeechCacheEntry> entries;
    entries.reserve(size_t(listing.size()));
    std::int64_t total = 0;
    for (const QFileInfo& info : listing) {
        if (!info.isFile() || info.isSymLink())
            continue;
        const QDateTime modified = info.lastModified();
        SpeechCacheEntry entry{.path = info.absoluteFilePath(),
                               .name = info.fileName(),
                               .modified = modified.isValid() ? modified : QDateTime::fromSecsSinceEpoch(0),
                               .size = std::max<std::int64_t>(0, info.size())};
        total += entry.size;
        entries.push_back(std::move(entry));
    }
    qsizetype count = qsizetype(entries.size());
    const auto withinBounds = [&] { return count <= m_bounds.fileCount && total <= m_bounds.totalBytes; };
    if (withinBounds())
        return;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SpeechCacheEntry& left, const SpeechCacheEntry& right) {
                         if (left.modified != right.modified)
                             return left.modified < right.modified;
                         return left.name < right.name;
                     });
    for (const SpeechCacheEntry& entry : entries) {
        if (withinBounds())
            break;
        // A file that will not go still counts as gone for this pass.
        QFile::remove(entry.path);
        --count;
        total -= entry.size;
    }
}

} // namespace plumora
