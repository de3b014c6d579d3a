#include "PlumoraLocalBackend/LocalHttp.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace plumora {
namespace {

// What a transport sees of a stream, in order.
QStringList observe(LocalReplyStream& stream)
{
    auto seen = std::make_shared<QStringList>();
    QObject::connect(&stream, &LocalReplyStream::bytesWritten,
                     [seen](const QByteArray& bytes) { *seen << QString::fromUtf8(bytes); });
    QObject::connect(&stream, &LocalReplyStream::finished, [seen] { *seen << QStringLiteral("<end>"); });
    QObject::connect(&stream, &LocalReplyStream::aborted, [seen] { *seen << QStringLiteral("<abort>"); });
    stream.attach();
    stream.write("late");
    return *seen;
}

// A handler may write, and even end, before it returns the reply the transport attaches to.
TEST(LocalReplyStream, KeepsWhatWasWrittenBeforeTheTransportAttached)
{
    LocalReplyStream finished;
    finished.write("one ");
    finished.write("two");
    finished.finish();
    EXPECT_EQ(observe(finished), QStringList({"one two", "<end>"}));

    LocalReplyStream aborted;
    aborted.write("partial");
    aborted.abort();
    EXPECT_EQ(observe(aborted), QStringList({"partial", "<abort>"}));

    LocalReplyStream open;
    open.write("early");
    EXPECT_EQ(observe(open), QStringList({"early", "late"}));
}

TEST(LocalReplyStream, ACancelledStreamHandsNothingOver)
{
    LocalReplyStream stream;
    stream.write("unread");
    stream.cancel();
    EXPECT_TRUE(observe(stream).isEmpty());
}

} // namespace
} // namespace plumora
