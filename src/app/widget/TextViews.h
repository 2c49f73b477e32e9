#pragma once

// Small text views of the pages: a plain styled text, a coloured tag and an icon-and-count
// item.

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

class QPainter;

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
// same colour and round corners; a gap to its right separates tags in a row. The look is shared
// by the widget and by rows that paint their parts themselves.
class TagLook {
public:
    TagLook(QString text, const QColor &color);
    const QString &text() const { return m_text; }
    QSize sizeHint() const;
    // `box` holds the tag and the gap after it.
    void paint(QPainter &painter, const QRect &box) const;

private:
    QString m_text;
    QColor m_color;
    QFont m_font;
    int m_padding;
    int m_gap;
    mutable std::optional<QSize> m_sizeHint; // text and font are fixed
};

class BuildTag : public QWidget {
    Q_OBJECT
public:
    BuildTag(const QString &text, const QColor &color, QWidget *parent = nullptr);
    QString text() const { return m_look.text(); }
    QSize sizeHint() const override { return m_look.sizeHint(); }
    QSize minimumSizeHint() const override { return m_look.sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TagLook m_look;
};

// An icon with a count after it, e.g. the views of a book: the icon centred in the height, the
// count after a small gap, each placed as a layout would place an icon view and a label.
class StatisticLook {
public:
    StatisticLook(QString assetPath, int count);
    const QString &countText() const { return m_count; }
    QSize sizeHint() const;
    void paint(QPainter &painter, const QRect &box) const;

private:
    QSize iconSize() const;
    QSize countSize() const;

    QString m_assetPath;
    QString m_count;
    QFont m_font;
    QSizeF m_icon;
    int m_gap;
    mutable std::optional<QSize> m_countSize; // text and font are fixed
};

class BuildStatisticItem : public QWidget {
    Q_OBJECT
public:
    BuildStatisticItem(const QString &assetPath, int count, QWidget *parent = nullptr);
    QString countText() const { return m_look.countText(); }
    QSize sizeHint() const override { return m_look.sizeHint(); }
    QSize minimumSizeHint() const override { return m_look.sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StatisticLook m_look;
};

} // namespace core
