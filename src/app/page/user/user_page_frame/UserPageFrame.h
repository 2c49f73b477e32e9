#pragma once

// The frame of the user centre's own pages: the user-centre background picture stretched over
// the whole page, a top bar with the back arrow and the title, and a content column.

#include "widget/CustomNetworkImage.h"

#include <QWidget>

class QVBoxLayout;
class QLabel;

namespace usercenter {

inline const QString kUserBackground = QStringLiteral("assets/images/userBg.png");
inline const QString kChevronIcon = QStringLiteral("assets/svg/user/chevron_right.svg");
inline const QString kBlue = QStringLiteral("#18BDFF");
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

// A white rounded card with a column layout.
QWidget *whiteCard(QWidget *parent);
// A heading with a short blue bar under it.
QWidget *underlinedHeading(const QString &text, QWidget *parent);
// A network picture of `side` by `side`, cropped to fill.
core::CustomNetworkImage::Options squareImage(int side);
QLabel *textLabel(const QString &text, int pixelSize, const QString &color, QWidget *parent, bool bold = false);

} // namespace usercenter
