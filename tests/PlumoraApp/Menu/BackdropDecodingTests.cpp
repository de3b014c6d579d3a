#include "PlumoraApp/Menu/MenuBackdropDecoding.h"
#include "PlumoraApp/Menu/PlumoraMenuHeaderBackdrop.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

QString backdropClip()
{
    return PlumoraMenuHeaderBackdrop::videoUrl(PlumoraAppResourceBundle::bundle(), "MenuHeaderBackdrop",
                                               "mp4")
        .value_or(QUrl())
        .toLocalFile();
}

// What one decoding announced.
struct Outcome
{
    std::vector<int> pictureSlots;
    std::vector<QImage> pictures;
    std::optional<int> passLength;
    std::optional<QString> failure;

    bool over() const { return passLength || failure; }
};

class BackdropDecodingTest : public ::testing::Test
{
protected:
    std::unique_ptr<MenuBackdropDecoding> decode(MenuBackdropDecoding::Request request)
    {
        auto decoding = std::make_unique<MenuBackdropDecoding>(std::move(request));
        QObject::connect(decoding.get(), &MenuBackdropDecoding::pictureArrived,
                         [this](int slot, const QImage& picture) {
                             outcome.pictureSlots.push_back(slot);
                             outcome.pictures.push_back(picture);
                         });
        QObject::connect(decoding.get(), &MenuBackdropDecoding::passEnded,
                         [this](int length) { outcome.passLength = length; });
        QObject::connect(decoding.get(), &MenuBackdropDecoding::failed,
                         [this](const QString& reason) { outcome.failure = reason; });
        decoding->start();
        return decoding;
    }

    // A stand-in decoder: a shell script.
    QString script(const QString& name, const QByteArray& body)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    QString streamFile(const QByteArray& bytes)
    {
        const QString path = folder.filePath(QStringLiteral("stream.bin"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder;
    Outcome outcome;
};

TEST_F(BackdropDecodingTest, TheDecoderSendsEveryShownSlotOfAPassAtTheSizeAsked)
{
    const QString clip = backdropClip();
    ASSERT_FALSE(clip.isEmpty());
    auto decoding = decode({.program = MenuBackdropDecoding::defaultProgram(),
                            .video = clip,
                            .pixels = QSize(448, 64),
                            .cornerRadiusPixels = 24});
    ASSERT_TRUE(waitUntil([&] { return outcome.over(); }, 15s));
    ASSERT_EQ(outcome.failure, std::nullopt) << outcome.failure->toStdString();
    // The 8-second clip at 12 pictures a second.
    EXPECT_EQ(outcome.passLength, 96);
    ASSERT_EQ(outcome.pictureSlots.size(), 96u);
    for (size_t slot = 0; slot < outcome.pictureSlots.size(); ++slot)
        ASSERT_EQ(outcome.pictureSlots[slot], int(slot));
    const QImage& first = outcome.pictures.front();
    EXPECT_EQ(first.size(), QSize(448, 64));
    // Deep blue and violet edge to edge, the corners rounded off.
    const QColor middle = first.pixelColor(224, 32);
    EXPECT_GT(middle.blue(), middle.green() + 20) << middle.name().toStdString();
    EXPECT_EQ(first.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(first.pixelColor(446, 62).alpha(), 0);
    EXPECT_NE(outcome.pictures[0], outcome.pictures[48]) << "the clip stands still";
}

struct FailureCase
{
    const char* name;
    // The stand-in's script; STREAM names a file holding the bytes below.
    QByteArray script;
    QByteArray stream;
    const char* reason;
};

class BackdropDecodingFailure : public BackdropDecodingTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(BackdropDecodingFailure, FailsOnceWithAReason)
{
    QByteArray body = GetParam().script;
    body.replace("STREAM", streamFile(GetParam().stream).toLocal8Bit());
    auto decoding = decode({.program = script("decoder", body),
                            .video = QStringLiteral("clip.mp4"),
                            .pixels = QSize(4, 2),
                            .silenceLimit = 300ms});
    ASSERT_TRUE(waitUntil([&] { return outcome.over(); }));
    EXPECT_EQ(outcome.passLength, std::nullopt);
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_TRUE(outcome.failure->contains(QLatin1String(GetParam().reason)))
        << outcome.failure->toStdString();
    EXPECT_TRUE(outcome.pictureSlots.empty());
}

QByteArray oneGoodPictureThenEnd()
{
    QImage picture(4, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::blue);
    return MenuBackdropStream::header(QSize(4, 2)) + MenuBackdropStream::frameRecord(0, picture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackdropDecodingFailure,
    ::testing::Values(
        FailureCase{"crashes", "echo 'decoder lost' >&2; kill -SEGV $$", {}, "it crashed (decoder lost)"},
        FailureCase{"hangs", "exec sleep 30", {}, "it sent nothing for 300 ms"},
        FailureCase{"hangsAfterTheHeader", "head -c 16 STREAM; exec sleep 30", oneGoodPictureThenEnd(),
                    "it sent nothing for 300 ms"},
        FailureCase{"exitsWithAnError", "echo 'no such clip' >&2; exit 1", {}, "status 1 (no such clip)"},
        FailureCase{"stopsShortAndExitsCleanly", "head -c 30 STREAM", oneGoodPictureThenEnd(),
                    "stopped short"},
        FailureCase{"sendsAnotherSize", "cat STREAM", MenuBackdropStream::header(QSize(8, 8)),
                    "8x8 where 4x2"},
        FailureCase{"sendsNothing", "exit 0", {}, "empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackdropDecodingTest, ADecoderThatCannotStartFails)
{
    auto decoding =
        decode({.program = folder.filePath("no-such-decoder"), .video = "clip.mp4", .pixels = QSize(4, 2)});
    ASSERT_TRUE(waitUntil([&] { return outcome.over(); }));
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_TRUE(outcome.failure->contains("could not start")) << outcome.failure->toStdString();
}

TEST_F(BackdropDecodingTest, TheDecoderRefusesAFileThatIsNoClip)
{
    QFile notAClip(folder.filePath("clip.mp4"));
    ASSERT_TRUE(notAClip.open(QIODevice::WriteOnly));
    notAClip.write("not really a video");
    notAClip.close();
    auto decoding = decode({.program = MenuBackdropDecoding::defaultProgram(),
                            .video = notAClip.fileName(),
                            .pixels = QSize(4, 2)});
    ASSERT_TRUE(waitUntil([&] { return outcome.over(); }));
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_TRUE(outcome.failure->contains("cannot be opened")) << outcome.failure->toStdString();
}

TEST_F(BackdropDecodingTest, LettingTheDecodingGoStopsTheChild)
{
    const QString pidFile = folder.filePath("pid");
    auto decoding =
        decode({.program = script("decoder", "echo $$ > '" + pidFile.toLocal8Bit() + "'; exec sleep 30"),
                .video = "clip.mp4",
                .pixels = QSize(4, 2)});
    QByteArray pid;
    ASSERT_TRUE(waitUntil([&] {
        QFile file(pidFile);
        pid = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
        return !pid.isEmpty();
    }));
    ASSERT_TRUE(QDir("/proc/" + pid).exists());
    decoding.reset();
    EXPECT_FALSE(QDir("/proc/" + pid).exists()) << "the decoder goes on after the panel closed";
    EXPECT_FALSE(outcome.over());
}

} // namespace
} // namespace plumora::testing
