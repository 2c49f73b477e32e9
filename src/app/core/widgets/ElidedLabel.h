#pragma once

// The label of every screen whose text may be longer than its room: it shows as much of its
// text as its width allows and ends a cut text with "…", so a long title never stops
// mid-character. One line by default; given more, it wraps and cuts the last one, and asks for
// the height of the lines it shows. It asks for no width of its own (the layout decides), and
// the whole text stays available as fullText() and as the tool tip. What it paints is its
// text(): the cut text.

#include <QLabel>

namespace core {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);
    // A label drawn in `font` and `color`.
    ElidedLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_full; }
    // What is drawn at the current width: the full text or its cut with "…".
    QString displayedText() const { return text(); }
    void setTextColor(const QColor &color);
    // At most `lines` lines (1 or more), wrapped at the width, the last cut with "…".
    void setMaximumLines(int lines);
    int maximumLines() const { return m_lines; }
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // The whole text's width: a layout that has the room shows it uncut.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A text of several lines is shown as one: a newline would paint a second line below.
    QString oneLine() const;
    // The lines shown in `room` pixels of width.
    QStringList linesAt(int room) const;
    int roomFor(int width) const;
    void elide();

    QString m_full;
    int m_lines = 1;
};

} // namespace core
