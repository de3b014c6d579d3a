#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// What the community send function decides for a new message from one author, before storing
// it: a repeat of the same text in the same channel within a short while is suppressed (the
// earlier message is answered), and an author who sent too many in the window waits.
struct LocalCommunitySendRule
{
    static constexpr int duplicateWindowSeconds = 30;
    static constexpr int rateWindowSeconds = 30;
    static constexpr int messagesPerRateWindow = 5;

    // One of the author's stored messages.
    struct Earlier
    {
        QString channel;
        QString body;
        QDateTime createdAt;
    };

    enum class Decision { send, duplicateSuppressed, rateLimited };
    struct Verdict
    {
        Decision decision = Decision::send;
        // The message repeated, for duplicateSuppressed: an index into the earlier messages.
        std::optional<std::size_t> repeated;
        // Whole seconds until the same send would pass, at least 1; 0 for send.
        int retryAfterSeconds = 0;
    };

    static Verdict decide(const std::vector<Earlier>& earlier, const QString& channel, const QString& body,
                          const QDateTime& now);
};

} // namespace plumora
