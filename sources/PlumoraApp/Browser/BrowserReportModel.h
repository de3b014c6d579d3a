#pragma once

#include "PlumoraApp/Browser/BrowserRecords.h"
#include "PlumoraApp/Browser/BrowserReportLines.h"

#include <QAbstractListModel>
#include <QQmlEngine>

namespace plumora {

// What the report window shows of one run: the header, the summary's lines as rows and the
// delivery line. It never changes once made.
class BrowserReportModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the report window")
    Q_PROPERTY(bool failed READ failed CONSTANT)
    Q_PROPERTY(QString goal READ goal CONSTANT)
    // "Research didn’t finish" or "Research report".
    Q_PROPERTY(QString outcomeLabel READ outcomeLabel CONSTANT)
    // The header's symbol.
    Q_PROPERTY(QString outcomeSymbol READ outcomeSymbol CONSTANT)
    Q_PROPERTY(QString windowTitle READ windowTitle CONSTANT)
    // "Delivered " and the finishing time in the user's locale.
    Q_PROPERTY(QString deliveredText READ deliveredText CONSTANT)

public:
    enum Role {
        // "blank", "heading" or "body".
        kindRole = Qt::UserRole + 1,
        // The heading's words, or the body line as rich text.
        textRole,
    };

    // `finishedText` is the finishing time as the locale writes it.
    BrowserReportModel(BrowserRunReport report, const QString& finishedText, QObject* parent = nullptr);

    bool failed() const { return m_report.failed; }
    QString goal() const { return m_report.goal; }
    QString outcomeLabel() const;
    QString outcomeSymbol() const;
    QString windowTitle() const;
    QString deliveredText() const { return QStringLiteral("Delivered ") + m_finishedText; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    BrowserRunReport m_report;
    QString m_finishedText;
    std::vector<BrowserReportLines::Line> m_lines;
};

} // namespace plumora
