#include "PlumoraPlatformKit/Capture/FfmpegLibrary.h"
#include "PlumoraPlatformKit/Capture/FfmpegSupport.h"

#include "TestSupport/QtPrinters.h"

#include <QStringList>

#include <gmock/gmock.h>

namespace plumora {
namespace {

QStringList unresolvedFunctions(const FfmpegFunctions& av)
{
    QStringList missing;
#define PLUMORA_FFMPEG_CHECK(part, name)                                                                     \
    if (!av.name)                                                                                            \
        missing << QStringLiteral(#name);
    PLUMORA_FFMPEG_FUNCTIONS(PLUMORA_FFMPEG_CHECK)
#undef PLUMORA_FFMPEG_CHECK
    return missing;
}

TEST(FfmpegLibraryOpening, TheInstalledLibrariesResolveEveryFunction)
{
    const FfmpegLibrary& library = FfmpegLibrary::installed();
    ASSERT_NE(library.functions(), nullptr) << library.error().toStdString();
    EXPECT_TRUE(library.error().isEmpty());
    EXPECT_THAT(unresolvedFunctions(*library.functions()), ::testing::IsEmpty());
    // A call through the table reaches FFmpeg's own function.
    EXPECT_EQ(ffmpeg::errorText(*library.functions(), AVERROR(ENOENT)),
              QStringLiteral("No such file or directory"));
    EXPECT_EQ(&FfmpegLibrary::installed(), &library);
}

struct MissingCase
{
    const char* name;
    FfmpegPart part;
    QByteArray absentName;
};

class FfmpegLibraryAbsent : public ::testing::TestWithParam<MissingCase>
{
};

TEST_P(FfmpegLibraryAbsent, NamesTheLibraryAndResolvesNothing)
{
    FfmpegLibraryNames names = compiledFfmpegLibraryNames();
    names[std::size_t(GetParam().part)] = GetParam().absentName;
    const FfmpegLibrary library(names);
    EXPECT_EQ(library.functions(), nullptr);
    EXPECT_THAT(library.error().toStdString(),
                ::testing::StartsWith("the FFmpeg library " + GetParam().absentName.toStdString() +
                                      " could not be loaded: "));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FfmpegLibraryAbsent,
    ::testing::Values(MissingCase{"notInstalled", FfmpegPart::avformat, "libavformat.so.0"},
                      // Another major version, as after an upgrade without a rebuild.
                      MissingCase{"otherMajorVersion", FfmpegPart::avcodec, "libavcodec.so.999"},
                      MissingCase{"lastOfTheFour", FfmpegPart::swscale, "libswscale.so.0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FfmpegLibraryOpening, ALibraryWithoutTheFunctionsNamesTheFirstMissingOne)
{
    // libavutil opens but exports none of the scaler's functions.
    FfmpegLibraryNames names = compiledFfmpegLibraryNames();
    const QByteArray avutil = names[std::size_t(FfmpegPart::avutil)];
    names[std::size_t(FfmpegPart::swscale)] = avutil;
    const FfmpegLibrary library(names);
    EXPECT_EQ(library.functions(), nullptr);
    EXPECT_EQ(library.error(), QStringLiteral("the FFmpeg library %1 lacks the function sws_getContext")
                                   .arg(QString::fromUtf8(avutil)));
}

} // namespace
} // namespace plumora
