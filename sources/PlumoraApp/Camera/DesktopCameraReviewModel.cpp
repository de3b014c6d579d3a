#include "PlumoraApp/Camera/DesktopCameraReviewModel.h"

#include "PlumoraApp/Camera/DesktopCameraFraming.h"
#include "PlumoraApp/Camera/DesktopCameraReview.h"
#include "PlumoraApp/Camera/DesktopCameraVideoPlayer.h"
#include "PlumoraApp/Camera/DesktopCameraVideoPlayerController.h"

#include <cmath>

namespace plumora {

namespace {

constexpr std::array shareTargets{DesktopCameraShareTarget::open, DesktopCameraShareTarget::copy,
                                  DesktopCameraShareTarget::folder, DesktopCameraShareTarget::mail};

QString subtitle(DesktopCameraShareTarget target)
{
    switch (target) {
    case DesktopCameraShareTarget::open:
        return QStringLiteral("Default app");
    case DesktopCameraShareTarget::copy:
        return QStringLiteral("Clipboard");
    case DesktopCameraShareTarget::folder:
        return QStringLiteral("File manager");
    case DesktopCameraShareTarget::mail:
        return QStringLiteral("Attachment");
    }
    return {};
}

QVariantMap badge(const QString& symbol, const QString& text)
{
    return {{QStringLiteral("symbol"), symbol}, {QStringLiteral("text"), text}};
}

} // namespace

DesktopCameraReviewModel::DesktopCameraReviewModel(Parts parts, QObject* parent)
    : QObject(parent), m_review(parts.review), m_framing(parts.framing), m_clock(parts.clock)
{
    if (parts.player)
        m_player = std::make_unique<DesktopCameraVideoPlayerController>(std::move(parts.player), parts.clock);
    connect(&m_review, &DesktopCameraReview::changed, this, [this] {
        // A new capture, a saved trim or the end of the review: an old confirmation is not theirs.
        setPathCopied(false);
        configurePlayer();
        Q_EMIT changed();
    });
    connect(&m_review.trim(), &DesktopCameraReviewTrim::rangeChanged, this, [this] {
        configurePlayer();
        Q_EMIT changed();
    });
    connect(&m_review.trim(), &DesktopCameraReviewTrim::exportPendingChanged, this, [this] {
        // A drag under way when the save began reports no more.
        m_leadingAnchor.reset();
        m_trailingAnchor.reset();
        Q_EMIT changed();
    });
}

DesktopCameraReviewModel::~DesktopCameraReviewModel()
{
    m_clock.cancel(m_copyTimer);
}

bool DesktopCameraReviewModel::open() const
{
    return m_review.isOpen();
}

bool DesktopCameraReviewModel::isPhoto() const
{
    const auto& review = m_review.current();
    return review && review->kind == DesktopCapturedMediaKind::photo;
}

QUrl DesktopCameraReviewModel::fileUrl() const
{
    const auto& review = m_review.current();
    return review ? review->fileURL : QUrl();
}

QString DesktopCameraReviewModel::savedPath() const
{
    return fileUrl().toLocalFile();
}

bool DesktopCameraReviewModel::derivedClip() const
{
    const auto& review = m_review.current();
    return review && review->fileURL != review->originalFileURL;
}

bool DesktopCameraReviewModel::saving() const
{
    return m_review.trim().exportPending();
}

QVariantList DesktopCameraReviewModel::badges() const
{
    const auto& review = m_review.current();
    if (!review)
        return {};
    QVariantList rows{
        badge(DesktopCameraValues::symbol(review->kind), DesktopCameraValues::title(review->kind))};
    if (review->kind == DesktopCapturedMediaKind::video)
        rows.append(badge(QStringLiteral("clock.fill"), formattedDuration(review->durationSeconds)));
    rows.append(badge(DesktopCameraValues::symbol(review->captureArea),
                      DesktopCameraValues::title(review->captureArea)));
    return rows;
}

QVariantList DesktopCameraReviewModel::shareTiles() const
{
    QVariantList rows;
    for (const auto target : shareTargets) {
        if (!m_review.offersShare(target))
            continue;
        rows.append(QVariantMap{{QStringLiteral("id"), DesktopCameraValues::rawValue(target)},
                                {QStringLiteral("title"), DesktopCameraValues::title(target)},
                                {QStringLiteral("subtitle"), subtitle(target)},
                                {QStringLiteral("symbol"), DesktopCameraValues::symbol(target)},
                                {QStringLiteral("enabled"), m_review.canShare(target)}});
    }
    return rows;
}

QString DesktopCameraReviewModel::formattedDuration(double seconds)
{
    const double rounded = std::isfinite(seconds) ? std::ceil(seconds) : 0;
    const int whole = rounded > 0 ? int(std::min(rounded, 1e9)) : 0;
    return QString::asprintf("%d:%02d", whole / 60, whole % 60);
}

QString DesktopCameraReviewModel::formattedTrimTime(double seconds)
{
    const double tenths = std::isfinite(seconds) ? std::round(std::max(seconds, 0.0) * 10) : 0;
    const long long t = static_cast<long long>(std::min(tenths, 1e12));
    const long long minutes = t / 600;
    const long long wholeSeconds = (t % 600) / 10;
    const long long tenth = t % 10;
    if (tenth != 0)
        return QString::asprintf("%lld:%02lld.%lld", minutes, wholeSeconds, tenth);
    return QString::asprintf("%lld:%02lld", minutes, wholeSeconds);
}

bool DesktopCameraReviewModel::trimmingShown() const
{
    const auto& review = m_review.current();
    return review && review->kind == DesktopCapturedMediaKind::video && m_review.trim().range().has_value();
}

bool DesktopCameraReviewModel::trimChanged() const
{
    const auto& trim = m_review.trim().range();
    return trimmingShown() && !trim->coversWholeClip();
}

double DesktopCameraReviewModel::trimStartFraction() const
{
    const auto& trim = m_review.trim().range();
    return trim ? trim->startFraction : 0;
}

double DesktopCameraReviewModel::trimEndFraction() const
{
    const auto& trim = m_review.trim().range();
    return trim ? trim->endFraction : 1;
}

QString DesktopCameraReviewModel::trimStartText() const
{
    const auto& trim = m_review.trim().range();
    return formattedTrimTime(trim ? trim->startFraction * trim->durationSeconds : 0);
}

QString DesktopCameraReviewModel::trimEndText() const
{
    const auto& trim = m_review.trim().range();
    return formattedTrimTime(trim ? trim->endFraction * trim->durationSeconds : 0);
}

QString DesktopCameraReviewModel::trimSpanText() const
{
    const auto& trim = m_review.trim().range();
    const double span = trim ? (trim->endFraction - trim->startFraction) * trim->durationSeconds : 0;
    return QStringLiteral("Trim · ") + formattedTrimTime(std::max(span, 0.0));
}

QString DesktopCameraReviewModel::trimExplanation() const
{
    return derivedClip()
               ? QStringLiteral("Save Trim creates another derived clip and keeps the original recording.")
               : QStringLiteral("Save Trim creates a new clip and keeps the original recording.");
}

void DesktopCameraReviewModel::configurePlayer()
{
    if (!m_player)
        return;
    const auto& review = m_review.current();
    if (review && review->kind == DesktopCapturedMediaKind::video)
        m_player->configure(review->fileURL, m_review.trim().range());
    else
        m_player->teardown();
}

void DesktopCameraReviewModel::dragTrimHandle(bool leading, double dx, double barWidth)
{
    if (saving() || !trimmingShown())
        return;
    const double width = std::max(barWidth, 1.0);
    std::optional<double>& anchor = leading ? m_leadingAnchor : m_trailingAnchor;
    if (!anchor)
        anchor = leading ? trimStartFraction() : trimEndFraction();
    const double proposed = *anchor + dx / width;
    if (leading)
        m_review.updateVideoTrim(proposed, std::nullopt);
    else
        m_review.updateVideoTrim(std::nullopt, proposed);
}

void DesktopCameraReviewModel::endTrimDrag(bool leading)
{
    (leading ? m_leadingAnchor : m_trailingAnchor).reset();
}

void DesktopCameraReviewModel::resetTrim()
{
    if (!saving() && trimChanged())
        m_review.trim().showWholeClipOf(m_review.current());
}

void DesktopCameraReviewModel::saveTrim()
{
    if (!saveTrimEnabled())
        return;
    startTask(m_clock, &m_review, QStringLiteral("camera trim save"),
              [review = &m_review](TaskContext) -> QCoro::Task<> { co_await review->exportTrimmed(); });
}

void DesktopCameraReviewModel::setPathCopied(bool copied)
{
    if (!copied)
        m_clock.cancel(std::exchange(m_copyTimer, 0));
    if (std::exchange(m_pathCopied, copied) != copied)
        Q_EMIT pathCopiedChanged();
}

void DesktopCameraReviewModel::copyPath()
{
    if (saving() || !m_review.copyPath())
        return;
    // A second copy while the check mark shows leaves its time as it is.
    if (m_pathCopied)
        return;
    setPathCopied(true);
    m_copyTimer = m_clock.schedule(copyConfirmation, [this] {
        m_copyTimer = 0;
        setPathCopied(false);
    });
}

void DesktopCameraReviewModel::reveal()
{
    if (!saving())
        m_review.revealInFileManager();
}

void DesktopCameraReviewModel::share(const QString& target)
{
    for (const auto candidate : shareTargets) {
        if (DesktopCameraValues::rawValue(candidate) != target || !m_review.canShare(candidate))
            continue;
        m_review.share(candidate);
        return;
    }
}

void DesktopCameraReviewModel::discard()
{
    if (!saving())
        m_review.discard();
}

void DesktopCameraReviewModel::done()
{
    if (!saving())
        m_review.finish(true);
}

void DesktopCameraReviewModel::dismiss()
{
    if (saving()) {
        m_framing.setStatus(QStringLiteral("Wait for the trim to finish saving"));
        m_framing.focusOverlay();
        return;
    }
    m_review.finish(true);
}

} // namespace plumora
