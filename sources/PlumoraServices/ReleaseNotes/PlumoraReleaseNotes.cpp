#include "PlumoraServices/ReleaseNotes/PlumoraReleaseNotes.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraServices/Network/CappedReplyRead.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStringDecoder>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace plumora {

namespace {

bool isLineBreak(QChar character)
{
    switch (character.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString line;
    for (const QChar character : text) {
        if (isLineBreak(character))
            lines.append(std::exchange(line, QString()));
        else
            line.append(character);
    }
    lines.append(line);
    return lines;
}

bool isBullet(const QString& line)
{
    return line.startsWith(QLatin1String("- ")) || line.startsWith(QLatin1String("* ")) ||
           line.startsWith(QStringLiteral("\u2022 "));
}

} // namespace

PlumoraReleaseNotesBody PlumoraReleaseNotesBody::parse(const QString& text)
{
    PlumoraReleaseNotesBody body;
    bool inHighlights = false;
    for (const QString& rawLine : splitLines(text)) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        if (isBullet(line)) {
            inHighlights = true;
            body.highlightLines.append(line.mid(2).trimmed());
        } else if (inHighlights) {
            body.highlightLines.append(line);
        } else {
            body.introLines.append(line);
        }
    }
    if (body.introLines.isEmpty() && body.highlightLines.isEmpty())
        body.introLines.append(QString::fromLatin1(PlumoraReleaseNotesLoader::fallbackText));
    return body;
}

PLUMORA_JSON_RECORD_INSTANTIATE(PlumoraReleaseManifest);

ReleaseNotesFetchError::ReleaseNotesFetchError(const QUrl& url, QNetworkReply::NetworkError code,
                                               const QString& message)
    : IoError(url.toString(), message), m_code(code)
{
}

namespace PlumoraReleaseNotesLoader {

std::optional<PlumoraReleaseNotesDocument> bundledDocument(const QString& version,
                                                           const ResourceBundle& resourceBundle)
{
    const auto path = resourceBundle.filePath(version, QStringLiteral("md"));
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return PlumoraReleaseNotesDocument{
        version, std::nullopt, std::move(text), {}, PlumoraReleaseNotesSource::bundledCurrentVersion};
}

std::optional<PlumoraReleaseNotesDocument> currentBundledDocument(const std::optional<QString>& appVersion,
                                                                  const ResourceBundle& resourceBundle)
{
    if (!appVersion)
        return std::nullopt;
    const QString version = appVersion->trimmed();
    if (version.isEmpty())
        return std::nullopt;
    return bundledDocument(version, resourceBundle);
}

PlumoraReleaseNotesDocument fallbackDocument(const QString& version)
{
    return {
        version, std::nullopt, QString::fromLatin1(fallbackText), {}, PlumoraReleaseNotesSource::fallback};
}

std::optional<QUrl> latestManifestURL(const std::optional<QString>& feedURLString)
{
    if (!feedURLString)
        return std::nullopt;
    const QString text = feedURLString->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    path = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (path.isEmpty() && !url.host().isEmpty())
        path = QStringLiteral("/");
    url.setPath(path + QLatin1String(manifestFileName));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

std::optional<PlumoraReleaseNotesDocument> documentFromManifest(const PlumoraReleaseManifest& manifest)
{
    const QString notes = manifest.releaseNotes.value_or(QString()).trimmed();
    if (notes.isEmpty())
        return std::nullopt;
    const QString trimmedVersion = manifest.version.trimmed();
    std::optional<QString> build;
    if (manifest.build && !manifest.build->trimmed().isEmpty())
        build = manifest.build->trimmed();
    return PlumoraReleaseNotesDocument{
        .version = trimmedVersion.isEmpty() ? manifest.version : trimmedVersion,
        .build = build,
        .rawText = notes,
        .companionIDs = manifest.enabledCompanionIDs ? QStringList(manifest.enabledCompanionIDs->begin(),
                                                                   manifest.enabledCompanionIDs->end())
                                                     : QStringList(),
        .source = PlumoraReleaseNotesSource::latestPublishedManifest,
    };
}

QCoro::Task<std::optional<PlumoraReleaseNotesDocument>>
fetchLatestPublishedDocument(std::optional<QString> feedURLString, QNetworkAccessManager& session,
                             Clock& clock, Duration deadline)
{
    const auto url = latestManifestURL(feedURLString);
    if (!url)
        co_return std::nullopt;
    QNetworkRequest request(*url);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        session.get(request), [](QNetworkReply* r) { r->deleteLater(); });
    // A server that never answers, or answers without end, would otherwise keep the page checking.
    const ReplyLimits limits{.maxBodyBytes = maxManifestBytes, .deadline = deadline};
    CappedReply read = co_await readCappedReply(clock, *reply, limits);
    if (read.endedByLimit())
        throw ReleaseNotesFetchError(*url, QNetworkReply::OperationCanceledError, read.limitFailure());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        // No HTTP answer at all: the request failed, or the address was not HTTP.
        if (reply->error() != QNetworkReply::NoError)
            throw ReleaseNotesFetchError(*url, reply->error(), reply->errorString());
        co_return std::nullopt;
    }
    const int code = status.toInt();
    if (code < 200 || code > 299)
        co_return std::nullopt;
    const QByteArray body = std::move(read.body);
    if (reply->error() != QNetworkReply::NoError)
        throw ReleaseNotesFetchError(*url, reply->error(), reply->errorString());
    co_return documentFromManifest(parseJson(body).get<PlumoraReleaseManifest>());
}

} // namespace PlumoraReleaseNotesLoader

} // namespace plumora
