#include "TestSupport/SmallTmpfs.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace plumora::testing {

namespace {
constexpr auto fillerName = ".filler";
}

std::unique_ptr<SmallTmpfs> SmallTmpfs::mount(qint64 bytes, QString* whyNot)
{
    std::unique_ptr<SmallTmpfs> disk(new SmallTmpfs);
    if (!disk->m_dir.isValid()) {
        *whyNot = QStringLiteral("no temporary folder");
        return nullptr;
    }
    const QByteArray target = QFile::encodeName(disk->m_dir.path());
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        *whyNot = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    disk->m_mounted = true;
    return disk;
}

SmallTmpfs::~SmallTmpfs()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void SmallTmpfs::fill()
{
    const QByteArray filler = QFile::encodeName(QDir(path()).filePath(QLatin1StringView(fillerName)));
    const int descriptor = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return;
    const QByteArray block(4096, 'f');
    // Whole blocks first, then single bytes, until not one more fits.
    while (::write(descriptor, block.constData(), std::size_t(block.size())) > 0) {
    }
    while (::write(descriptor, block.constData(), 1) > 0) {
    }
    ::close(descriptor);
}

void SmallTmpfs::release()
{
    QFile::remove(QDir(path()).filePath(QLatin1StringView(fillerName)));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace plumora::testing
