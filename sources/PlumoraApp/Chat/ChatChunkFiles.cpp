#include "PlumoraApp/Chat/ChatChunkFiles.h"

#include "PlumoraAppSupport/AtomicFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace plumora::ChatChunkFiles {

namespace {

std::optional<qint64> parseSignedDecimal(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Accumulated as a negative value, which reaches the minimum without overflowing.
    qint64 value = 0;
    for (const QChar character : text) {
        if (character < u'0' || character > u'9')
            return std::nullopt;
        const int digit = character.unicode() - u'0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return -value;
}

// The name without its last two extensions ("7.json.enc" and "7.enc" both give "7").
QString stripTwoExtensions(const QString& name)
{
    QString stem = name;
    for (int round = 0; round < 2; ++round) {
        const qsizetype dot = stem.lastIndexOf(u'.');
        if (dot < 0)
            break;
        stem.truncate(dot);
    }
    return stem;
}

QStringList visibleFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
}

} // namespace

QString fileName(qint64 chunkSequence)
{
    return QString::number(chunkSequence) + QStringLiteral(".json.enc");
}

std::optional<qint64> chunkNumber(const QString& name)
{
    if (!name.endsWith(QStringLiteral(".enc")))
        return std::nullopt;
    return parseSignedDecimal(stripTwoExtensions(name));
}

std::optional<qint64> quarantinedNumber(const QString& name)
{
    const QString stem = stripTwoExtensions(name);
    const qsizetype dash = stem.indexOf(u'-');
    if (dash <= 0)
        return std::nullopt;
    return parseSignedDecimal(QStringView(stem).left(dash));
}

QByteArray associatedData(qint64 version, const QString& safeID, const QString& companionID,
                          qint64 chunkSequence)
{
    return (QString::number(version) + u':' + safeID + u':' + companionID + u':' +
            QString::number(chunkSequence))
        .toUtf8();
}

bool isSafePathComponent(const QString& component)
{
    return !component.isEmpty() && component != QStringLiteral(".") && component != QStringLiteral("..") &&
           !component.contains(u'/') && !component.contains(u'\\') && !component.contains(QChar(0));
}

std::vector<NumberedFile> listChunkFiles(const QString& folder)
{
    std::vector<NumberedFile> files;
    for (const QString& name : visibleFiles(folder)) {
        if (const std::optional<qint64> number = chunkNumber(name))
            files.push_back({folder + u'/' + name, *number});
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& left, const auto& right) { return left.number < right.number; });
    return files;
}

std::vector<qint64> listQuarantinedNumbers(const QString& folder)
{
    std::vector<qint64> numbers;
    for (const QString& name : visibleFiles(folder)) {
        if (const std::optional<qint64> number = quarantinedNumber(name))
            numbers.push_back(*number);
    }
    return numbers;
}

std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes)
{
    if (const std::optional<IoError> failure = writeFileAtomically(path, bytes))
        return QString::fromStdString(failure->what());
    return std::nullopt;
}

std::optional<QString> quarantine(const QString& chunkPath, const QString& quarantineFolder,
                                  qint64 chunkSequence, qint64 nowSeconds)
{
    if (!QDir().mkpath(quarantineFolder))
        return QStringLiteral("cannot create the quarantine folder");
    const QString stem = QString::number(chunkSequence) + u'-' + QString::number(nowSeconds);
    QString target = quarantineFolder + u'/' + stem + QStringLiteral(".json.enc");
    // Two chunks of one number set aside in the same second must not meet at one name.
    for (int extra = 1; QFileInfo::exists(target); ++extra)
        target = quarantineFolder + u'/' + stem + u'-' + QString::number(extra) + QStringLiteral(".json.enc");
    QFile source(chunkPath);
    if (!source.copy(target))
        return source.errorString();
    if (!QFileInfo::exists(target))
        return QStringLiteral("the copy is missing");
    if (!QFile::remove(chunkPath))
        return QStringLiteral("cannot remove the original");
    return std::nullopt;
}

} // namespace plumora::ChatChunkFiles
