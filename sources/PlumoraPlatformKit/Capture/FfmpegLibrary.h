#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace plumora {

// The FFmpeg libraries, in the order they depend on each other.
enum class FfmpegPart { avutil, avcodec, avformat, swscale };
inline constexpr std::size_t kFfmpegPartCount = 4;

// Every FFmpeg function the program calls, with the library that exports it. Only the headers
// are compiled in: the libraries are opened at run time, so that a launch that neither records
// nor checks speech audio never maps them (their dependencies are a large share of the
// program's start-up cost).
#define PLUMORA_FFMPEG_FUNCTIONS(X)                                                                          \
    X(avutil, av_strerror)                                                                                   \
    X(avutil, av_malloc)                                                                                     \
    X(avutil, av_free)                                                                                       \
    X(avutil, av_freep)                                                                                      \
    X(avutil, av_opt_set)                                                                                    \
    X(avutil, av_frame_alloc)                                                                                \
    X(avutil, av_frame_free)                                                                                 \
    X(avutil, av_frame_get_buffer)                                                                           \
    X(avutil, av_frame_make_writable)                                                                        \
    X(avutil, av_frame_unref)                                                                                \
    X(avcodec, av_packet_alloc)                                                                              \
    X(avcodec, av_packet_free)                                                                               \
    X(avcodec, av_packet_unref)                                                                              \
    X(avcodec, av_packet_rescale_ts)                                                                         \
    X(avcodec, avcodec_find_encoder)                                                                         \
    X(avcodec, avcodec_find_encoder_by_name)                                                                 \
    X(avcodec, avcodec_find_decoder)                                                                         \
    X(avcodec, avcodec_alloc_context3)                                                                       \
    X(avcodec, avcodec_free_context)                                                                         \
    X(avcodec, avcodec_open2)                                                                                \
    X(avcodec, avcodec_parameters_copy)                                                                      \
    X(avcodec, avcodec_parameters_from_context)                                                              \
    X(avcodec, avcodec_parameters_to_context)                                                                \
    X(avcodec, avcodec_send_frame)                                                                           \
    X(avcodec, avcodec_receive_packet)                                                                       \
    X(avcodec, avcodec_send_packet)                                                                          \
    X(avcodec, avcodec_receive_frame)                                                                        \
    X(avformat, avformat_alloc_context)                                                                      \
    X(avformat, avformat_alloc_output_context2)                                                              \
    X(avformat, avformat_free_context)                                                                       \
    X(avformat, avformat_open_input)                                                                         \
    X(avformat, avformat_close_input)                                                                        \
    X(avformat, avformat_find_stream_info)                                                                   \
    X(avformat, avformat_new_stream)                                                                         \
    X(avformat, avformat_query_codec)                                                                        \
    X(avformat, avformat_write_header)                                                                       \
    X(avformat, av_find_best_stream)                                                                         \
    X(avformat, av_guess_format)                                                                             \
    X(avformat, av_seek_frame)                                                                               \
    X(avformat, av_read_frame)                                                                               \
    X(avformat, av_interleaved_write_frame)                                                                  \
    X(avformat, av_write_trailer)                                                                            \
    X(avformat, avio_alloc_context)                                                                          \
    X(avformat, avio_context_free)                                                                           \
    X(avformat, avio_open)                                                                                   \
    X(avformat, avio_closep)                                                                                 \
    X(swscale, sws_getContext)                                                                               \
    X(swscale, sws_scale)                                                                                    \
    X(swscale, sws_freeContext)

// The resolved functions, each named as FFmpeg names it: `av.avformat_open_input(...)`.
struct FfmpegFunctions
{
#define PLUMORA_FFMPEG_MEMBER(part, name) decltype(&::name) name = nullptr;
    PLUMORA_FFMPEG_FUNCTIONS(PLUMORA_FFMPEG_MEMBER)
#undef PLUMORA_FFMPEG_MEMBER
};

// The file names (sonames) to open, one per part.
using FfmpegLibraryNames = std::array<QByteArray, kFfmpegPartCount>;

// The sonames of the FFmpeg this program was compiled against ("libavformat.so.59"): another
// major version has another binary interface.
FfmpegLibraryNames compiledFfmpegLibraryNames();

// FFmpeg opened with dlopen and every function of PLUMORA_FFMPEG_FUNCTIONS resolved, or the
// reason it could not be. The libraries stay open while it lives.
class FfmpegLibrary
{
public:
    explicit FfmpegLibrary(const FfmpegLibraryNames& names);
    ~FfmpegLibrary();
    FfmpegLibrary(const FfmpegLibrary&) = delete;
    FfmpegLibrary& operator=(const FfmpegLibrary&) = delete;

    // Every function resolved, or null when a library or a function is missing.
    const FfmpegFunctions* functions() const;
    // Names the library that could not be opened, or the library and the function it lacks.
    const QString& error() const;

    // The compiled-against libraries, opened by the first caller (any thread) and kept open for
    // the process's life; a failure is not retried.
    static const FfmpegLibrary& installed();

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    FfmpegFunctions m_functions;
    QString m_error; // empty once every function is resolved
};

// Keeps FFmpeg's own messages off standard error: only fatal ones are printed. Qt Multimedia's
// FFmpeg backend probes every hardware decoder it knows (CUDA, VDPAU, VA-API) at its first use,
// and each absent one prints an error line. Failures that matter come back as return codes,
// which each caller reports in its own words. Opens only FFmpeg's utility library, which that
// backend loads anyway; safe to call more than once.
void quietFfmpegLog();

// The installed FFmpeg's functions; throws `Error` carrying FfmpegLibrary::error() when they
// are not all there, so each feature reports it through its own error path.
template <typename Error> const FfmpegFunctions& requireFfmpeg()
{
    const FfmpegLibrary& library = FfmpegLibrary::installed();
    if (!library.functions())
        throw Error(library.error().toStdString());
    return *library.functions();
}

} // namespace plumora
