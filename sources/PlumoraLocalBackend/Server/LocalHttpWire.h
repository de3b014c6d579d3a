#pragma once

#include "PlumoraLocalBackend/LocalHttp.h"

#include <QByteArray>
#include <QHttpServerRequest>

namespace plumora {

// The few pieces of HTTP/1.1 the transport writes itself: Qt 6.4's responder cannot send a
// chunked body piece by piece, so every answer goes out on the socket in these forms.
namespace localHttpWire {

QByteArray methodName(QHttpServerRequest::Method method);
// "HTTP/1.1 <status> <reason>" and its line break.
QByteArray statusLine(int status);
// The status line and the headers, ending with the blank line. `bodyLength` adds a
// Content-Length; a streamed head says Transfer-Encoding: chunked instead.
QByteArray head(int status, const LocalHeaderList& headers, qsizetype bodyLength);
QByteArray chunkedHead(int status, const LocalHeaderList& headers);
QByteArray chunk(const QByteArray& bytes);
QByteArray lastChunk();

} // namespace localHttpWire

} // namespace plumora
