#pragma once

// The sheets of the book pages: a bottom sheet as wide as the window (the reader settings)
// and a drawer from the right edge, four fifths of the window wide (the chapter list), each
// over a dimming barrier that closes it when tapped.

#include "core/async/Future.h"

#include <QVariant>
#include <QWidget>

namespace reader {

enum class SheetSide { bottom, right };

class SheetBarrier : public QWidget {
    Q_OBJECT
public:
    SheetBarrier(QWidget *sheet, SheetSide side, QWidget *parent = nullptr);
    QWidget *sheet() const { return m_sheet; }

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QWidget *m_sheet;
    SheetSide m_side;
};

// Pushes the sheet on the root navigator of `context`; settles when it closes.
core::Future<QVariant> showSheet(QWidget *context, QWidget *sheet, SheetSide side);
// Closes the sheet that holds `widget`.
void closeSheet(QWidget *widget);

} // namespace reader
