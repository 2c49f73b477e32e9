#pragma once

// A label that wraps its text in the width its column gives: it asks for the width of its text
// in one line, so a layout that aligns it (or gives it no more than it asks) lets it run the
// whole column before wrapping, and a short text still hugs its length. QLabel's own wrapped
// hint is a guess of a pleasing shape, a narrow column of its own, whatever room there is.

#include <QLabel>

namespace core {

class WrappedLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappedLabel(const QString &text = {}, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // Whatever size policy a page gives it, its height follows its width.
    bool hasHeightForWidth() const override { return true; }
};

} // namespace core
