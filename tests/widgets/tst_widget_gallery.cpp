// Renders every shared widget, and the sheet and dialogs over a window, in the landscape and
// the portrait layout, to PNG files under <build>/screenshots for a person to look at.
#include "PngBytes.h"
#include "AsyncTestSupport.h"
#include "LoopbackImageServer.h"
#include "LayoutCheck.h"
#include "WidgetSnapshot.h"
#include "WidgetTestWindow.h"

#include "core/extension/SizeExtension.h"
#include "widget/AnimatedSvgColor.h"
#include "widget/BackControls.h"
#include "widget/BaseCard.h"
#include "widget/CircularSeekBar.h"
#include "widget/CoverToggleButton.h"
#include "widget/CustomButtonWidget.h"
#include "widget/CustomCoverPopView.h"
#include "widget/CustomNetworkImage.h"
#include "widget/FlowLayout.h"
#include "widget/InputDialogWidget.h"
#include "widget/NetworkImageLoader.h"
#include "widget/NowPlayingSource.h"
#include "widget/SearchTextField.h"
#include "widget/ShowAllCategoriesButton.h"
#include "widget/TextViews.h"
#include "widget/UnderLineWidget.h"
#include "widget/WebpImage.h"

#include <QBuffer>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

using namespace core;

namespace {

// One row of test data: the window size and design size to set up, and the name that ends the PNG
// file names, so the two layouts do not overwrite each other's pictures.
struct Layout {
    const char *name;
    QSize window;
    QSizeF design;
};

} // namespace

// The macro must stand at global scope and come before the first addColumn<Layout>(), which is why
// the unnamed namespace is closed and opened again around it.
Q_DECLARE_METATYPE(Layout)

namespace {

const Layout kLandscape{"landscape", WidgetTestWindow::kLandscapeWindow, WidgetTestWindow::kLandscapeDesign};
const Layout kPortrait{"portrait", WidgetTestWindow::kPortraitWindow, WidgetTestWindow::kPortraitDesign};

// Reports a chapter as playing at all times, so the animated icons given this source show their
// playing state without a real player. Opening the chapter does nothing.
class PlayingChapter : public NowPlayingSource {
public:
    std::optional<int> bookId() const override { return 7; }
    std::optional<int> catalogueId() const override { return 3; }
    bool isPlaying() const override { return true; }
    void openLoadedChapter(QWidget *) override {}
};

// Makes the picture that the loopback server hands out, so the test needs no image file or outside
// network. At 640 x 400 it has the proportions of the 160 x 100 slot it is shown in.
QByteArray coverPicture()
{
    QImage image(640, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 640, 400);
    gradient.setColorAt(0, QColor(0x18, 0xBD, 0xFF));
    gradient.setColorAt(1, QColor(0xF5, 0xA6, 0x23));
    // A new QImage holds undefined pixels, so the gradient has to cover the whole of it before the
    // text goes on top.
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(90);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("封面"));
    // Painting has to be finished before the image is encoded.
    painter.end();
    return testsupport::pngBytes(image);
}

// Puts a grey caption over a wrapping row of samples. The width is needed up front because the
// row's height depends on how many lines the samples break into. The returned box has no parent
// until the caller adds it to a layout, and the samples become children of the row's host.
QWidget *section(const QString &caption, const QList<QWidget *> &items, int width)
{
    auto *box = new QWidget;
    // gallery() finds the boxes and their rows by these two object names when it corrects the
    // heights, so a name changed here must change there too.
    box->setObjectName(QStringLiteral("section"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    auto *title = new QLabel(caption);
    // Besides keeping a long caption inside a narrow window, wrapping makes the box's layout
    // depend on its width. Without that, QWidget::heightForWidth() would answer -1 when gallery()
    // asks the box for its height.
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: #888888; font-size: 11px;"));
    column->addWidget(title);
    auto *flowHost = new QWidget;
    flowHost->setObjectName(QStringLiteral("flowHost"));
    auto *flow = new FlowLayout(16, 12, flowHost);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *item : items)
        flow->addWidget(item);
    // Asked after the samples are in, since an empty layout would give too little. The 24 is the
    // column's left and right margin, 12 each: a 400 wide section leaves 376 for the row. Pictures
    // that are still loading can change the result, so gallery() works it out again later.
    flowHost->setFixedHeight(flow->heightForWidth(width - 24));
    column->addWidget(flowHost);
    return box;
}

// Builds a sample text in one dark colour. The size is used as given, so callers that want it
// adapted pass it through SizeExtension first. Line limit and background stay unset unless the
// caller names them.
JRText *text(const QString &value, double size, int weight = QFont::Normal, std::optional<int> maxLines = {},
             std::optional<QColor> background = {})
{
    JRText::Style style;
    style.fontSize = size;
    style.fontWeight = weight;
    style.color = QColor(0x19, 0x1D, 0x31);
    style.maxLines = maxLines;
    style.background = background;
    style.english = true;
    return new JRText(value, style);
}

// Hands the same widget back, so a width can be set in the middle of a list of samples.
QWidget *fixedWidth(QWidget *widget, int width)
{
    widget->setFixedWidth(width);
    return widget;
}

QWidget *cardsSection(int width)
{
    // Stays inside the section's 12 pixel margins in a narrow window and stops at 360 in a wide
    // one: a width of 375 gives 351, a width of 400 gives 360.
    const int cardWidth = std::min(width - 24, 360);
    CardStyle plain;
    plain.radius = SizeExtension::r(12);
    plain.background = Qt::white;
    plain.borderColor = QColor(0xE9, 0xE9, 0xE9);
    plain.padding = QMargins(12, 10, 12, 10);
    // An empty callback, set so that the card is drawn as one that can be tapped.
    plain.onTap = []() {};
    auto *titleCard = new BaseCard(text(QStringLiteral("The Little Prince 小王子"), SizeExtension::r(16), QFont::Bold),
                                   plain);

    auto *tags = new QWidget;
    auto *tagRow = new QHBoxLayout(tags);
    tagRow->setContentsMargins(0, 0, 0, 0);
    tagRow->setSpacing(0);
    tagRow->addWidget(new BuildTag(QStringLiteral("三年级"), QColor(0x05, 0x9F, 0xFF)));
    tagRow->addWidget(new BuildTag(QStringLiteral("牛津版"), QColor(0xF5, 0x8A, 0x23)));
    tagRow->addWidget(new BuildTag(QStringLiteral("Fiction"), QColor(0x2E, 0xB8, 0x72)));
    // The trailing stretch takes the spare width, so the tags stay together at the left.
    tagRow->addStretch();

    // The counts cover zero, three digits and four digits.
    auto *stats = new RowCard({new BuildStatisticItem(QStringLiteral("assets/images/icon/add_1.png"), 128),
                               new BuildStatisticItem(QStringLiteral("assets/images/icon/eye_1.png"), 2048),
                               new BuildStatisticItem(QStringLiteral("assets/images/icon/love_1.png"), 0)});

    ColumnCardOptions options;
    options.radius = SizeExtension::r(12);
    options.padding = QMargins(12, 12, 12, 12);
    options.spacing = 8;
    // Mixes Chinese and English, a text limited to two lines, a highlighted one and nested rows,
    // so one card shows how these stack.
    auto *column = new ColumnCard(QColor(0xF4, 0xF8, 0xFF),
                                  {text(QStringLiteral("第一章 Chapter One"), SizeExtension::r(15), QFont::DemiBold),
                                   text(QStringLiteral("Once when I was six years old I saw a magnificent picture in "
                                                       "a book, called True Stories from Nature, about the "
                                                       "primeval forest. 我六岁的时候看到一幅壮观的画。"),
                                        SizeExtension::r(13), QFont::Normal, 2),
                                   text(QStringLiteral("highlighted 高亮"), SizeExtension::r(13), QFont::Normal, {},
                                        QColor(0xFF, 0xF0, 0xB3)),
                                   tags, stats},
                                  options);
    // sizeHint() takes no width, so this height does not follow from cardWidth; 40 pixels are
    // added to it.
    column->setFixedSize(cardWidth, column->sizeHint().height() + 40);
    return section(QStringLiteral("BaseCard / ColumnCard / JRText / BuildTag / RowCard + BuildStatisticItem"),
                   {fixedWidth(titleCard, cardWidth), column}, width);
}

QWidget *controlsSection(int width)
{
    auto *underline = new UnderLineWidget(text(QStringLiteral("apple 苹果"), SizeExtension::r(22), QFont::Bold), 5, 2);
    // The button is 325 wide where there is room and otherwise 40 narrower than the window: 375
    // gives 325, 360 gives 320.
    auto *button = new CustomButtonWidget(QStringLiteral("开始对话"), QSize(std::min(325, width - 40), 64), []() {});
    auto *bar = new TopBackBarView(QStringLiteral("生词本"), QColor(0x19, 0x1D, 0x31),
                                   new QLabel(QStringLiteral("管理")));
    bar->setFixedWidth(std::min(width - 24, 400));
    // The same bar without the widget at its end, to compare the title's place with and without
    // one.
    auto *plainBar = new TopBackBarView(QStringLiteral("生词本"), QColor(0x19, 0x1D, 0x31));
    plainBar->setFixedWidth(std::min(width - 24, 400));
    auto *search = new SearchTextField([]() {});
    search->setFixedWidth(std::min(width - 24, 400));
    return section(QStringLiteral("UnderLineWidget / CustomButtonWidget / CustomBackButton / TopBackBarView / "
                                  "SearchTextField"),
                   {underline, button, new CustomBackButton, bar, plainBar, search}, width);
}

// Appends its images to the list so that the caller can wait for them. They keep a pointer to the
// loader, so the loader has to outlive them.
QWidget *picturesSection(int width, LoopbackImageServer &server, NetworkImageLoader &loader,
                         QList<CustomNetworkImage *> &images)
{
    // The server is asked for two paths, of which gallery() scripts just /cover.png. The three
    // requests for /gone.png are there to show the failed state at two heights and with a fallback
    // asset.
    auto make = [&](const QString &path, QSize size, const QString &fallback = {}) {
        CustomNetworkImage::Options options;
        options.width = size.width();
        options.height = size.height();
        options.fallbackAsset = fallback;
        // No fade, so that a picture which has loaded is not caught half blended in the snapshot.
        options.fadeInMs = 0;
        auto *image = new CustomNetworkImage(server.url(path), options);
        image->setLoader(&loader);
        images.append(image);
        return image;
    };
    return section(QStringLiteral("CustomNetworkImage: loaded / failed 120 high / failed 80 high / fallback asset"),
                   {make(QStringLiteral("/cover.png"), QSize(160, 100)), make(QStringLiteral("/gone.png"), QSize(120, 120)),
                    make(QStringLiteral("/gone.png"), QSize(120, 80)),
                    make(QStringLiteral("/gone.png"), QSize(80, 80), QStringLiteral("assets/images/icon/love_1.png"))},
                   width);
}

// A null source gives the idle icon, and the given one the playing icon. The icons hold on to that
// pointer, so it has to live as long as they do.
QWidget *motionSection(int width, NowPlayingSource *playing)
{
    // Makes a new icon on each call, because a widget can sit in one parent at a time and the
    // three rings could not share it.
    auto ring = [](double progress) {
        auto *play = new AssetIconView(QStringLiteral("assets/svg/music.svg"), QSizeF(22, 22));
        return new CircularSeekBar(progress, 48, play);
    };
    // A white icon would hardly show on the gallery's near-white background, so it gets a blue one
    // of its own.
    auto *dark = new QWidget;
    dark->setStyleSheet(QStringLiteral("background: #1B88EE;"));
    auto *darkRow = new QHBoxLayout(dark);
    darkRow->addWidget(new AnimatedSvgColor(QColor(Qt::white), playing));
    auto *animation = new WebpImage(QStringLiteral("assets/test/counting.gif"), []() {}, 72);
    return section(QStringLiteral("WebpImage / CircularSeekBar 0, 0.25, 0.7 / AnimatedSvgColor idle, playing, white"),
                   {animation, ring(0), ring(0.25), ring(0.7), new AnimatedSvgColor(std::nullopt, nullptr),
                    new AnimatedSvgColor(QColor(0x19, 0x1D, 0x31), playing), dark},
                   width);
}

QWidget *choicesSection(int width)
{
    QList<QWidget *> items;
    // Runs up to kModeCount, so a mode added to the button appears in the picture without a change
    // to this loop.
    for (int mode = 0; mode < CoverToggleButton::kModeCount; ++mode)
        items.append(new CoverToggleButton(mode, [](int) {}));
    items.append(new ShowAllCategoriesButton({{QStringLiteral("全部")}}, [](int) {}, 0));
    return section(QStringLiteral("CoverToggleButton 0-3 / ShowAllCategoriesButton"), items, width);
}

// Fourteen names of two to seven characters in both scripts, enough to make the sheet break its
// choices over several lines of uneven length.
QList<CategoriesKind> sampleCategories()
{
    QList<CategoriesKind> categories;
    for (const char *name : {"全部", "科技", "文化", "校园生活", "自然", "体育", "Science", "历史故事", "人物传记",
                             "环境保护", "节日", "旅行", "艺术与音乐", "Health"})
        categories.append({QString::fromUtf8(name)});
    return categories;
}

} // namespace

class TestWidgetGallery : public QObject {
    Q_OBJECT
private slots:
    void gallery_data();
    void gallery();
    void dialogs_data();
    void dialogs();
};

void TestWidgetGallery::gallery_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::newRow("landscape") << kLandscape;
    QTest::newRow("portrait") << kPortrait;
}

// Builds the whole sheet, waits for the pictures, corrects the heights and then saves and checks
// it. The order matters: a snapshot taken earlier would show pictures still loading, in rows sized
// without them.
void TestWidgetGallery::gallery()
{
    QFETCH(Layout, layout);
    // This instance is shared by the whole process, so it is set before the first widget is built
    // and reset at the end, or the next test would start with this layout.
    ScreenAdaptation::instance().configure(layout.window, layout.design);
    // Server, loader, chapter and list are declared before the gallery widget. Locals are
    // destroyed in reverse order, so the widgets that point to them go first.
    LoopbackImageServer server;
    server.script("/cover.png", {200, "image/png", coverPicture()});
    NetworkImageLoader loader;
    PlayingChapter playing;
    QList<CustomNetworkImage *> images;

    const int width = layout.window.width();
    QWidget gallery;
    // The selector names the gallery itself, so its background is not passed down to the samples.
    gallery.setStyleSheet(QStringLiteral("QWidget#gallery { background: #F6F7FB; }"));
    gallery.setObjectName(QStringLiteral("gallery"));
    gallery.setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(&gallery);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget *part : {cardsSection(width), controlsSection(width), picturesSection(width, server, loader, images),
                          motionSection(width, &playing), choicesSection(width)})
        column->addWidget(part);
    gallery.setFixedWidth(width);
    gallery.adjustSize();
    gallery.show();
    // Runs the event loop, which the requests need, until no image is loading. A failed image
    // counts as finished, as three of the four are expected to fail. If the wait times out, the
    // test fails here.
    QVERIFY(QTest::qWaitFor([&]() {
        return std::all_of(images.begin(), images.end(),
                           [](auto *image) { return image->phase() != CustomNetworkImage::Phase::loading; });
    }));
    // The rows take the pictures' heights, known once they have loaded.
    for (QWidget *flowHost : gallery.findChildren<QWidget *>(QStringLiteral("flowHost")))
        flowHost->setFixedHeight(flowHost->layout()->heightForWidth(flowHost->width()));
    // The rows come first and the boxes around them second, because a box's height includes the
    // fixed height its row has just been given.
    for (QWidget *box : gallery.findChildren<QWidget *>(QStringLiteral("section")))
        box->setFixedHeight(box->heightForWidth(box->width()));
    // Lets the posted layout requests take effect before the gallery measures itself; the second
    // call does the same for its new size.
    QCoreApplication::processEvents();
    gallery.adjustSize();
    QCoreApplication::processEvents();
    // The gallery is a sheet of samples taller than a phone, not a screen: only its own height
    // may pass the window's.
    QVERIFY(!testsupport::saveSnapshot(&gallery, QStringLiteral("widgets_gallery_%1").arg(layout.name)).isEmpty());
    QStringList problems = testsupport::layoutProblems(&gallery);
    // The prefix repeats the object name set above, so renaming the gallery means changing it here
    // too.
    testsupport::takeProblems(problems, QStringLiteral("QWidget#gallery: "));
    // Puts every remaining problem on its own line of the failure message, so one run shows them
    // all.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    ScreenAdaptation::instance().reset();
}

// Same two rows as the gallery, so each dialog is pictured in both layouts.
void TestWidgetGallery::dialogs_data()
{
    gallery_data();
}

// Each block opens one dialog over a window of its own. The scope ends that window before the next
// one is made, so no dialog shows up in a later picture and the window setups do not overlap.
void TestWidgetGallery::dialogs()
{
    QFETCH(Layout, layout);
    const QString suffix = QString::fromLatin1(layout.name);
    {
        WidgetTestWindow window(layout.window, layout.design);
        // The 2 picks the third sample category as the chosen one.
        ShowAllCategoriesButton::openSheet(window.page, sampleCategories(), 2, [](int) {});
        testsupport::snapshotAndCheck(&window.window, QStringLiteral("widgets_category_sheet_") + suffix);
    }
    {
        WidgetTestWindow window(layout.window, layout.design);
        CustomCoverPopView::show(window.page, [](int) {});
        testsupport::snapshotAndCheck(&window.window, QStringLiteral("widgets_photo_chooser_") + suffix);
    }
    {
        WidgetTestWindow window(layout.window, layout.design);
        // The callback answers with a finished future, enough to satisfy the dialog; nothing is
        // submitted in either feedback case.
        InputDialogWidget::show(window.page, [](const QString &) { return Future<void>::resolved(); },
                                QStringLiteral("请输入课文中的错误，非常感谢，这对我们至关重要。"));
        testsupport::snapshotAndCheck(&window.window, QStringLiteral("widgets_feedback_empty_") + suffix);
    }
    {
        WidgetTestWindow window(layout.window, layout.design);
        // The dialog is kept this time so that its field can be filled, which gives a second
        // picture with text to set beside the empty one. The text mixes Chinese, English and
        // quotation marks.
        auto *dialog = InputDialogWidget::show(window.page, [](const QString &) { return Future<void>::resolved(); },
                                               QStringLiteral("请输入，文章中的错误，非常感谢，这对我们至关重要。"));
        dialog->textField()->insertPlainText(
            QStringLiteral("第二段第三句 \"He go to school\" 应该是 \"He goes to school\"。"));
        dialog->submitButton(); // not pressed: the text stays in the field
        testsupport::snapshotAndCheck(&window.window, QStringLiteral("widgets_feedback_text_") + suffix);
    }
}

QTEST_MAIN(TestWidgetGallery)
#include "tst_widget_gallery.moc"
