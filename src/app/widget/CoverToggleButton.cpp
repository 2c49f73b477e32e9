/*
 * Shows the current mode as an icon over a name and reports taps without changing itself.
 * Construction and setMode() take the icon and the name from the kModes table through lookOf(),
 * which wraps the number into the table's range. A tap passes nextMode() of the stored mode to the
 * callback, and the look changes only when setMode() is called.
 */
#include "widget/CoverToggleButton.h"

#include "core/extension/SizeExtension.h"
#include "widget/AssetIconView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace core {

namespace {

const QColor kNameGrey(0x80, 0x80, 0x80);

// Modes 2 and 3 share their icon.
const std::array<CoverToggleButton::ModeLook, CoverToggleButton::kModeCount> kModes{{
    {QStringLiteral("未遮盖"), QStringLiteral("assets/svg/book/coverUp.svg")},
    {QStringLiteral("遮英文"), QStringLiteral("assets/svg/book/coverEng.svg")},
    {QStringLiteral("遮中文"), QStringLiteral("assets/svg/book/coverCn.svg")},
    {QStringLiteral("盲听"), QStringLiteral("assets/svg/book/coverCn.svg")},
}};

int validMode(int mode)
{
    // The remainder of a negative number is negative or zero in C++, hence the second step: with
    // four modes, -1 gives -1, then 3, and 5 gives 1, then 5, then 1.
    return ((mode % CoverToggleButton::kModeCount) + CoverToggleButton::kModeCount) % CoverToggleButton::kModeCount;
}

} // namespace

const CoverToggleButton::ModeLook &CoverToggleButton::lookOf(int mode)
{
    return kModes.at(std::size_t(validMode(mode)));
}

CoverToggleButton::CoverToggleButton(int mode, std::function<void(int)> onChanged, QWidget *parent)
    : QWidget(parent), m_mode(mode), m_onChanged(std::move(onChanged))
{
    const double side = SizeExtension::r(30);
    m_icon = new AssetIconView(lookOf(mode).iconAsset, QSizeF(side, side));
    m_name = new QLabel(lookOf(mode).name);
    m_name->setFont(widgetFont(SizeExtension::r(9), QFont::Normal, true));
    QPalette palette = m_name->palette();
    palette.setColor(QPalette::WindowText, kNameGrey);
    m_name->setPalette(palette);
    m_name->setForegroundRole(QPalette::WindowText);

    setFixedHeight(int(std::lround(SizeExtension::h(60))));
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addWidget(m_name, 0, Qt::AlignHCenter);
    column->addStretch();
}

void CoverToggleButton::setMode(int mode)
{
    // Stored as given; only the lookups wrap it. The callback is not run, so calling this from
    // inside the callback starts no loop.
    m_mode = mode;
    m_icon->setAssetPath(lookOf(mode).iconAsset);
    m_name->setText(lookOf(mode).name);
}

QString CoverToggleButton::modeName() const
{
    return m_name->text();
}

QString CoverToggleButton::iconAsset() const
{
    return m_icon->assetPath();
}

void CoverToggleButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void CoverToggleButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Only a left release inside the button counts, and an empty callback is skipped because
    // calling one throws.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onChanged)
        m_onChanged(nextMode(m_mode));
}

} // namespace core
