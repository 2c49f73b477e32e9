#pragma once

// The two back controls of the pages: a plain back arrow and a top bar with a back arrow, a
// title and an optional view at its right end.

#include "widget/AssetIconView.h"

#include <QColor>
#include <QWidget>

class QLabel;

namespace core {

// Closes the current page (announcing the route change) when tapped.
class CustomBackButton : public AssetIconButton {
    Q_OBJECT
public:
    explicit CustomBackButton(QWidget *parent = nullptr);
};

// Back icon at the left, the title midway, the given view (or nothing) at the right. The back
// icon pops the nearest navigator directly; every other tap on the bar stops at the bar.
class TopBackBarView : public QWidget {
    Q_OBJECT
public:
    TopBackBarView(const QString &title, const QColor &titleColor, QWidget *rightView = nullptr,
                   QWidget *parent = nullptr);

    AssetIconButton *backIcon() const { return m_back; }
    QLabel *titleLabel() const { return m_title; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    AssetIconButton *m_back;
    QLabel *m_title;
};

} // namespace core
