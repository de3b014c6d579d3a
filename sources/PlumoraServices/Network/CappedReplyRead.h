#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

class QNetworkReply;

namespace plumora {

// What one reply may cost: the most bytes its body may have, and the time by which the whole
// exchange must have ended (an overall deadline: a body that trickles in a byte at a time ends
// at it too).
struct ReplyLimits
{
    std::int64_t maxBodyBytes = 0;
    Duration deadline{0};
};

enum class CappedReplyEnd {
    finished, // the reply ended by itself (with or without a network error)
    tooLarge, // the body outgrew maxBodyBytes; the reply was aborted
    timedOut, // the exchange was still open at the deadline; the reply was aborted
};

struct CappedReply
{
    CappedReplyEnd end = CappedReplyEnd::finished;
    // What was read, never more than maxBodyBytes.
    QByteArray body;
    ReplyLimits limits;

    bool endedByLimit() const { return end != CappedReplyEnd::finished; }
    // "the reply is larger than 4 MiB", "no answer within 15 s"; empty when finished.
    QString limitFailure() const;
};

// Waits for `reply` to finish, reading its body as it arrives so that no more than
// `limits.maxBodyBytes` (and a small read buffer) is ever held. A body that outgrows the cap,
// or an exchange still open at `limits.deadline` on `clock`, aborts the reply; the result says
// which. The reply stays the caller's and must outlive the wait. Main thread.
QCoro::Task<CappedReply> readCappedReply(Clock& clock, QNetworkReply& reply, ReplyLimits limits);

// "4 MiB", "640 KiB", "12 bytes": a cap as a person reads it.
QString byteCountText(std::int64_t bytes);

} // namespace plumora
