#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QByteArray>
#include <QString>

namespace plumora {

// Turns a picked picture into the profile photo: upright, reduced to at most 2048 pixels on its
// longest side while decoding, cropped to its centred square and scaled to 1024 by 1024, JPEG
// at quality 86. Pure and blocking: run it on a worker.
namespace PlumoraProfileAvatarImageProcessor {

inline constexpr int maximumDecodedSide = 2048;
inline constexpr int outputSide = 1024;
inline constexpr int jpegQuality = 86;

class ProcessingError : public PlumoraError
{
public:
    enum class Kind { invalidImage, renderFailed, encodingFailed };
    explicit ProcessingError(Kind kind);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The JPEG bytes of the photo made from the image file at `path`; throws ProcessingError.
QByteArray processedJPEGData(const QString& path);

} // namespace PlumoraProfileAvatarImageProcessor

} // namespace plumora
