#pragma once

// Pieces the shared list rows are drawn from: a plain text cut with an ellipsis after a number
// of lines, a network cover with rounded corners and a small pill (chip or badge) with an
// optional icon. Server texts are drawn as plain text, never as markup.

#include "widget/CustomNetworkImage.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

namespace browse {

// A plain text cut with an ellipsis after a number of lines: its measures and its painting,
// for the RowText widget and for rows that paint their texts themselves.
class RowTextLook {
public:
    struct Style {
        QFont font;
        QColor color = Qt::black;
        int maxLines = 1;
        // Line height as a factor of the font's pixel size; 0 keeps the font's own.
        double lineHeight = 0;
        double letterSpacing = 0;
    };

    RowTextLook(QString text, Style style);

    const QString &text() const { return m_text; }
    const Style &style() const { return m_style; }
    // The lines as drawn at `width` (the last one cut with "…" when it had to be).
    QStringList linesAt(int width) const;

    QSize sizeHint() const;
    QSize minimumSizeHint() const;
    bool hasHeightForWidth() const { return m_style.maxLines > 1; }
    int heightForWidth(int width) const;
    // A text too long for its place ends in "…".
    bool cutsText() const { return true; }
    // The lines from the top of `box`, each as high as one line step.
    void paint(QPainter &painter, const QRect &box) const;

private:
    QStringList breakLines(int width) const;
    int lineStep() const;

    QString m_text;
    Style m_style;
    // Text and font never change after construction, yet a layout pass asks for the size hint
    // and the height at a width many times, and a paint for the lines again: each is measured
    // once (the lines for the last few widths asked).
    mutable std::optional<QSize> m_sizeHint;
    mutable int m_lineStep = -1;
    struct Broken {
        int width;
        QStringList lines;
    };
    mutable std::vector<Broken> m_broken;
};

class RowText : public QWidget {
    Q_OBJECT
public:
    using Style = RowTextLook::Style;

    RowText(QString text, Style style, QWidget *parent = nullptr);

    QString text() const { return m_look.text(); }
    // The lines as drawn at the current width (the last one cut with "…" when it had to be).
    QStringList shownLines() const { return m_look.linesAt(width()); }

    QSize sizeHint() const override { return m_look.sizeHint(); }
    QSize minimumSizeHint() const override { return m_look.minimumSizeHint(); }
    bool hasHeightForWidth() const override { return m_look.hasHeightForWidth(); }
    int heightForWidth(int width) const override { return m_look.heightForWidth(width); }

    // The size policy a row text takes in a layout.
    static QSizePolicy policyFor(const Style &style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RowTextLook m_look;
};

// A network cover clipped to rounded corners (all four, or the upper two only).
class RoundedCover : public core::CustomNetworkImage {
    Q_OBJECT
public:
    RoundedCover(const QString &url, double radius, Options options, bool topOnly = false, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A light ground shows until (and unless) the picture arrives.
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius;
    bool m_topOnly;
};

// A pill: optional tinted icon, then the text, on a fill and/or inside an outline. With
// `elide` it may be narrower than its text and cuts it with "…".
class RowChip : public QWidget {
    Q_OBJECT
public:
    struct Style {
        QFont font;
        QColor textColor;
        std::optional<QColor> fill;
        std::optional<QColor> outline;
        double radius = -1; // below 0: fully rounded
        QString iconAsset;
        double iconSize = 0;
        double hPadding = 6;
        double vPadding = 2;
        double gap = 2;
        bool elide = false;
    };

    RowChip(QString text, Style style, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Style m_style;
    mutable std::optional<QSize> m_sizeHint; // text and style are fixed
};

} // namespace browse
