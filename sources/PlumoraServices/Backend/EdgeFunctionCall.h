#pragma once

#include "PlumoraServices/Backend/BackendExchange.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

namespace plumora {

class BackendClient;

// One call of an edge function for the signed-in user, as the proxies make it: POST
// "/functions/v1/<name>" with `body` of `contentType`. The bearer is the session's token, set on
// this request alone; a 401 refreshes the session once and sends again.
namespace EdgeFunctionCall {

// Whether the call cannot go out at all: no client, or no signed-in session.
bool lacksSession(const std::shared_ptr<BackendClient>& client);

// Any 2xx or 3xx answer. A status of 400 or more, a dropped connection and the client's
// time-out throw a BackendError, as does a refused refresh.
QCoro::Task<BackendHttpReply> invoke(std::shared_ptr<BackendClient> client, QString name, QByteArray body,
                                     QByteArray contentType);

// The failure means the user must sign in again: the refresh failed or was refused, or the
// function refused the refreshed token too.
bool needsSignIn(std::exception_ptr error);

} // namespace EdgeFunctionCall

} // namespace plumora
