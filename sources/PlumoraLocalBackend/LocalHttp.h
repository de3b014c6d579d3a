#pragma once

#include "PlumoraAppSupport/JsonFwd.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <memory>

namespace plumora {

using LocalHeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as the local backend sees it, whatever carried it (the loopback HTTP server, or a
// test calling the backend directly).
struct LocalRequest
{
    QByteArray method; // "GET", "POST", ...
    QString path;      // decoded, without the query
    QUrlQuery query;
    LocalHeaderList headers;
    QByteArray body;

    // The first header of that name (case-insensitive); empty when there is none.
    QByteArray header(const QByteArray& name) const;
    // The body as JSON; throws JsonDecodeError when it is not JSON.
    Json json() const;
    // The same, or null when it is not JSON, for handlers that refuse both alike.
    Json jsonOrNull() const;

    // A JSON POST to `pathAndQuery` as a client of the hosted protocols sends it: the project's
    // key, and the bearer (the key itself when none is given).
    static LocalRequest postJson(const QString& pathAndQuery, const Json& body, const QByteArray& apiKey,
                                 const QByteArray& bearer = {});
};

// The body of an answer written while it is produced (server-sent events, streamed audio). The
// handler writes and then finishes or aborts; the transport forwards each piece as it comes and
// calls cancel() when the caller goes away, which the producer must heed. What is written
// before the transport attaches (a handler may write before it returns the reply) is kept
// and handed over by attach().
class LocalReplyStream : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void write(const QByteArray& bytes);
    // The body is complete.
    void finish();
    // The body breaks off: the transport drops the connection so the caller sees a failure.
    void abort();
    // The caller went away; nothing written after this reaches anyone.
    void cancel();
    // The transport has connected to the signals: what was written meanwhile, and the end if
    // it came, are emitted now.
    void attach();

    bool isOpen() const { return !m_ended; }
    bool isCancelled() const { return m_cancelled; }

Q_SIGNALS:
    void bytesWritten(const QByteArray& bytes);
    void finished();
    void aborted();
    void cancelled();

private:
    enum class End { none, finished, aborted };

    bool m_ended = false;
    bool m_cancelled = false;
    bool m_attached = false;
    QByteArray m_pending;
    End m_pendingEnd = End::none;
};

// An answer: a status, headers and a whole body, or the head of a streamed body.
struct LocalReply
{
    int status = 200;
    LocalHeaderList headers;
    QByteArray body;
    // When set, `body` is ignored and the body is what the stream writes.
    std::shared_ptr<LocalReplyStream> stream;

    static LocalReply json(const Json& body, int status = 200);
    static LocalReply bytes(QByteArray body, QByteArray contentType, int status = 200);
    static LocalReply empty(int status = 204);
    // A streamed body with this content type ("text/event-stream", "audio/mpeg", ...).
    static LocalReply streamed(std::shared_ptr<LocalReplyStream> stream, QByteArray contentType,
                               int status = 200);

    LocalReply withHeader(QByteArray name, QByteArray value) &&;
    QByteArray header(const QByteArray& name) const;
};

} // namespace plumora
