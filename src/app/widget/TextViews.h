#pragma once

// Small text views of the pages: a plain styled text, a coloured tag and an icon-and-count
// item.

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

class QLabel;

namespace core {

// The text in one style, cut after `maxLines` lines when given, with no padding.
class JRText : public QWidget {
    Q_OBJECT
public:
    struct Style {
        double fontSize = 14;
        int fontWeight = QFont::Normal;
        QColor color = Qt::black;
        std::optional<int> maxLines;
        std::optional<QColor> background;
        bool english = false;
    };

    JRText(QString text, Style style, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The number of lines shown at `width`.
    int lineCountAt(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int lineHeight() const;

    QString m_text;
    Style m_style;
    QFont m_font;
};

// A book label: the text in the tag colour inside a white box with a 1-wide border of the
// same colour and round corners; a gap to its right separates tags in a row.
class BuildTag : public QWidget {
    Q_OBJECT
public:
    BuildTag(const QString &text, const QColor &color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    int m_gap = 0;
};

// A one-line text in a fixed font and colour, placed as a plain label would place it.
class CountText : public QWidget {
    Q_OBJECT
public:
    CountText(QString text, const QFont &font, const QColor &color, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    // Text and font never change: a layout pass asks for the size many times, and each
    // measure shapes the text.
    mutable std::optional<QSize> m_sizeHint;
};

// An icon with a count after it, e.g. the views of a book.
class BuildStatisticItem : public QWidget {
    Q_OBJECT
public:
    BuildStatisticItem(const QString &assetPath, int count, QWidget *parent = nullptr);
    QString countText() const;

private:
    CountText *m_count;
};

} // namespace core
