#pragma once

#include "PlumoraServices/Speech/ElevenLabsSpeechTypes.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

namespace plumora {

// One prepared direct request to the vendor.
struct ElevenLabsSpeechRequestContext
{
    QNetworkRequest request; // address with its query, headers
    QByteArray body;         // the JSON body
    ElevenLabsSpeechRequestKind kind = ElevenLabsSpeechRequestKind::timed;
    // Names the cache file and the sharing and back-off tables; none when it could not be made.
    std::optional<QString> cacheKey;
};

// What goes over the wire on both routes, and how replies are read. Pure functions.
namespace ElevenLabsSpeechRequests {

// The "ai-tts" body for trimmed text and voice: the six fixed keys, the options that are set
// and "timezone". Throws ElevenLabsSpeechServiceError::requestFailed for an invalid voice
// configuration.
Json makeAITTSRequestBody(const QString& text, const QString& voiceID,
                          const std::optional<QString>& voiceConfig, const QString& companionID,
                          const QString& surface, ElevenLabsSpeechRequestKind kind,
                          const QString& timeZoneID);

// The direct request, after the text and voice were checked and the vendor settings resolved.
// Throws ElevenLabsSpeechServiceError (an invalid voice configuration, an endpoint that cannot
// be formed).
ElevenLabsSpeechRequestContext makeRequestContext(const QString& trimmedText, const QString& trimmedVoiceID,
                                                  const std::optional<QString>& voiceConfig,
                                                  ElevenLabsSpeechRequestKind kind,
                                                  const ElevenLabsSpeechRuntimeConfig& config);

// 64 lowercase hexadecimal digits of SHA-256 over a descriptor serialised with sorted keys, so
// neither key order nor query order changes a key; none when serialising fails.
std::optional<QString> makeCacheKey(const QUrl& baseURL, const QString& voiceID,
                                    ElevenLabsSpeechRequestKind kind, const Json& payload,
                                    const QList<QPair<QString, QString>>& queryItems);
std::optional<QString> makeSupabaseCacheKey(const QString& voiceID, ElevenLabsSpeechRequestKind kind,
                                            const Json& requestBody);

// The error text of a failed vendor reply ("detail", "error" or "message"); none when the body
// holds none.
std::optional<QString> errorMessage(const QByteArray& body);

// The service error of a failed "ai-tts" answer: 401 wants a sign-in, 429 is a credit or rate
// limit, anything else carries the body as text.
ElevenLabsSpeechServiceError aiTTSFailure(int status, const QByteArray& body);

// Reads a timed reply. Throws invalidResponse when it is not the reply object (and sets
// `malformed`, which callers journal), or when its audio is not strict base64 or is empty.
ElevenLabsTimedSpeech decodeTimedSpeechResponse(const QByteArray& bytes, bool* malformed = nullptr);

} // namespace ElevenLabsSpeechRequests

} // namespace plumora
