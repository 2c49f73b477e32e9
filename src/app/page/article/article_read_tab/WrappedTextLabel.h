#pragma once

// A label of plain text wrapped at word boundaries that keeps the lines it broke and shaped.
// QLabel lays its text out anew at every paint; a list that repaints the same sentences many
// times a second (a highlight following a recording, a scroll, a grab of the screen) shapes
// every shown sentence each time. This one lays its text out once per text, font and size and
// draws those lines as QLabel draws plain wrapped text: the same lines, places, clip and pen.
// Set up any other way (rich text, no wrapping, a frame, a margin or indent, an alignment other
// than left, text running right to left, tabs, a disabled label) it leaves the painting to QLabel.

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace article {

class WrappedTextLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappedTextLabel(const QString &text, QWidget *parent = nullptr);

    // Whether the label draws its kept lines (rather than QLabel's own painting).
    bool drawsKeptLines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Lines {
        QString text;
        QFont font;
        int width = -1;
        std::unique_ptr<QTextLayout> layout;
        // The bottom of each line, as the painter's text layout stacks them.
        std::vector<qreal> bottoms;
        std::vector<qreal> widths;
    };
    const Lines &linesFor(const QFont &font, int width);

    Lines m_lines;
};

} // namespace article
