/*
 * Shows a textbook's units under a header with the chosen textbook, and puts a disclaimer button
 * in the app bar. The content watches two observables of the controller and builds header and list
 * anew when either reports a change. The two arrive one after the other, so each builder copes
 * with a value that is still absent. Taps go back to the controller, which opens the unit or shows
 * the disclaimer.
 */
#include "page/read/textbook_unit_list/TextbookUnitListPageView.h"

#include "common/navigation/Route.h"
#include "core/extension/SizeExtension.h"
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"
#include "page/read/textbook_reading/widget/TextbookWidgets.h"
#include "page/read/textbook_unit_list/TextbookWaringDialog.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/StatePages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace textbook {

namespace {

using core::SizeExtension;

const QString kBackground = QStringLiteral("assets/images/read/textbook_unit_list_page_bg.png");
const QString kInfoIcon = QStringLiteral("assets/svg/read/info_outline.svg");
const QColor kPanelColor(255, 255, 255, 128); // white at 50 %

int px(double value)
{
    return qRound(value);
}

// "免责声明" in the app bar: an outlined information icon and the text on a rounded ground.
class DisclaimerButton : public TapArea {
public:
    DisclaimerButton()
    {
        setObjectName(QStringLiteral("disclaimerButton"));
        // Keeps the button at the size of its icon and text, so the painted ground fits closely
        // around them.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(px(SizeExtension::dr(10, 10)), px(SizeExtension::dr(4, 4)), px(SizeExtension::dr(10, 10)),
                                px(SizeExtension::dr(4, 4)));
        row->setSpacing(px(SizeExtension::dr(4, 4)));
        const double icon = SizeExtension::dr(14, 14);
        row->addWidget(new core::AssetIconView(kInfoIcon, QSizeF(icon, icon)));
        auto *text = new QLabel(kDisclaimerTitle);
        text->setFont(core::widgetFont(SizeExtension::dr(12, 12)));
        text->setStyleSheet(QStringLiteral("color: %1;").arg(colors::kBody.name()));
        row->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // White at 204 of 255, which is 80 % opaque.
        core::fillRoundedRect(painter, QRectF(rect()), QColor(255, 255, 255, 204), height() / 2.0);
    }
};

// One unit: a short blue accent bar and the unit's name on a white row.
class UnitRow : public TapArea {
public:
    explicit UnitRow(const QString &name)
    {
        setObjectName(QStringLiteral("unitRow"));
        setFixedHeight(px(SizeExtension::dr(48, 52)));
        auto *row = new QHBoxLayout(this);
        const int pad = px(SizeExtension::dr(14, 14));
        row->setContentsMargins(pad, 0, pad, 0);
        row->setSpacing(px(SizeExtension::dr(10, 10)));
        auto *bar = new QWidget;
        // The radius of 2 set below is half of the width of 4, which rounds the bar's ends fully.
        bar->setFixedSize(px(SizeExtension::dr(4, 4)), px(SizeExtension::dr(16, 16)));
        // Asks Qt to draw the style sheet's background for this plain widget, which has no paint
        // code of its own.
        bar->setAttribute(Qt::WA_StyledBackground);
        bar->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                               .arg(colors::kAccent.name())
                               .arg(px(SizeExtension::dr(2, 2))));
        row->addWidget(bar);
        m_name = new core::ElidedLabel(name, core::widgetFont(SizeExtension::dr(15, 15), QFont::Medium), colors::kTitle);
        // The stretch gives the name all the width that the bar leaves.
        row->addWidget(m_name, 1);
    }
    // Read back from the label, as the row keeps no copy of the name.
    QString name() const { return m_name->fullText(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), Qt::white, SizeExtension::dr(10, 10));
    }

private:
    core::ElidedLabel *m_name;
};

// The ground is half transparent, so the page's background shows through it; this works only while
// the scroll area around it paints no fill.
class TranslucentPanel : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), kPanelColor, SizeExtension::dr(14, 14));
    }
};

} // namespace

TextbookUnitListPageView::TextbookUnitListPageView(QWidget *parent) : BaseView(Factory{}, parent) {}

QString TextbookUnitListPageView::backgroundImageUrl() const
{
    return kBackground;
}

QList<QWidget *> TextbookUnitListPageView::appBarActions()
{
    auto *button = new DisclaimerButton;
    connect(button, &TapArea::clicked, this, [this]() {
        // The controller is looked up at the tap and not when the bar is built, and a tap without
        // one does nothing.
        if (auto *c = controller()) {
            // Has to come before showWarningDialog: without a presenter the controller's future
            // settles and no dialog appears.
            c->setWarningPresenter(&TextbookWaringDialog::open);
            // The future is dropped; repeated taps need no check here, because the controller
            // ignores them while a dialog is open or its text is on the way.
            c->showWarningDialog();
        }
    });
    m_disclaimerButton = button;
    // The wrapper holds the margin to the window's edge, so neither the button's painted ground
    // nor its tap area grows by it.
    auto *slot = new QWidget;
    auto *row = new QHBoxLayout(slot);
    row->setContentsMargins(0, 0, px(SizeExtension::dr(12, 12)), 0);
    row->addWidget(button, 0, Qt::AlignVCenter);
    return {slot};
}

QWidget *TextbookUnitListPageView::buildWidget()
{
    return new TextbookUnitListContent(controller());
}

TextbookUnitListContent::TextbookUnitListContent(TextbookUnitListPageController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("textbookUnitListContent"));
    auto *column = new QVBoxLayout(this);
    const int pad = px(SizeExtension::dr(16, 16));
    column->setContentsMargins(pad, px(SizeExtension::dr(8, 8)), pad, 0);
    column->setSpacing(px(SizeExtension::dr(14, 14)));
    controller->homeTextbook.watch(this, [this]() { rebuild(); });
    controller->unitInfo.watch(this, [this]() { rebuild(); });
    // Builds header and list from what the controller holds now, so both exist before the first
    // change is reported.
    rebuild();
}

void TextbookUnitListContent::rebuild()
{
    // The cast holds because the constructor installs a QVBoxLayout before the first rebuild;
    // another kind of layout there would break it.
    auto *column = static_cast<QVBoxLayout *>(layout());
    // The old rows may be handling the tap that led here: they go from the event loop.
    for (QWidget *old : {m_header, m_list}) {
        if (old) {
            column->removeWidget(old);
            // Deletion waits for the event loop, and until then the old widget would still be
            // drawn in its old place beside the new ones.
            old->hide();
            old->deleteLater();
        }
    }
    // These pointers belong to the list that is about to be deleted, so they go before
    // buildUnitList adds the new rows.
    m_rows.clear();
    m_header = buildHeader();
    m_list = buildUnitList();
    column->addWidget(m_header);
    // The list takes all the height that the header leaves.
    column->addWidget(m_list, 1);
}

QWidget *TextbookUnitListContent::buildHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("unitListHeader"));
    const auto &home = m_controller->homeTextbook();
    // Without a textbook the result is an empty widget of no height and not null, so rebuild can
    // add and remove it like any other header.
    if (!home) {
        header->setFixedHeight(0);
        return header;
    }
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(SizeExtension::dr(12, 12)));
    const double coverHeight = SizeExtension::dr(84, 92);
    // The cover is three wide to four high: a height of 84 gives a width of 63.
    row->addWidget(new RoundedNetworkImage(home->bookCover.value_or(QString()), SizeExtension::dr(6, 6),
                                           {coverHeight * 3 / 4, coverHeight}));
    auto *column = new QVBoxLayout;
    column->setSpacing(px(SizeExtension::dr(6, 6)));
    // Together with the stretch after the tags, this centres the texts vertically beside the
    // cover.
    column->addStretch();
    column->addWidget(new core::ElidedLabel(home->bookTypeName.value_or(QString()),
                                     core::widgetFont(SizeExtension::dr(17, 17), QFont::DemiBold), colors::kTitle));
    column->addWidget(new core::ElidedLabel(home->bookDesc.value_or(QString()), core::widgetFont(SizeExtension::dr(13, 13)),
                                     colors::kBody));
    auto *tags = new QHBoxLayout;
    tags->setSpacing(px(SizeExtension::dr(6, 6)));
    // A count that is absent or not positive yields no text and so no tag: 12 units and 0 words
    // show the unit tag alone.
    for (const auto &text : {unitTagText(home->unitNum), wordTagText(home->wordsNum)}) {
        if (text)
            tags->addWidget(new CountTag(*text, SizeExtension::dr(11, 11)));
    }
    // Keeps the tags at the left and at their own width.
    tags->addStretch();
    column->addLayout(tags);
    column->addStretch();
    row->addLayout(column, 1);
    return header;
}

QWidget *TextbookUnitListContent::buildUnitList()
{
    const auto &info = m_controller->unitInfo();
    // Units not yet loaded and a textbook without units look the same here; m_rows stays empty in
    // both cases.
    if (!info || info->unitList.empty())
        return new core::EmptyPage(kNoUnitsText);
    auto *panel = new TranslucentPanel;
    panel->setObjectName(QStringLiteral("unitPanel"));
    auto *rows = new QVBoxLayout(panel);
    const int pad = px(SizeExtension::dr(12, 12));
    rows->setContentsMargins(pad, pad, pad, pad);
    rows->setSpacing(px(SizeExtension::dr(10, 10)));
    for (const TextbookBookUnitItem &unit : info->unitList) {
        auto *row = new UnitRow(unit.unitName.value_or(QString()));
        // The lambda keeps its own copy of `unit`, because the observable's list may be replaced
        // while this row is still alive. With `this` as context the connection ends when the
        // content is destroyed.
        connect(row, &TapArea::clicked, this, [this, unit]() { m_controller->openUnit(unit); });
        rows->addWidget(row);
        m_rows.append(row);
    }
    rows->addStretch();
    auto *content = new QWidget;
    auto *box = new QVBoxLayout(content);
    // The margin lies inside the scrolled content, so the panel's end can be scrolled clear of the
    // lower edge.
    box->setContentsMargins(0, 0, 0, px(SizeExtension::dr(16, 16)));
    box->addWidget(panel);
    // Takes up the spare height, so with few units the panel ends below its last row and is not
    // stretched down the page.
    box->addStretch();
    return transparentScrollArea(content);
}

} // namespace textbook
