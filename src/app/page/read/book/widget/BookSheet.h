#pragma once

// The sheets of the book pages: a bottom sheet as wide as the window (the reader settings)
// and a drawer that slides in from the right edge (the chapter list, four fifths of the window
// wide; the sentence list, two thirds), each over a dimming barrier that closes it when tapped.

#include "core/async/Future.h"

#include <QVariant>
#include <QWidget>

#include <chrono>

class QVariantAnimation;

namespace reader {

enum class SheetSide { bottom, right };

inline constexpr double kChapterDrawerWidth = 4.0 / 5.0;
inline constexpr double kSentenceDrawerWidth = 2.0 / 3.0;
inline constexpr std::chrono::milliseconds kDrawerSlideIn{300};

class SheetBarrier : public QWidget {
    Q_OBJECT
public:
    // `drawerWidth`: the right drawer's share of the window's width.
    SheetBarrier(QWidget *sheet, SheetSide side, double drawerWidth = kChapterDrawerWidth, QWidget *parent = nullptr);
    QWidget *sheet() const { return m_sheet; }
    // True while a drawer is still sliding in.
    bool isSliding() const;

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void place();

    QWidget *m_sheet;
    SheetSide m_side;
    double m_drawerWidth;
    QVariantAnimation *m_slide = nullptr;
};

// Pushes the sheet on the root navigator of `context`; settles when it closes.
core::Future<QVariant> showSheet(QWidget *context, QWidget *sheet, SheetSide side,
                                 double drawerWidth = kChapterDrawerWidth);
// Closes the sheet that holds `widget`.
void closeSheet(QWidget *widget);

} // namespace reader
