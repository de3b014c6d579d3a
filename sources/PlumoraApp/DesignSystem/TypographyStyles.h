#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The type scale for the views: `PlumoraTypography.body`, `PlumoraTypography.rounded(11, Font.DemiBold)`.
// Every size is in logical pixels; a view that sets one size of its own uses `font.pixelSize`.
class TypographyStyles : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraTypography)
    QML_SINGLETON
    // Bold 18.
    Q_PROPERTY(QFont headline READ headline CONSTANT)
    // Bold 16; the same font as sectionTitleBold.
    Q_PROPERTY(QFont sectionTitle READ sectionTitle CONSTANT)
    // Bold 16.
    Q_PROPERTY(QFont sectionTitleBold READ sectionTitleBold CONSTANT)
    // SemiBold 14.
    Q_PROPERTY(QFont callout READ callout CONSTANT)
    // Regular 13.
    Q_PROPERTY(QFont body READ body CONSTANT)
    // SemiBold 13.
    Q_PROPERTY(QFont bodyStrong READ bodyStrong CONSTANT)
    // SemiBold 12.
    Q_PROPERTY(QFont label READ label CONSTANT)
    // Bold 12.
    Q_PROPERTY(QFont bubble READ bubble CONSTANT)
    // SemiBold 11.
    Q_PROPERTY(QFont meta READ meta CONSTANT)
    // Regular 11.
    Q_PROPERTY(QFont caption READ caption CONSTANT)
    // SemiBold 10.
    Q_PROPERTY(QFont micro READ micro CONSTANT)
    // SemiBold 9.
    Q_PROPERTY(QFont eyebrow READ eyebrow CONSTANT)

public:
    explicit TypographyStyles(QObject* parent = nullptr);

    QFont headline() const;
    QFont sectionTitle() const;
    QFont sectionTitleBold() const;
    QFont callout() const;
    QFont body() const;
    QFont bodyStrong() const;
    QFont label() const;
    QFont bubble() const;
    QFont meta() const;
    QFont caption() const;
    QFont micro() const;
    QFont eyebrow() const;

    // The typeface at any pixel size for a Qt weight (Font.Medium takes the SemiBold face).
    Q_INVOKABLE QFont rounded(qreal pixelSize, int weight) const;
};

} // namespace plumora
