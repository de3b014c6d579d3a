#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QString>

namespace plumora {

// A video file could not be read or the trimmed copy not written; the text says why.
class VideoFileError : public PlumoraError
{
public:
    using PlumoraError::PlumoraError;
};

// What a trim needs to know of its source.
struct VideoFileFacts
{
    bool hasVideo = false;
    // The video's length; 0 when the file does not say.
    double durationSeconds = 0;
    // Whether an MP4 file can carry the video's encoded samples as they are.
    bool fitsMp4 = false;
};

// Reads the file's facts; throws VideoFileError when it is not a media file FFmpeg can read.
// Any thread.
VideoFileFacts ffmpegVideoFacts(const QString& path);

// Writes the video of `source` from `startSeconds` to `endSeconds` into a new MP4 file at
// `target` without encoding it again. The copy begins at the key frame at or before the start,
// and an edit list makes players begin at the start itself; the last frame is cut at the end.
// Only reads `source`. Throws VideoFileError (the target may then hold a partial file). Any
// thread.
void ffmpegCopyVideoRange(const QString& source, const QString& target, double startSeconds,
                          double endSeconds);

} // namespace plumora
