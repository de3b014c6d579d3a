#include "PlumoraPlatformKit/Speech/SpeechRecognitionModule.h"

#include "PlumoraPlatformKit/Speech/SpeechDecoderLibrary.h"

#include <QFileInfo>

namespace plumora {

SpeechRecognitionModule::SpeechRecognitionModule(QString path)
    : m_module(std::move(path), QStringLiteral("The speech recognition module"))
{
}

bool SpeechRecognitionModule::isPresent() const
{
    return QFileInfo(m_module.path()).isFile();
}

SpeechDecoderLibrary* SpeechRecognitionModule::library()
{
    return m_module.load<SpeechDecoderLibrary>();
}

} // namespace plumora
