#pragma once

// Small pieces the word-study step views share: the current word, taps on plain widgets, the
// big word line, the partly fillable star row, the score pill of the read step and the sheet,
// and a paint-only box with a BoxLook.

#include "page/word/word_detail/widget/learn/LearnUtil.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <cmath>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;

namespace core {
class AssetIconView;
}

namespace wordstudy {

inline int px(double value)
{
    return int(std::lround(value));
}

// The word the step views show now (WordDetailController's detail state).
std::optional<WordDetailBean> currentWordBean();
// The split kind of a word (enWordsStatus); 0 when absent.
int splitKindOf(const WordDetailBean &bean);

// Calls `onTap` when `widget` is clicked (press and release inside it with the left button).
void onTap(QWidget *widget, std::function<void()> tap);

// A gap in `layout` of `length()` pixels, measured again whenever the window's scale changes
// while `owner` lives (the widget that holds the layout).
void addScaledSpacing(QBoxLayout *layout, QObject *owner, std::function<double()> length);

// A rich-text label without its own background, one line unless `wrap`.
QLabel *makeLabel(const QString &text, const QFont &font, const QColor &colour, Qt::Alignment alignment = Qt::AlignCenter,
                  bool wrap = false);
// "<span style='color:..'>text</span>" with the text escaped.
QString colouredSpan(const QString &text, const QColor &colour);

// A transparent row that scrolls sideways only and shows no bar: a mouse wheel turned either
// way moves it, so the end of a long word (and a button after it) is reachable with a mouse.
// Content narrower than the row stands centred.
class SideScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit SideScrollArea(QWidget *content = nullptr, QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

// A transparent area for content that may be too tall: it scrolls up and down with a bar
// while needed and never shows a sideways bar.
QScrollArea *makeVerticalScroll(QWidget *content);

// The big word of a step in one line that scrolls sideways when it is too long.
class WordLine : public QWidget {
    Q_OBJECT
public:
    WordLine(double fontSize, double height, QWidget *parent = nullptr);
    // The type size and height of the window the line is in now.
    void setSizes(double fontSize, double height);
    void setWord(const QString &word);
    QString word() const;

    QScrollArea *scrollArea() const { return m_scroll; }

private:
    QScrollArea *m_scroll;
    QLabel *m_label;
};

// Five stars, filled to `value` (0 to 5, partly filled stars allowed).
class StarRating : public QWidget {
    Q_OBJECT
public:
    StarRating(double starSize, QWidget *parent = nullptr);
    void setStarSize(double starSize);
    void setValue(double value);
    double value() const { return m_value; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_star;
    double m_value = 0;
};

// The rounded pill of an overall score: face of the band, stars, the number and "分".
class ScorePill : public QWidget {
    Q_OBJECT
public:
    struct Look {
        double height;
        double faceSize;
        double starSize;
        double numberSize;
        double unitSize;
        bool coloured; // the number in the score colour; otherwise #18BDFF
    };
    explicit ScorePill(Look look, QWidget *parent = nullptr);
    // The sizes of the window the pill is in now; the score stays.
    void setLook(Look look);
    void setScore(int score);
    int score() const { return m_score; }
    QString faceAsset() const;
    double stars() const;
    QString numberText() const;
    QColor numberColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    int m_score = 0;
    core::AssetIconView *m_face;
    StarRating *m_stars;
    QLabel *m_number;
};

// Holds back the widget work of a step view while the step pager keeps it out of sight: the
// words change under every step at once, but only the step shown needs its widgets now.
// request() runs `update` at once when `view` is in sight (or was never put out of sight, as
// a view on its own is) and otherwise once it shows again; the data a view acts on is kept
// current by its owner, only the widgets wait.
class SightGate : public QObject {
public:
    SightGate(QWidget *view, std::function<void()> update);
    void request();
    // Runs a held-back update now.
    void flush();
    bool pending() const { return m_pending; }
    // Whether `widget` or one of its ancestors was hidden on purpose (a page out of sight).
    static bool outOfSight(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_view;
    std::function<void()> m_update;
    bool m_pending = false;
};

// A box painted with a BoxLook, holding one child centred.
class LookBox : public QWidget {
    Q_OBJECT
public:
    explicit LookBox(QWidget *child, QWidget *parent = nullptr);
    void setLook(const BoxLook &look);
    const BoxLook &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BoxLook m_look;
};

} // namespace wordstudy
