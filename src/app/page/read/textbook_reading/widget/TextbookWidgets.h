#pragma once

// Small views of the textbook card, its choice sheets and the unit list: a count tag, a choice
// chip, a pill button and a network picture with round corners. Their one-line texts are
// core::ElidedLabel.

#include "core/widgets/ElidedLabel.h"
#include "widget/CustomNetworkImage.h"
#include "widget/TapArea.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace textbook {

using core::TapArea;

// A count tag: small text on a tinted ground with round corners.
class CountTag : public QWidget {
    Q_OBJECT
public:
    CountTag(const QString &text, double fontSize, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
};

// A grade chip or version cell: pale with a thin accent border, or filled with the accent and
// white text when marked.
class ChoiceChip : public QWidget {
    Q_OBJECT
public:
    ChoiceChip(const QString &text, bool marked, std::function<void()> onTap, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_text;
    bool m_marked;
    std::function<void()> m_onTap;
    QFont m_font;
};

// A pill-shaped button with white text on the accent gradient.
class PillButton : public TapArea {
    Q_OBJECT
public:
    PillButton(const QString &text, double fontSize, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
};

// A network picture clipped to round corners.
class RoundedNetworkImage : public core::CustomNetworkImage {
    Q_OBJECT
public:
    RoundedNetworkImage(const QString &url, double radius, Options options, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    double m_radius;
};

// The pieces the three choice sheets share: the loading indicator in place of a list, a text
// centred in the list's place, and a header of an optional icon, a title and a "选择" button.
QWidget *sheetLoadingView();
QWidget *sheetCentredText(const QString &text);
QWidget *sheetHeader(const QString &iconAsset, const QString &title, PillButton **chooseButton);
// A vertically scrolling area without frame or background of its own around `content`.
QScrollArea *transparentScrollArea(QWidget *content);
// Puts `content` into `scroll`, keeping it transparent (a scroll area fills what it is given).
void setTransparentContent(QScrollArea *scroll, QWidget *content);

} // namespace textbook
