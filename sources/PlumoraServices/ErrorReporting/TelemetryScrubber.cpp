#include "PlumoraServices/ErrorReporting/TelemetryScrubber.h"

#include <QDir>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

namespace plumora {

namespace {

// The words a secret-named field contains, compared with "_", "-" and case removed.
constexpr const char* kScrubberSecretKeyWords[] = {"password",      "passwd",    "secret", "token",
                                                   "authorization", "cookie",    "apikey", "credential",
                                                   "privatekey",    "passphrase"};

// QRegularExpression objects are reentrant, not thread-safe: each thread keeps its own.
const QRegularExpression& secretAssignmentPattern()
{
    // A secret-named field, its separator (with the quotes of JSON or headers) and its value,
    // which may start with an authorisation scheme word.
    static thread_local const QRegularExpression pattern(
        QStringLiteral(R"((\b[\w-]*(?:password|passwd|secret|token|authorization|cookie|api[_-]?key|)"
                       R"(credential|passphrase)[\w-]*)(["']?\s*[:=]\s*["']?))"
                       R"(((?:bearer|basic|token|digest)\s+)?[^\s"'&,;}\]]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& credentialSchemePattern()
{
    static thread_local const QRegularExpression pattern(
        QStringLiteral(R"(\b(bearer|basic)\s+[A-Za-z0-9._~+/=-]{4,})"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& jwtPattern()
{
    static thread_local const QRegularExpression pattern(
        QStringLiteral(R"(\beyJ[A-Za-z0-9_-]*\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*)"));
    return pattern;
}

const QRegularExpression& urlPattern()
{
    // Scheme, authority, then whatever follows up to white space or a closing quote.
    static thread_local const QRegularExpression pattern(
        QStringLiteral(R"(\b([A-Za-z][A-Za-z0-9+.-]*://)([^/\s?#"'<>]*)([^\s"'<>]*))"));
    return pattern;
}

const QRegularExpression& emailPattern()
{
    static thread_local const QRegularExpression pattern(
        QStringLiteral(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})"));
    return pattern;
}

// The login name as a word of its own, compiled once per thread and name.
const QRegularExpression& loginNamePattern(const QString& loginName)
{
    static thread_local QString compiledFor;
    static thread_local QRegularExpression pattern;
    if (compiledFor != loginName) {
        pattern = QRegularExpression(
            QStringLiteral("(?<![\\w.-])%1(?![\\w-])").arg(QRegularExpression::escape(loginName)),
            QRegularExpression::CaseInsensitiveOption);
        compiledFor = loginName;
    }
    return pattern;
}

QString replaceSecretAssignments(const QString& text)
{
    QString result = text;
    result.replace(secretAssignmentPattern(),
                   QStringLiteral("\\1\\2") + QLatin1String(TelemetryScrubber::redacted));
    return result.replace(credentialSchemePattern(),
                          QStringLiteral("\\1 ") + QLatin1String(TelemetryScrubber::redacted));
}

QString replaceUrls(const QString& text)
{
    QString result;
    qsizetype copied = 0;
    auto matches = urlPattern().globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        // User information before the host ("user:password@") goes with the path.
        QString authority = match.captured(2);
        authority = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
        result += match.captured(1) + authority;
        if (!match.captured(3).isEmpty())
            result += QLatin1Char('/') + QLatin1String(TelemetryScrubber::redacted);
        copied = match.capturedEnd();
    }
    result += QStringView(text).mid(copied);
    return result;
}

QString normalisedKey(const QString& key)
{
    QString normalised = key.toLower();
    normalised.remove(QLatin1Char('_'));
    normalised.remove(QLatin1Char('-'));
    normalised.remove(QLatin1Char(' '));
    return normalised;
}

} // namespace

TelemetryScrubber::TelemetryScrubber(Identity identity) : m_identity(std::move(identity))
{
    // A root home ("/") or a one-letter login would turn every path or word into a mark.
    if (QDir::cleanPath(m_identity.homePath) == QLatin1String("/"))
        m_identity.homePath.clear();
    while (m_identity.homePath.size() > 1 && m_identity.homePath.endsWith(QLatin1Char('/')))
        m_identity.homePath.chop(1);
    if (m_identity.loginName.size() < 2)
        m_identity.loginName.clear();
}

TelemetryScrubber TelemetryScrubber::forCurrentUser()
{
    QString login;
    if (const passwd* entry = ::getpwuid(::getuid()))
        login = QString::fromLocal8Bit(entry->pw_name);
    if (login.isEmpty())
        login = qEnvironmentVariable("USER");
    return TelemetryScrubber(Identity{QDir::homePath(), login});
}

QString TelemetryScrubber::scrub(const QString& text) const
{
    if (text.isEmpty())
        return text;
    QString result = replaceSecretAssignments(text);
    result.replace(jwtPattern(), QLatin1String(redacted));
    result = replaceUrls(result);
    result.replace(emailPattern(), QStringLiteral("[email]"));
    if (!m_identity.homePath.isEmpty())
        result.replace(m_identity.homePath, QStringLiteral("~"));
    if (!m_identity.loginName.isEmpty())
        result.replace(loginNamePattern(m_identity.loginName), QStringLiteral("[user]"));
    return result;
}

QString TelemetryScrubber::scrubValue(const QString& key, const QString& value) const
{
    if (isSecretKey(key))
        return QLatin1String(redacted);
    return scrub(value);
}

bool TelemetryScrubber::isSecretKey(const QString& key)
{
    const QString normalised = normalisedKey(key);
    for (const char* word : kScrubberSecretKeyWords)
        if (normalised.contains(QLatin1String(word)))
            return true;
    return false;
}

} // namespace plumora
