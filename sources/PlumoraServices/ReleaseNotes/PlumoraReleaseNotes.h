#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/JsonRecordFields.h"
#include "PlumoraAppSupport/ResourceBundle.h"

#include <QNetworkReply>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace plumora {

// Where a release notes document came from; the page words its heading and footer by it.
enum class PlumoraReleaseNotesSource { bundledCurrentVersion, latestPublishedManifest, fallback };

// Notes text split into an introduction and a list of highlights.
struct PlumoraReleaseNotesBody
{
    QStringList introLines;
    QStringList highlightLines;

    // Blank lines carry no meaning; a line starting "- ", "* " or "• " is a highlight, and every
    // line after the first highlight belongs to the highlights.
    static PlumoraReleaseNotesBody parse(const QString& text);

    bool operator==(const PlumoraReleaseNotesBody&) const = default;
};

struct PlumoraReleaseNotesDocument
{
    QString version;
    std::optional<QString> build;
    // The notes as written.
    QString rawText;
    // Companions the release lists as enabled; only the published manifest has them.
    QStringList companionIDs;
    PlumoraReleaseNotesSource source = PlumoraReleaseNotesSource::fallback;

    // Parsed from rawText on every read.
    PlumoraReleaseNotesBody body() const { return PlumoraReleaseNotesBody::parse(rawText); }

    bool operator==(const PlumoraReleaseNotesDocument&) const = default;
};

// The release manifest published beside the update feed ("fablewisp-latest.json"). Only the
// version is required; a value of another JSON type fails the whole manifest.
struct PlumoraReleaseManifest
{
    QString version;
    std::optional<QString> build;
    std::optional<QString> releaseNotes;
    std::optional<std::vector<QString>> enabledCompanionIDs;

    bool operator==(const PlumoraReleaseManifest&) const = default;
    static constexpr auto jsonFields()
    {
        using R = PlumoraReleaseManifest;
        return std::tuple{record::field("version", &R::version), record::field("build", &R::build),
                          record::field("release_notes", &R::releaseNotes),
                          record::field("enabled_companion_ids", &R::enabledCompanionIDs)};
    }
};
PLUMORA_JSON_RECORD_EXTERN(PlumoraReleaseManifest);

// The manifest could not be fetched (the request failed before any HTTP answer). The path is
// the manifest's address.
class ReleaseNotesFetchError : public IoError
{
public:
    ReleaseNotesFetchError(const QUrl& url, QNetworkReply::NetworkError code, const QString& message);
    QNetworkReply::NetworkError code() const { return m_code; }

private:
    QNetworkReply::NetworkError m_code;
};

namespace PlumoraReleaseNotesLoader {

inline constexpr auto fallbackText = "Latest Fablewisp improvements and fixes.";
inline constexpr auto manifestFileName = "fablewisp-latest.json";

// The notes file "<version>.md" at the top of the bundle, read whole; none when it is missing,
// unreadable or not UTF-8.
std::optional<PlumoraReleaseNotesDocument> bundledDocument(const QString& version,
                                                           const ResourceBundle& resourceBundle);
// The running version's notes; none for a missing or blank version.
std::optional<PlumoraReleaseNotesDocument> currentBundledDocument(const std::optional<QString>& appVersion,
                                                                  const ResourceBundle& resourceBundle);
PlumoraReleaseNotesDocument fallbackDocument(const QString& version);
// The manifest beside the feed file: same scheme and host, last path component replaced.
std::optional<QUrl> latestManifestURL(const std::optional<QString>& feedURLString);

// The largest manifest read: a page of notes and a few names are a few kilobytes.
inline constexpr std::int64_t maxManifestBytes = 1024 * 1024;

// No address, a non-HTTP or non-2xx answer, or blank notes give no document. A failed request,
// one still unfinished at `deadline` on `clock` (however slowly it arrives) or a manifest beyond
// maxManifestBytes throws ReleaseNotesFetchError; a malformed manifest throws JsonDecodeError.
QCoro::Task<std::optional<PlumoraReleaseNotesDocument>>
fetchLatestPublishedDocument(std::optional<QString> feedURLString, QNetworkAccessManager& session,
                             Clock& clock, Duration deadline = std::chrono::seconds(15));
// The document a fetched manifest gives.
std::optional<PlumoraReleaseNotesDocument> documentFromManifest(const PlumoraReleaseManifest& manifest);

} // namespace PlumoraReleaseNotesLoader

} // namespace plumora
