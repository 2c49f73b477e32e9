// The layout check that every screenshot test runs: it must name the faults a learner would
// see and stay quiet on sound screens. And the asset guard every test runs under.
#include "AssetGuard.h"
#include "LayoutCheck.h"

#include "core/base_theme/AssetPath.h"
#include "core/device/ScreenAdaptation.h"
#include "core/widgets/EdgeFade.h"
#include "core/widgets/ElidedLabel.h"
#include "widget/AssetIconView.h"
#include "widget/PositionedList.h"
#include "widget/TextViews.h"
#include "widget/list_row/ListRowParts.h"
#include "widget/list_row/PaintedPiece.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

using Build = std::function<void(QWidget *root)>;

// Eighteen full-width characters, so about 18 × 16 = 288 pixels in the 16 pixel font of label().
// The rows count on that being too wide for a label of 120 pixels, yet fitting beside a picture in
// a window of 400.
const QString kLongName = QStringLiteral("欧阳明日同学的英语学习记录与每日打卡");

QPixmap picture(QSize size)
{
    QPixmap pixmap(size);
    // A new pixmap holds undefined pixels until it is filled.
    pixmap.fill(QColor(0x1B, 0x88, 0xEE));
    return pixmap;
}

// `name` becomes the object name, by which the expected words tell one widget from another. The
// font size is in pixels, so the widths and heights in the rows do not change with the screen's
// resolution.
QLabel *label(const QString &text, QWidget *parent, const char *name = "caption")
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    QFont font = result->font();
    font.setPixelSize(16);
    result->setFont(font);
    return result;
}

// A fixed-size slot laid out to hold one picture label.
QWidget *slotWith(QWidget *parent, QSize slotSize, QSize pictureSize, Qt::Alignment alignment)
{
    // Slot and picture each have a fixed size, so the layout can neither stretch the picture nor
    // shrink the slot. `alignment` is handed to the layout unchanged: it is all that tells a
    // picture centred on purpose from one that merely fails to fill its slot.
    auto *slot = new QWidget(parent);
    slot->setObjectName(QStringLiteral("avatarSlot"));
    slot->setFixedSize(slotSize);
    auto *box = new QVBoxLayout(slot);
    box->setContentsMargins(0, 0, 0, 0);
    auto *image = new QLabel;
    image->setObjectName(QStringLiteral("avatar"));
    image->setPixmap(picture(pictureSize));
    image->setFixedSize(pictureSize);
    box->addWidget(image, 0, alignment);
    return slot;
}

// A scroll area on a white page: its viewport and content take the page's colour.
QScrollArea *whiteScrollArea(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("list"));
    // Only the Window colour is changed, on a copy of the palette. The viewport and the content
    // inherit it, so they need no colour of their own.
    QPalette white = scroll->palette();
    white.setColor(QPalette::Window, Qt::white);
    scroll->setPalette(white);
    return scroll;
}

void fillWithRows(QScrollArea *scroll, int count = 3)
{
    // The content is made without a parent; setWidget() hands it to the scroll area, which then
    // owns it. Being resizable, it follows the width of the view but never gets smaller than its
    // rows need.
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    for (int i = 0; i < count; ++i)
        column->addWidget(label(QStringLiteral("第%1行").arg(i + 1), rows, "row"));
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
}

// A strip of tags one line high, dragged sideways: both bars off, its content wider than it.
QScrollArea *sidewaysStrip(QWidget *parent, int count = 8)
{
    // Returns a strip 200 wide. Eight tags of some 40 pixels each, with spacing, need well over
    // 300, so the right end is cut; a caller that wants a strip that fits passes a smaller count.
    auto *scroll = whiteScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *tags = new QWidget;
    auto *row = new QHBoxLayout(tags);
    for (int i = 0; i < count; ++i)
        row->addWidget(label(QStringLiteral("标签%1").arg(i + 1), tags, "tag"));
    scroll->setWidget(tags);
    scroll->setWidgetResizable(true);
    // The height is exactly what the tags ask for, so nothing is cut above or below and a row sees
    // only the sideways fault.
    scroll->setGeometry(0, 0, 200, tags->sizeHint().height());
    return scroll;
}

// A label that asks its layout for no width yet paints its whole text.
class NoWidthLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Only the width is given up; the height stays the label's own, so a row using this class
    // cannot fail for lack of height.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
};

// A sheet laid over the screen on a dimming barrier, as the pages' drawers are.
QWidget *barrierWithSheet(QWidget *root)
{
    // Text beneath the barrier, so that there is something to show through a sheet that does not
    // paint its area.
    label(kLongName, root, "behind")->setGeometry(0, 0, 400, 40);
    auto *barrier = new QWidget(root);
    barrier->setObjectName(QStringLiteral("barrier"));
    // The first property allows the barrier to lie over its siblings, the second allows what is
    // behind to show through it. The sheet made below gets neither.
    barrier->setProperty("layoutOverlay", true);
    barrier->setProperty("layoutSeeThrough", true);
    barrier->setAttribute(Qt::WA_StyledBackground);
    barrier->setStyleSheet(QStringLiteral("#barrier { background: rgba(0, 0, 0, 110); }"));
    // Takes the root's size at this moment, so the root must be resized before the row is built,
    // as faults() does.
    barrier->setGeometry(root->rect());
    auto *sheet = new QWidget(barrier);
    sheet->setObjectName(QStringLiteral("sheet"));
    // Reaches from 80 to 80 + 320 = 400, the right edge of the 400 by 500 root, and is as high as
    // the root, so it is not itself cut. The sheet is returned unpainted: each caller decides what
    // covers it.
    sheet->setGeometry(80, 0, 320, 500);
    return sheet;
}

// A sound screen: a header with a picture and a name, wrapped text, a button row, and a list
// taller than the window in a scroll area.
void soundScreen(QWidget *root)
{
    auto *column = new QVBoxLayout(root);
    auto *header = new QHBoxLayout;
    header->addWidget(slotWith(root, QSize(60, 60), QSize(60, 60), {}));
    // The stretch gives the name all the width beside the picture: 400 − 60 leaves 340 less
    // margins and spacing for a text of about 288.
    header->addWidget(label(kLongName, root, "name"), 1);
    column->addLayout(header);
    auto *about = label(kLongName.repeated(6), root, "about");
    // Without word wrap this text, six times the long name, would hold the page far wider than its
    // window.
    about->setWordWrap(true);
    column->addWidget(about);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("取消"), root));
    buttons->addWidget(new QPushButton(QStringLiteral("确定"), root));
    buttons->addWidget(new QCheckBox(QStringLiteral("记住我的选择"), root));
    column->addLayout(buttons);
    auto *scroll = whiteScrollArea(root);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    for (int i = 0; i < 40; ++i)
        rows->addWidget(label(QStringLiteral("第%1行 Row %1").arg(i), list, "row"));
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    // The list takes the height that the other parts leave, and its 40 rows scroll inside it.
    column->addWidget(scroll, 1);
}

} // namespace

// Lets a Build be stored in a column of the test table. It has to stand outside the unnamed
// namespace, because the macro specialises a template of Qt's own.
Q_DECLARE_METATYPE(Build)

class TestLayoutCheck : public QObject {
    Q_OBJECT
private slots:
    void faults_data();
    void faults();
    void labelThatCannotShrinkWidensItsPage();
    void childWindowIsCheckedOnItsOwn();
    void translucentWindowIsSeeThrough();
    void missingAssetIsReportedByName();
    void everyTestFailsOnAMissingAsset();
};

// Each row builds one small screen on the 400 by 500 root of faults(), with at most one thing
// wrong. Rows often come in pairs that differ in a single setting, so that a failure points to the
// rule that changed; keep the other settings of a pair equal.
void TestLayoutCheck::faults_data()
{
    QTest::addColumn<Build>("build");
    // Empty when the layout is sound, else words every reported fault must hold.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("sound screen") << Build(soundScreen) << QStringList();

    QTest::newRow("child cut by its parent") << Build([](QWidget *root) {
        auto *box = new QWidget(root);
        box->setObjectName(QStringLiteral("strip"));
        box->setGeometry(10, 10, 100, 30);
        auto *child = new QWidget(box);
        child->setObjectName(QStringLiteral("wxButton"));
        // The child is 70 wide in a box of 100, which fits, but 100 high in a box of 30, so its
        // lower 70 pixels are cut.
        child->setGeometry(0, 0, 70, 100);
    }) << QStringList{QStringLiteral("QWidget#wxButton"), QStringLiteral("outside its parent")};

    QTest::newRow("text squeezed to no width") << Build([](QWidget *root) {
        // An elided label asks for no width; a stretch beside it takes the whole row.
        auto *row = new QWidget(root);
        row->setGeometry(10, 10, 300, 40);
        auto *line = new QHBoxLayout(row);
        auto *name = new core::ElidedLabel(QStringLiteral("一二三四五六七八九十"), row);
        name->setObjectName(QStringLiteral("nickName"));
        line->addWidget(name);
        line->addStretch(1);
    }) << QStringList{QStringLiteral("#nickName"), QStringLiteral("squeezed to no width")};

    QTest::newRow("child of a viewport may run past it") << Build([](QWidget *root) {
        auto *scroll = whiteScrollArea(root);
        scroll->setGeometry(0, 0, 200, 100);
        auto *page = new QWidget;
        // Larger than the view both ways, but the scroll area keeps its default policies and shows
        // bars for both, so all of it can be reached.
        page->setFixedSize(600, 900);
        scroll->setWidget(page);
    }) << QStringList();

    QTest::newRow("child of a declared scroller may run past it") << Build([](QWidget *root) {
        auto *pager = new QWidget(root);
        // This property gives a plain widget the same leave as a viewport. The child below spans
        // 150 to 350 in a parent 200 wide.
        pager->setProperty("layoutScrolls", true);
        pager->setGeometry(0, 0, 200, 100);
        (new QWidget(pager))->setGeometry(150, 0, 200, 100);
    }) << QStringList();

    QTest::newRow("hidden and collapsed children are not drawn") << Build([](QWidget *root) {
        auto *box = new QWidget(root);
        box->setGeometry(0, 0, 100, 100);
        auto *hidden = new QWidget(box);
        hidden->setGeometry(50, 50, 200, 200);
        // Hidden before the root is shown, it stays hidden then. Its geometry runs to 250 in a box
        // of 100, which would be a fault if it were drawn.
        hidden->hide();
        auto *collapsed = new QWidget(box);
        // With a height of 0 nothing inside it is drawn, so the label within, far too small for
        // its text, must not be reported either.
        collapsed->setGeometry(0, 0, 100, 0);
        label(kLongName, collapsed)->setGeometry(0, 0, 10, 10);
    }) << QStringList();

    QTest::newRow("siblings overlap") << Build([](QWidget *root) {
        label(QStringLiteral("昵称"), root, "nickname")->setGeometry(0, 0, 80, 30);
        // The labels cover 0 to 80 by 0 to 30 and 60 to 140 by 20 to 50, so they share a patch of
        // 20 by 10 pixels.
        label(QStringLiteral("等级"), root, "level")->setGeometry(60, 20, 80, 30);
    }) << QStringList{QStringLiteral("QLabel#nickname"), QStringLiteral("overlaps its sibling QLabel#level")};

    QTest::newRow("siblings side by side") << Build([](QWidget *root) {
        label(QStringLiteral("昵称"), root, "nickname")->setGeometry(0, 0, 80, 30);
        // Starts at x = 80, the first pixel after its sibling: touching is not overlapping.
        label(QStringLiteral("等级"), root, "level")->setGeometry(80, 0, 80, 30);
    }) << QStringList();

    QTest::newRow("declared overlay") << Build([](QWidget *root) {
        label(QStringLiteral("昵称"), root, "nickname")->setGeometry(0, 0, 80, 30);
        auto *floating = new QWidget(root);
        floating->setProperty("layoutOverlay", true);
        // The overlay paints its whole area, so it hides the label it covers. The property alone
        // only permits the overlap.
        floating->setAutoFillBackground(true);
        floating->setGeometry(20, 10, 40, 40);
    }) << QStringList();

    // A panel laid over the page (a sheet, a card) must hide it; a small control over content
    // (an icon, a badge) is a glyph on what lies beneath and is not asked to.
    QTest::newRow("overlay panel that shows what lies behind it") << Build([](QWidget *root) {
        label(QStringLiteral("昵称"), root, "nickname")->setGeometry(0, 0, 80, 30);
        auto *floating = new QWidget(root);
        floating->setObjectName(QStringLiteral("floating"));
        floating->setProperty("layoutOverlay", true);
        floating->setGeometry(20, 10, 300, 300);
        // The badge paints at most 30 by 30 of a panel of 300 by 300, so what lies behind shows
        // through nearly all of it.
        label(QStringLiteral("新"), floating, "badge")->setGeometry(0, 0, 30, 30);
    }) << QStringList{QStringLiteral("QWidget#floating"), QStringLiteral("see-through")};

    QTest::newRow("round overlay leaves only its corners unpainted") << Build([](QWidget *root) {
        label(QStringLiteral("昵称"), root, "nickname")->setGeometry(0, 0, 80, 30);
        auto *dot = new QLabel(QStringLiteral("3"), root);
        dot->setProperty("layoutOverlay", true);
        dot->setAlignment(Qt::AlignCenter);
        // A radius of 20 on a square of 40 makes a full circle. About 1 − π/4, or 21 percent, of
        // the square stays unpainted in the corners, and an overlay must be allowed that much.
        dot->setStyleSheet(QStringLiteral("background: #F5533D; color: white; border-radius: 20px;"));
        dot->setGeometry(20, 0, 40, 40);
    }) << QStringList();

    QTest::newRow("declared see-through overlay") << Build([](QWidget *root) {
        label(QStringLiteral("昵称"), root, "nickname")->setGeometry(0, 0, 80, 30);
        auto *close = label(QStringLiteral("×"), root, "close");
        close->setProperty("layoutOverlay", true);
        // With both properties set, neither the overlap nor the unpainted ground around the sign
        // is a fault.
        close->setProperty("layoutSeeThrough", true);
        close->setGeometry(40, 0, 30, 30);
    }) << QStringList();

    QTest::newRow("unpainted sheet on a see-through barrier") << Build([](QWidget *root) {
        // The barrier's leave to be see-through does not pass to its children: the expected path
        // names the sheet, not the barrier.
        label(QStringLiteral("第一章"), barrierWithSheet(root), "chapter")->setGeometry(10, 10, 200, 30);
    }) << QStringList{QStringLiteral("QWidget#barrier > QWidget#sheet"), QStringLiteral("see-through")};

    QTest::newRow("painted sheet on a see-through barrier") << Build([](QWidget *root) {
        QWidget *sheet = barrierWithSheet(root);
        // The one difference from the row before: the sheet now paints its area.
        sheet->setAutoFillBackground(true);
        label(QStringLiteral("第一章"), sheet, "chapter")->setGeometry(10, 10, 200, 30);
    }) << QStringList();

    // The list of the pages' drawers and sheets: it must hide what lies behind the sheet
    // even where the sheet itself leaves its area to the list.
    QTest::newRow("positioned list fills the sheet it is laid in") << Build([](QWidget *root) {
        QWidget *sheet = barrierWithSheet(root);
        auto *column = new QVBoxLayout(sheet);
        // Without margins the list covers the sheet to its edges. The sheet itself stays unpainted
        // here, so the list alone has to hide the text behind.
        column->setContentsMargins(0, 0, 0, 0);
        auto *list = new core::PositionedList(sheet);
        column->addWidget(list);
        list->setItems(30, [](int index) { return label(QStringLiteral("第%1章").arg(index + 1), nullptr, "chapter"); },
                       30);
    }) << QStringList();

    QTest::newRow("scroll area on the default grey") << Build([](QWidget *root) {
        // Made directly and not by whiteScrollArea(), so that it keeps the default palette.
        auto *scroll = new QScrollArea(root);
        scroll->setObjectName(QStringLiteral("list"));
        scroll->setGeometry(0, 0, 300, 200);
        fillWithRows(scroll);
    }) << QStringList{QStringLiteral("QScrollArea#list"), QStringLiteral("default window grey")};

    QTest::newRow("scroll area on the page's colour") << Build([](QWidget *root) {
        // Same place and same rows as the case before; only the palette differs.
        auto *scroll = whiteScrollArea(root);
        scroll->setGeometry(0, 0, 300, 200);
        fillWithRows(scroll);
    }) << QStringList();

    QTest::newRow("text wider than its label") << Build([](QWidget *root) {
        // The text needs about 288 pixels and gets 120. The height of 30 is enough for one line,
        // so the width is the only complaint.
        label(kLongName, root, "name")->setGeometry(0, 0, 120, 30);
    }) << QStringList{QStringLiteral("QLabel#name"), QStringLiteral("text needs")};

    // A label cuts its text well only by painting "…": a label that paints its whole text cut
    // at its edge is a fault whatever it says of itself.
    QTest::newRow("label saying it elides while it cuts") << Build([](QWidget *root) {
        auto *name = label(kLongName, root, "name");
        // The check must go by what is painted: this claim must not silence it.
        name->setProperty("layoutElided", true);
        name->setGeometry(0, 0, 120, 30);
    }) << QStringList{QStringLiteral("QLabel#name"), QStringLiteral("text needs")};
    QTest::newRow("label asking for no width while it cuts") << Build([](QWidget *root) {
        auto *name = new NoWidthLabel(kLongName, root);
        name->setObjectName(QStringLiteral("name"));
        name->setGeometry(0, 0, 120, 30);
    }) << QStringList{QStringLiteral("#name"), QStringLiteral("text needs")};
    // Same text and same geometry as the two cut labels above, but quiet, because this class
    // shortens the text itself.
    QTest::newRow("shared elided label paints its ellipsis") << Build([](QWidget *root) {
        auto *name = new core::ElidedLabel(kLongName, root);
        name->setGeometry(0, 0, 120, 30);
    }) << QStringList();

    QTest::newRow("text lower than its label") << Build([](QWidget *root) {
        // Four characters need about 64 of the 200 pixels, so the width is fine; a line in a 16
        // pixel font cannot fit into 8.
        label(QStringLiteral("反馈记录"), root, "title")->setGeometry(0, 0, 200, 8);
    }) << QStringList{QStringLiteral("QLabel#title"), QStringLiteral("of height")};

    QTest::newRow("wrapped text taller than its label") << Build([](QWidget *root) {
        auto *about = label(kLongName.repeated(4), root, "about");
        about->setWordWrap(true);
        // 150 pixels hold about 9 characters of 16, so the 72 characters need about 8 lines, while
        // 40 pixels have room for two.
        about->setGeometry(0, 0, 150, 40);
    }) << QStringList{QStringLiteral("QLabel#about"), QStringLiteral("wrapped text needs")};

    QTest::newRow("wrapped text that fits") << Build([](QWidget *root) {
        auto *about = label(kLongName.repeated(4), root, "about");
        about->setWordWrap(true);
        // heightForWidth() gives a height only for a label that wraps, so word wrap is switched on
        // first. The label then gets exactly what it asks for, the smallest size that must pass.
        about->setGeometry(0, 0, 150, about->heightForWidth(150));
    }) << QStringList();
    QTest::newRow("wrapped text capped at fewer lines than it has") << Build([](QWidget *root) {
        auto *about = label(kLongName.repeated(4), root, "about");
        about->setWordWrap(true);
        // A maximum height set on purpose does not excuse the cut: the lines beyond the second are
        // lost without a sign.
        about->setMaximumHeight(about->fontMetrics().lineSpacing() * 2);
        about->setGeometry(0, 0, 150, about->fontMetrics().lineSpacing() * 2);
    }) << QStringList{QStringLiteral("QLabel#about"), QStringLiteral("wrapped text needs")};

    // Scroll areas: what lies beyond the view's side must be reachable and seen to be.
    QTest::newRow("content wider than a view that scrolls only up and down") << Build([](QWidget *root) {
        auto *scroll = whiteScrollArea(root);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fillWithRows(scroll, 40);
        // The content cannot get narrower than 300 in a view 200 wide. With the sideways bar
        // switched off, the rest on the right is out of reach, while the 40 rows still scroll up
        // and down.
        scroll->widget()->setMinimumWidth(300);
        scroll->setGeometry(0, 0, 200, 300);
    }) << QStringList{QStringLiteral("QScrollArea#list"), QStringLiteral("does not scroll sideways")};
    QTest::newRow("content wider than a view with a scroll bar") << Build([](QWidget *root) {
        auto *scroll = whiteScrollArea(root);
        fillWithRows(scroll, 40);
        // Same sizes as above, but the default policy shows a sideways bar when it is needed, so
        // the learner can reach the rest and see that it is there.
        scroll->widget()->setMinimumWidth(300);
        scroll->setGeometry(0, 0, 200, 300);
    }) << QStringList();
    QTest::newRow("sideways strip cut without a fade") << Build([](QWidget *root) {
        // Both bars are off here too, yet the strip counts as one that is dragged sideways. What
        // the fault asks for is a sign at the cut edge that there is more.
        sidewaysStrip(root);
    }) << QStringList{QStringLiteral("QScrollArea#list"), QStringLiteral("at its right edge"), QStringLiteral("no fade")};
    QTest::newRow("sideways strip with a fade at its cut edge") << Build([](QWidget *root) {
        core::EdgeFade::install(sidewaysStrip(root));
    }) << QStringList();
    QTest::newRow("sideways strip scrolled on, cut at both edges, with fades") << Build([](QWidget *root) {
        QScrollArea *strip = sidewaysStrip(root);
        core::EdgeFade::install(strip);
        // Half the range is neither end, so content is hidden on the left as well and both edges
        // need their fade.
        strip->horizontalScrollBar()->setValue(strip->horizontalScrollBar()->maximum() / 2);
    }) << QStringList();
    QTest::newRow("sideways strip that fits needs no fade") << Build([](QWidget *root) {
        QScrollArea *strip = sidewaysStrip(root, 2);
        // Twenty pixels more than two tags ask for, so no edge is cut and the want of a fade is no
        // fault.
        strip->setFixedWidth(strip->widget()->sizeHint().width() + 20);
    }) << QStringList();

    // The window: nothing of a screen may lie beyond it.
    QTest::newRow("screen larger than its window") << Build([](QWidget *) {
        // Sets a window of 390 by 844 for a root of 400 by 500. The root is lower than the window
        // but 10 pixels wider, and one side too large is enough. The setting is shared by the
        // whole process; faults() resets it.
        core::ScreenAdaptation::instance().configure(QSizeF(390, 844), QSizeF(390, 844));
    }) << QStringList{QStringLiteral("QWidget#screen"), QStringLiteral("400x500 is larger than its window 390x844")};
    QTest::newRow("list longer than its window scrolls") << Build([](QWidget *root) {
        // The window is exactly as large as the root, so the root itself passes. The 200 rows
        // reach far below it, but inside a scroll area.
        core::ScreenAdaptation::instance().configure(QSizeF(400, 500), QSizeF(400, 500));
        auto *scroll = whiteScrollArea(root);
        fillWithRows(scroll, 200);
        scroll->setGeometry(root->rect());
    }) << QStringList();

    // Parts a row paints itself are checked as its children.
    const auto tag = [](browse::PieceCanvas *canvas, const QString &text) {
        return canvas->addLook(core::TagLook(text, Qt::darkYellow));
    };
    QTest::newRow("painted parts side by side") << Build([tag](QWidget *root) {
        auto *canvas = new browse::PieceCanvas(root);
        auto *row = new QHBoxLayout(canvas);
        row->addItem(tag(canvas, QStringLiteral("童话")));
        row->addItem(tag(canvas, QStringLiteral("经典")));
        row->addStretch();
        canvas->setGeometry(0, 0, 300, 40);
    }) << QStringList();
    QTest::newRow("painted part narrower than its text") << Build([tag](QWidget *root) {
        auto *canvas = new browse::PieceCanvas(root);
        canvas->setObjectName(QStringLiteral("row"));
        auto *row = new QHBoxLayout(canvas);
        // The layout then sets no minimum size on the canvas, so the 80 pixels given below stand
        // and the part really is narrower than its text.
        row->setSizeConstraint(QLayout::SetNoConstraint);
        row->setContentsMargins(0, 0, 0, 0);
        row->addItem(tag(canvas, kLongName));
        canvas->setGeometry(0, 0, 80, 40);
    }) << QStringList{QStringLiteral("PieceCanvas#row > painted part 0"), QStringLiteral("content needs")};
    QTest::newRow("painted parts drawn over each other") << Build([tag](QWidget *root) {
        auto *canvas = new browse::PieceCanvas(root);
        auto *grid = new QGridLayout(canvas);
        grid->addItem(tag(canvas, QStringLiteral("童话")), 0, 0);
        // Same grid cell as the part before, so both are drawn in one place. The expected words
        // number the parts from 0 in the order in which they were added.
        grid->addItem(tag(canvas, QStringLiteral("经典")), 0, 0);
        canvas->setGeometry(0, 0, 300, 40);
    }) << QStringList{QStringLiteral("painted part 0"), QStringLiteral("overlaps painted part 1")};
    QTest::newRow("painted part under a child widget") << Build([tag](QWidget *root) {
        auto *canvas = new browse::PieceCanvas(root);
        auto *grid = new QGridLayout(canvas);
        grid->addItem(tag(canvas, QStringLiteral("童话")), 0, 0);
        // A child widget is painted above its parent, so a label in the same cell covers the
        // painted part.
        grid->addWidget(label(QStringLiteral("取消收藏"), canvas, "cancel"), 0, 0);
        canvas->setGeometry(0, 0, 300, 80);
    }) << QStringList{QStringLiteral("painted part 0"), QStringLiteral("overlaps the child QLabel#cancel")};
    QTest::newRow("painted text cut on purpose") << Build([](QWidget *root) {
        auto *canvas = new browse::PieceCanvas(root);
        const browse::RowTextLook::Style style{QFont(), Qt::black, 1};
        auto *row = new QHBoxLayout(canvas);
        // The same long text in the same 80 pixels as the tag that is reported above, but this
        // kind of text may be cut, so the check has to tell the two apart.
        row->addItem(canvas->addLook(browse::RowTextLook(kLongName, style), browse::RowText::policyFor(style)));
        canvas->setGeometry(0, 0, 80, 40);
    }) << QStringList();

    QTest::newRow("button text wider than its button") << Build([](QWidget *root) {
        auto *button = new QPushButton(QStringLiteral("添加老师微信领取学习资料"), root);
        button->setObjectName(QStringLiteral("addWx"));
        // Twelve characters in 80 pixels leave less than 7 for each, even before the button's own
        // padding.
        button->setGeometry(0, 0, 80, 30);
    }) << QStringList{QStringLiteral("QPushButton#addWx"), QStringLiteral("text needs")};

    QTest::newRow("picture cut by its label") << Build([](QWidget *root) {
        auto *image = new QLabel(root);
        image->setObjectName(QStringLiteral("prompt"));
        image->setPixmap(picture(QSize(105, 150)));
        // An unscaled picture keeps its 105 by 150 pixels, so a label of 100 by 30 cuts it both
        // ways.
        image->setGeometry(0, 0, 100, 30);
    }) << QStringList{QStringLiteral("QLabel#prompt"), QStringLiteral("picture of 105x150 cut to 100x30")};

    QTest::newRow("scaled picture") << Build([](QWidget *root) {
        auto *image = new QLabel(root);
        image->setPixmap(picture(QSize(105, 150)));
        // Scaling fits the whole picture into the label. It comes out flattened, but nothing is
        // cut, and cutting is what this rule is about.
        image->setScaledContents(true);
        image->setGeometry(0, 0, 100, 30);
    }) << QStringList();

    QTest::newRow("picture smaller than its slot") << Build([](QWidget *root) {
        // The empty alignment means fill the slot, yet the picture is fixed at 60 and leaves 30 of
        // the 90 pixels bare each way.
        slotWith(root, QSize(90, 90), QSize(60, 60), {})->move(10, 10);
    }) << QStringList{QStringLiteral("QWidget#avatarSlot > QLabel#avatar"),
                      QStringLiteral("picture drawn at 60x60 in a slot of 90x90")};

    QTest::newRow("picture centred in its slot on purpose") << Build([](QWidget *root) {
        // The same sizes as above; the alignment alone says that the bare border is meant.
        slotWith(root, QSize(90, 90), QSize(60, 60), Qt::AlignCenter)->move(10, 10);
    }) << QStringList();
}

// Builds one row's screen on a fresh root, lets it lay itself out, and compares the check's report
// with the words that the row expects.
void TestLayoutCheck::faults()
{
    QFETCH(Build, build);
    QFETCH(QStringList, expected);
    QWidget root;
    root.setObjectName(QStringLiteral("screen"));
    // Sized before the build, since some rows take root->rect() while they build.
    root.resize(400, 500);
    build(&root);
    // Showing the root activates the layouts and makes the children visible; until then the sizes
    // are not those a learner would see.
    root.show();
    QCoreApplication::processEvents();

    const QStringList problems = testsupport::layoutProblems(&root);
    // Reset before anything is verified: a failing QVERIFY2 returns at once, and the window set by
    // this row would otherwise carry over into the next.
    core::ScreenAdaptation::instance().reset();
    if (expected.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        return;
    }
    // Exactly one: a fault reported twice, or a second one that the row did not intend, fails as
    // well. All the reports are printed then.
    QVERIFY2(problems.size() == 1, qPrintable(problems.join(QLatin1Char('\n'))));
    for (const QString &word : expected)
        QVERIFY2(problems.first().contains(word), qPrintable(problems.first()));
    // The path to the widget starts at the test's root, so the fault can be traced from the top of
    // the screen down.
    QVERIFY2(problems.first().startsWith(QStringLiteral("QWidget#screen")), qPrintable(problems.first()));
}

// A one-line label whose whole text is wider than the window holds its page wider than the
// window: the page and the label that forces it are both named.
void TestLayoutCheck::labelThatCannotShrinkWidensItsPage()
{
    // The same window size as the root is given below, so only what the label forces can make the
    // page too large.
    core::ScreenAdaptation::instance().configure(QSizeF(390, 844), QSizeF(390, 844));
    QWidget root;
    root.setObjectName(QStringLiteral("screen"));
    auto *column = new QVBoxLayout(&root);
    // About 3 × 288 = 864 pixels in one line, without word wrap. The layout of a top-level window
    // makes this its minimum width, so the resize to 390 does not hold.
    column->addWidget(label(kLongName.repeated(3), &root, "greeting"));
    root.resize(390, 844);
    root.show();
    QCoreApplication::processEvents();
    QStringList problems = testsupport::layoutProblems(&root);
    core::ScreenAdaptation::instance().reset();
    // Takes the matching reports out of `problems`. Each kind is counted on its own, and the check
    // at the end finds the list empty only if there was no third kind.
    const QStringList page = testsupport::takeProblems(problems, QStringLiteral("is larger than its window 390x844"));
    QVERIFY2(page.size() == 1 && page.first().startsWith(QStringLiteral("QWidget#screen:")), qPrintable(page.join('\n')));
    const QStringList cause = testsupport::takeProblems(problems, QStringLiteral("minimum width"));
    QVERIFY2(cause.size() == 1 && cause.first().contains(QStringLiteral("QLabel#greeting")), qPrintable(cause.join('\n')));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestLayoutCheck::childWindowIsCheckedOnItsOwn()
{
    QWidget root;
    root.resize(400, 200);
    // A popup may lie beyond its owner's edges, but what is inside it is checked.
    auto *popup = new QWidget(&root, Qt::Popup);
    popup->setObjectName(QStringLiteral("menu"));
    // A popup is a window, so this is a place on the screen and not inside the root: 50 pixels
    // beyond the root's right edge.
    popup->setGeometry(root.geometry().right() + 50, 0, 100, 40);
    // Fills the popup exactly, so the only thing wrong is a text of about 288 pixels in a width of
    // 100.
    label(kLongName, popup, "entry")->setGeometry(0, 0, 100, 40);
    root.show();
    popup->show();
    QCoreApplication::processEvents();

    const QStringList problems = testsupport::layoutProblems(&root);
    QCOMPARE(problems.size(), 1);
    // The path starts at the popup and not at its owner: a window is the top of its own path.
    QVERIFY2(problems.first().startsWith(QStringLiteral("QWidget#menu > QLabel#entry")), qPrintable(problems.first()));

    popup->hide();
    // A hidden window is passed over, and the root has nothing else in it to report.
    QVERIFY(testsupport::layoutProblems(&root).isEmpty());
}

void TestLayoutCheck::translucentWindowIsSeeThrough()
{
    // A window the platform does not fill: where nothing paints, the desktop shows (black or
    // an old frame on many systems).
    QWidget root;
    root.resize(300, 300);
    auto *sheet = new QWidget(&root, Qt::Popup);
    sheet->setObjectName(QStringLiteral("courses"));
    sheet->setAttribute(Qt::WA_TranslucentBackground);
    sheet->setGeometry(0, 0, 240, 200);
    // The label paints its glyphs only, so nearly all of the translucent window stays unpainted.
    label(QStringLiteral("视频课程"), sheet, "title")->setGeometry(10, 10, 200, 30);
    root.show();
    sheet->show();
    QCoreApplication::processEvents();
    QStringList problems = testsupport::layoutProblems(&root);
    const QStringList seeThrough = testsupport::takeProblems(problems, QStringLiteral("see-through"));
    QCOMPARE(seeThrough.size(), 1);
    // The colon directly after the name shows that the report is about the window itself and not
    // about a child of it.
    QVERIFY2(seeThrough.first().startsWith(QStringLiteral("QWidget#courses:")), qPrintable(seeThrough.first()));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

    // A translucent part shown alone as the test's root lies, in the program, on a page.
    sheet->hide();
    // The same attribute, size and kind of label as above, but now as the widget handed to the
    // check, and the answer is the opposite one: the root is not asked to cover what lies behind
    // it.
    QWidget part;
    part.setAttribute(Qt::WA_TranslucentBackground);
    part.resize(240, 200);
    label(QStringLiteral("视频课程"), &part, "title")->setGeometry(10, 10, 200, 30);
    QVERIFY(testsupport::layoutProblems(&part).isEmpty());
}

void TestLayoutCheck::missingAssetIsReportedByName()
{
    // Gathers the reports that this test provokes, so that they can be counted here. It is
    // declared first, before anything asks for a picture.
    testsupport::ExpectMissingAssets expected;
    core::AssetIconView missing(QStringLiteral("assets/svg/no_such_picture.svg"), QSizeF(24, 24));
    // grab() makes the widget paint without being shown, so a picture it cannot find is reported
    // by the time the next line counts.
    missing.grab();
    QCOMPARE(expected.reports().size(), 1);
    QVERIFY2(expected.reports().first().contains(QStringLiteral("assets/svg/no_such_picture.svg")),
             qPrintable(expected.reports().first()));

    // A shipped picture, asked for in either spelling, is found without a word.
    QVERIFY(!core::renderAsset(QStringLiteral("assets/svg/back.svg"), QSizeF(24, 24), 1).isNull());
    // A lookup may return a path that leads nowhere, so the file itself is asked for.
    QVERIFY(QFile::exists(core::assetResourcePath(QStringLiteral(":/assets/svg/back.svg"))));
    // A name that is no asset at all opens nothing and is the caller's input to refuse.
    QVERIFY(core::assetResourcePath(QStringLiteral("assets/../secret.txt")).isEmpty());
    // Still the one report from the start: neither the shipped picture nor the refused name has
    // added another.
    QCOMPARE(expected.reports().size(), 1);
}

void TestLayoutCheck::everyTestFailsOnAMissingAsset()
{
    // A test executable of its own whose one test function asks for a missing picture and
    // checks nothing else: the guard alone must fail it, by name, and let its sound one pass.
    QProcess probe;
    // With both channels merged, a single readAll() holds the test log and the warnings together.
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(MISSING_ASSET_PROBE), {});
    // Waits up to two minutes. It also returns false if the program could not be started.
    QVERIFY(probe.waitForFinished(120000));
    const QString output = QString::fromUtf8(probe.readAll());
    // A crash must not pass for a failed test, so the probe has to end normally and still return a
    // code other than 0, as Qt Test does when a test function fails.
    QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() != 0, qPrintable(output));
    // Matches the plain text log of Qt Test, spaces included, so a change to the probe's class or
    // function names has to be made here too.
    QVERIFY2(output.contains(QStringLiteral("FAIL!  : MissingAssetProbe::asksForAMissingPicture()")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("assets/images/no_such_cover.png")), qPrintable(output));
    // The second half of the proof: the guard fails only the function that asked for the picture,
    // not the whole program.
    QVERIFY2(output.contains(QStringLiteral("PASS   : MissingAssetProbe::asksForAShippedPicture()")), qPrintable(output));
}

QTEST_MAIN(TestLayoutCheck)
#include "tst_layout_check.moc"
