#include "PlumoraPlatformKit/Capture/FfmpegLibrary.h"

#include "PlumoraPlatformKit/Logging.h"

#include <dlfcn.h>

namespace plumora {

namespace {

QByteArray soname(const char* library, int major)
{
    return QByteArrayLiteral("lib") + library + QByteArrayLiteral(".so.") + QByteArray::number(major);
}

} // namespace

FfmpegLibraryNames compiledFfmpegLibraryNames()
{
    return {soname("avutil", LIBAVUTIL_VERSION_MAJOR), soname("avcodec", LIBAVCODEC_VERSION_MAJOR),
            soname("avformat", LIBAVFORMAT_VERSION_MAJOR), soname("swscale", LIBSWSCALE_VERSION_MAJOR)};
}

struct FfmpegLibrary::Handles
{
    ~Handles()
    {
        for (void* handle : opened) {
            if (handle)
                dlclose(handle);
        }
    }

    std::array<void*, kFfmpegPartCount> opened{};
};

FfmpegLibrary::FfmpegLibrary(const FfmpegLibraryNames& names) : m_handles(std::make_unique<Handles>())
{
    for (std::size_t part = 0; part < kFfmpegPartCount; ++part) {
        void* handle = dlopen(names[part].constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            m_error =
                QStringLiteral("the FFmpeg library %1 could not be loaded: %2")
                    .arg(QString::fromUtf8(names[part]), QString::fromUtf8(reason ? reason : "not found"));
            return;
        }
        m_handles->opened[part] = handle;
    }
    // Each function from the library that exports it, so that an error names the right one.
    const auto resolve = [&](FfmpegPart part, const char* name, auto& slot) {
        const auto index = std::size_t(part);
        slot =
            reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(m_handles->opened[index], name));
        if (!slot && m_error.isEmpty()) {
            m_error = QStringLiteral("the FFmpeg library %1 lacks the function %2")
                          .arg(QString::fromUtf8(names[index]), QString::fromLatin1(name));
        }
    };
#define PLUMORA_FFMPEG_RESOLVE(part, name) resolve(FfmpegPart::part, #name, m_functions.name);
    PLUMORA_FFMPEG_FUNCTIONS(PLUMORA_FFMPEG_RESOLVE)
#undef PLUMORA_FFMPEG_RESOLVE
}

FfmpegLibrary::~FfmpegLibrary() = default;

const FfmpegFunctions* FfmpegLibrary::functions() const
{
    return m_error.isEmpty() ? &m_functions : nullptr;
}

const QString& FfmpegLibrary::error() const
{
    return m_error;
}

const FfmpegLibrary& FfmpegLibrary::installed()
{
    // Never destroyed: a recording's worker may still be encoding while the process exits.
    static const FfmpegLibrary* const library = [] {
        const auto* opened = new FfmpegLibrary(compiledFfmpegLibraryNames());
        if (opened->functions())
            qCInfo(lcPlatform) << "FFmpeg opened";
        else
            qCWarning(lcPlatform) << "FFmpeg is not available:" << opened->error();
        return opened;
    }();
    return *library;
}

void quietFfmpegLog()
{
    static const bool quietened = [] {
        // Kept open for the process's life, like the other FFmpeg handles.
        void* avutil = dlopen(compiledFfmpegLibraryNames()[std::size_t(FfmpegPart::avutil)].constData(),
                              RTLD_NOW | RTLD_LOCAL);
        const auto setLevel =
            avutil ? reinterpret_cast<decltype(&::av_log_set_level)>(dlsym(avutil, "av_log_set_level"))
                   : nullptr;
        if (!setLevel)
            return false;
        setLevel(AV_LOG_FATAL);
        return true;
    }();
    Q_UNUSED(quietened);
}

} // namespace plumora
