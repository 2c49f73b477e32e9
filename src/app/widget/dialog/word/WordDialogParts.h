#pragma once

// The small views the word dialogs are made of: the route view that dims the page behind a
// word dialog or sheet, the phonetic sound pill, the example's playing animation and the
// gradient notebook button.

#include "widget/MovingPicture.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

class QTimer;
class QVariantAnimation;

namespace interaction {

// Black at 12 %: the word dialogs dim the page only lightly.
inline const QColor kWordBarrierColor(0, 0, 0, 31);

// Where the box of a word dialog sits over the dimmed page.
struct WordFrame {
    bool atBottom = false;
    QMargins margins;      // around the box, inside the window
    int minHeight = 0;     // 0: no limit
    int maxHeight = 0;     // 0: no limit
};

// Lays out one box over the barrier; a press outside the box closes the route.
class WordDialogBarrier : public QWidget {
    Q_OBJECT
public:
    // `preferredHeight` answers the box's height for a width.
    WordDialogBarrier(QWidget *box, WordFrame frame, std::function<int(int)> preferredHeight,
                      QWidget *parent = nullptr);
    QWidget *box() const { return m_box; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // A box whose content changes (a list that arrives later) is placed again.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeBox();

    QWidget *m_box;
    WordFrame m_frame;
    std::function<int(int)> m_preferredHeight;
};

// "英 /wɜːd/ " with the speaker icon, in a grey pill; a press shrinks it to 0.7 and lets it
// grow back to full size in 300 ms.
class PhoneticPill : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPressedScale = 0.7;
    static constexpr int kPressMs = 300;

    PhoneticPill(QString label, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    // The label as painted.
    QString shownLabel() const;
    double scale() const { return m_scale; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_label;
    QFont m_font;
    double m_scale = 1.0;
    QVariantAnimation *m_press;
};

// The example sentence's wave: rests on its first frame until started, then loops.
class PlayingAnimation : public core::MovingPicture {
    Q_OBJECT
public:
    PlayingAnimation(const QString &assetPath, double side, QWidget *parent = nullptr);
};

// The pill with the blue gradient and centred white text.
class GradientButton : public QWidget {
    Q_OBJECT
public:
    GradientButton(QString text, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_text;
    QFont m_font;
};

} // namespace interaction
