#include "PlumoraApp/Browser/BrowserReportModel.h"

#include "PlumoraApp/DesignSystem/InlineMarkdown.h"

namespace plumora {

BrowserReportModel::BrowserReportModel(BrowserRunReport report, const QString& finishedText, QObject* parent)
    : QAbstractListModel(parent), m_report(std::move(report)), m_finishedText(finishedText),
      m_lines(BrowserReportLines::lines(m_report.summary))
{
}

QString BrowserReportModel::outcomeLabel() const
{
    return m_report.failed ? QStringLiteral("Research didn’t finish") : QStringLiteral("Research report");
}

QString BrowserReportModel::outcomeSymbol() const
{
    return m_report.failed ? QStringLiteral("exclamationmark.triangle.fill")
                           : QStringLiteral("envelope.open.fill");
}

QString BrowserReportModel::windowTitle() const
{
    return m_report.goal.isEmpty() ? QStringLiteral("Research report") : m_report.goal;
}

int BrowserReportModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant BrowserReportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_lines.size()))
        return {};
    const BrowserReportLines::Line& line = m_lines[std::size_t(index.row())];
    using Kind = BrowserReportLines::Line::Kind;
    if (role == kindRole)
        return line.kind == Kind::blank     ? QStringLiteral("blank")
               : line.kind == Kind::heading ? QStringLiteral("heading")
                                            : QStringLiteral("body");
    if (role == textRole)
        return line.kind == Kind::body ? InlineMarkdown::toRichText(line.text) : line.text;
    return {};
}

QHash<int, QByteArray> BrowserReportModel::roleNames() const
{
    return {{kindRole, "kind"}, {textRole, "text"}};
}

} // namespace plumora
