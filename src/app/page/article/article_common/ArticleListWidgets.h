#pragma once

// Small views the article list pages share: a tappable area, the blue gradient pill (with an
// optional icon after its text), the header's row of text tabs with the underline picture
// under the selected one, and the translucent white panel with rounded upper corners.

#include "widget/TapArea.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QScrollArea;

namespace browse {

class RowText;

using core::TapArea;


// A fully rounded pill: the blue gradient with white text, or a flat ground with dark text.
class GradientPill : public TapArea {
    Q_OBJECT
public:
    struct Style {
        QFont font;
        QColor textColor = Qt::white;
        bool gradient = true;
        QColor ground = Qt::transparent;
        QString trailingIcon;
        double iconSize = 0;
        double hPadding = 12;
        double height = 28;
        std::optional<QColor> outline;
        double radius = -1; // below 0: fully rounded
    };
    GradientPill(QString text, Style style, std::function<void()> onTap = {}, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    // A new look in place (a choice moved to or from this pill).
    void setStyle(Style style);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Style m_style;
};

// The header's horizontally scrolling text tabs: the selected one dark, larger and medium,
// with "assets/svg/article/tab_select_line.svg" under it; the others grey.
class TextTabRow : public QWidget {
    Q_OBJECT
public:
    explicit TextTabRow(std::function<void(int)> onTap, QWidget *parent = nullptr);
    void setTabs(const QStringList &names, int selected);
    QStringList names() const { return m_names; }
    int selected() const { return m_selected; }
    // The tab widget at `index` (for tests).
    QWidget *tabAt(int index) const;

private:
    static RowText *tabLabel(const QString &name, bool selected);
    void showTab(int index);

    std::function<void(int)> m_onTap;
    QScrollArea *m_scroll;
    QWidget *m_row = nullptr;
    QList<QWidget *> m_tabs;
    QStringList m_names;
    int m_selected = -1;
};

// A translucent white panel with a white border and rounded upper corners.
class RoundedTopPanel : public QWidget {
    Q_OBJECT
public:
    RoundedTopPanel(double opacity, double radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_opacity;
    double m_radius;
};

int px(double value);

} // namespace browse
