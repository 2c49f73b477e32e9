#pragma once

// The frame of the user centre's own pages: the user-centre background picture stretched over
// the whole page, a top bar with the back arrow and the title, and a content column. Every
// length and type size here is in design units, scaled with the window like the user tab.

#include "widget/CustomNetworkImage.h"
#include "widget/WidgetColors.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;
class QLabel;
class QPushButton;

namespace usercenter {

inline const QString kUserBackground = QStringLiteral("assets/images/userBg.png");
inline const QString kChevronIcon = QStringLiteral("assets/svg/user/chevron_right.svg");
inline const QString kBlue = QStringLiteral("#18BDFF");
// The brand blue where it is read: text on white, or the ground of a white text.
inline const QString kBlueReadable = core::widget_colors::kBrandBlueReadable.name();
inline const QString kDarkText = QStringLiteral("#333333");

class UserPageFrame : public QWidget {
    Q_OBJECT
public:
    UserPageFrame(const QString &title, QWidget *rightView = nullptr, QWidget *parent = nullptr);

    // The column under the top bar.
    QVBoxLayout *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_content;
};

// Runs `apply` now and again each time the window turns to its other layout, while `owner`
// lives: the sizes a widget takes from the window's scale follow the turned window.
void followScreen(QObject *owner, std::function<void()> apply);

// The page's side padding, in pixels (the top bar's controls keep it too).
int pagePadding();
// A design length in pixels: by width, by height, or by the smaller scale (radii, squares).
int scaledW(double design);
int scaledH(double design);
int scaledR(double design);

// A white rounded card with a column layout.
QWidget *whiteCard(QWidget *parent);
// A heading with a short blue bar under it.
QWidget *underlinedHeading(const QString &text, QWidget *parent);
// A network picture of `side` by `side` pixels, cropped to fill.
core::CustomNetworkImage::Options squareImage(int side);
// A label in design type size `designSize`.
QLabel *textLabel(const QString &text, double designSize, const QString &color, QWidget *parent, bool bold = false);
// The wide gradient button at the foot of the feedback pages.
QPushButton *wideButton(const QString &text, QWidget *parent);

} // namespace usercenter
