/*
 * Lays out a bar with a back button on the left and a centred, elided title. The constructor
 * builds the widgets once, and applySizes() sets all scaled measures, both at construction and
 * whenever the screen adaptation reports a change. An empty slot on the right copies the width of
 * the leading one to keep the title centred. A click on the button goes to goBack(), which runs
 * the callback and then pops the root navigator.
 */
#include "core/widgets/AppNavigationBar.h"

#include "common/navigation/RouteUtils.h"
#include "common/style/AppTextStyles.h"
#include "core/base_theme/AssetPath.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ElidedLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace core {

namespace {
const QString kBackIcon = QStringLiteral(":/assets/svg/bookBack.svg");
constexpr double kIconSize = 46;
constexpr double kTitleSize = 17;
} // namespace

AppNavigationBar::AppNavigationBar(std::function<void()> onBack, const QString &title, QWidget *parent)
    : QWidget(parent), m_onBack(std::move(onBack))
{
    setObjectName(QStringLiteral("appNavigationBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_leading = new QWidget(this);
    auto *leading = new QHBoxLayout(m_leading);
    leading->setContentsMargins(0, 0, 0, 0);
    m_back = new QToolButton(m_leading);
    m_back->setObjectName(QStringLiteral("appNavigationBack"));
    m_back->setIcon(QIcon(core::assetResourcePath(kBackIcon)));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    connect(m_back, &QToolButton::clicked, this, &AppNavigationBar::goBack);
    leading->addWidget(m_back);
    row->addWidget(m_leading);

    // A book's name can be longer than the bar: it is cut with "…" between the back icon and
    // the balancing slot.
    m_title = new ElidedLabel(title, this);
    m_title->setObjectName(QStringLiteral("appNavigationTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: #1B88EE; background: transparent;"));
    row->addWidget(m_title, 1);
    // Balances the leading slot so the title stays centred in the bar.
    auto *balance = new QWidget(this);
    row->addWidget(balance);
    connect(&ScreenAdaptation::instance(), &ScreenAdaptation::changed, this, &AppNavigationBar::applySizes);
    // Needs the back button, the leading slot and the title to exist, and has to run before the
    // balance copies the leading width.
    applySizes();
    balance->setFixedWidth(m_leading->width());
    // Connected after applySizes(), and Qt calls slots in connection order, so the width read here
    // is already the new one.
    connect(&ScreenAdaptation::instance(), &ScreenAdaptation::changed, balance,
            [this, balance]() { balance->setFixedWidth(m_leading->width()); });
}

// Returns the whole title even while the label shows it cut.
QString AppNavigationBar::title() const { return m_title->fullText(); }

void AppNavigationBar::applySizes()
{
    const int icon = std::max(1, qRound(SizeExtension::r(kIconSize)));
    m_back->setIconSize({icon, icon});
    m_back->setFixedSize(icon, icon);
    // Half the icon size as radius makes the pressed background a circle; an icon of 46 gives 23.
    m_back->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px; }"
                                         "QToolButton:pressed { background: rgba(27, 136, 238, 40); }")
                              .arg(icon / 2));
    const int padding = qRound(SizeExtension::dh(34, 16));
    m_leading->layout()->setContentsMargins(padding, 0, 0, 0);
    // The padding lies inside the slot, so it counts towards the width: padding 16 and icon 46
    // make 62, and the balance takes the same 62.
    m_leading->setFixedWidth(padding + icon);
    QFont font = AppTextStyles::english();
    font.setPixelSize(std::max(1, qRound(SizeExtension::dr(kTitleSize, kTitleSize))));
    font.setWeight(QFont::Bold);
    m_title->setFont(font);
    // Read after the font is set, since the title's size hint depends on it; the taller of icon
    // and title decides.
    setFixedHeight(std::max(icon, m_title->sizeHint().height()));
}

void AppNavigationBar::goBack()
{
    // The callback is optional and runs before the pop; it does not replace it.
    if (m_onBack)
        m_onBack();
    if (Navigator *root = RouteUtils::navigatorKey().currentState())
        root->pop();
}

} // namespace core
