#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace plumora::testing {

// A tiny tmpfs mounted on a fresh temporary folder for the object's lifetime, so a test meets a
// full disk for real: writes fail with ENOSPC once fill() has taken every block. Mounting needs
// root (or a user namespace); where it cannot be done, mount() answers null and `whyNot` says
// why, and the test skips.
class SmallTmpfs
{
public:
    static std::unique_ptr<SmallTmpfs> mount(qint64 bytes, QString* whyNot);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    QString path() const { return m_dir.path(); }
    // Takes every free block with a filler file; what is already there stays.
    void fill();
    // Frees what fill() took.
    void release();

private:
    SmallTmpfs() = default;

    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// The bytes of the file at `path`, or a null array when it cannot be read.
QByteArray fileBytes(const QString& path);

} // namespace plumora::testing

// Skips the test when no tmpfs can be mounted here, saying why.
#define PLUMORA_MOUNT_SMALL_TMPFS_OR_SKIP(variable, bytes)                                                   \
    QString variable##WhyNot;                                                                                \
    const std::unique_ptr<::plumora::testing::SmallTmpfs> variable =                                         \
        ::plumora::testing::SmallTmpfs::mount((bytes), &variable##WhyNot);                                   \
    if (!variable)                                                                                           \
    GTEST_SKIP() << "no small tmpfs can be mounted here (" << variable##WhyNot.toStdString()                 \
                 << "); the full-disk case is not run"
