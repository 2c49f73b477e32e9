// The colour check the screenshot tests and the screen sweep run: it must name a text painted
// in another colour than its palette names, a text a pupil cannot read, and a widget coloured
// both by its palette and by a style sheet, and stay quiet on sound screens.
#include "ColourCheck.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

using Build = std::function<void(QWidget *window)>;

// A card that paints its own background, as the program's cards do.
class Card : public QWidget {
public:
    // The object name lets the "#card QLabel" rule of one row reach the labels inside a card.
    Card(QColor fill, QWidget *parent) : QWidget(parent), m_fill(fill) { setObjectName(QStringLiteral("card")); }

protected:
    // The fill reaches the screen only through this paint event: neither the card's palette nor a
    // style sheet names it. A fill with an alpha below 255 blends with what is already painted,
    // which the dimming barrier row relies on.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_fill); }

private:
    QColor m_fill;
};

// Builds the text that nearly all the rows are about. Its object name must stay "caption", since
// findsFaults() looks for "QLabel#caption" in the reported fault.
QLabel *textLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("caption"));
    QFont font = label->font();
    // A size in pixels keeps the glyphs equally large whatever the screen's dots per inch.
    font.setPixelSize(18);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// As the program's label helpers do: through WindowText.
void setTextColour(QWidget *widget, const QColor &colour)
{
    // Works on a copy of the widget's palette and sets it back whole. Without a colour group,
    // setColor() changes the active, inactive and disabled colours alike.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// The window every case lies in, with a style sheet at its top as the application's has.
std::unique_ptr<QWidget> window(const QString &sheet)
{
    auto window = std::make_unique<QWidget>();
    // Both sheets below select the window by this name, so their white background stays off the
    // widgets inside it.
    window->setObjectName(QStringLiteral("host"));
    window->resize(320, 200);
    window->setStyleSheet(sheet);
    return window;
}

// Names no text colour, so a label under it can still be coloured one way only, by a sheet of its
// own.
const QString kBackgroundSheet = QStringLiteral("#host { background: white; }");
// The QLabel rule reaches every label in the window and overrules a palette set on one.
const QString kLabelSheet = QStringLiteral("#host { background: white; } QLabel { color: #000000; }");

} // namespace

class ColourCheckTest : public QObject {
    Q_OBJECT

private slots:
    void findsFaults_data();
    void findsFaults();
    void contrastRatioIsWcags();
};

void ColourCheckTest::findsFaults_data()
{
    // Each row streams its values in the order of these columns, and findsFaults() fetches them by
    // the same names and types.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<Build>("build");
    QTest::addColumn<Build>("afterShow");
    QTest::addColumn<QString>("fault");

    // For the rows whose colours are all set before the window is shown.
    const Build nothing = [](QWidget *) {};
    // Wraps the filling of a card into a whole build step: window, column layout, card, content.
    // The returned function holds `fill` and `fillCard` by value because it runs in findsFaults(),
    // after this function has returned.
    const auto inCard = [](QColor fill, std::function<void(QWidget *)> fillCard) -> Build {
        return [fill, fillCard](QWidget *window) {
            auto *column = new QVBoxLayout(window);
            auto *card = new Card(fill, window);
            column->addWidget(card);
            fillCard(card);
        };
    };
    const auto oneLabel = [](QWidget *card) {
        auto *row = new QHBoxLayout(card);
        row->addWidget(textLabel(QStringLiteral("01. The first chapter"), card));
    };

    // A palette set on a label once it is polished under a style sheet that colours labels:
    // the palette still reads #4BA0F0, the glyphs are black.
    QTest::newRow("palette overruled by a sheet above") << kLabelSheet << inCard(Qt::white, oneLabel)
                                                        << Build([](QWidget *window) {
                                                               // Runs from the afterShow column: set any earlier,
                                                               // the palette would be there before the sheet has
                                                               // polished the label, which is another case than
                                                               // this one.
                                                               setTextColour(window->findChild<QLabel *>(), QColor(0x4B, 0xA0, 0xF0));
                                                           })
                                                        << QStringLiteral("names #4ba0f0 for its text, painted #000000");
    // A label coloured through WindowText inside a list's viewport, whose Base background role
    // it inherits: it paints with the viewport's Text.
    QTest::newRow("palette role the label does not paint with")
        << QString() << inCard(Qt::white, [](QWidget *card) {
               auto *list = new QAbstractScrollArea(card);
               list->setFrameShape(QFrame::NoFrame);
               (new QHBoxLayout(card))->addWidget(list);
               // The parent has to be the viewport, not the list: the inherited background role is
               // what the case turns on.
               auto *label = textLabel(QStringLiteral("01. The first chapter"), list->viewport());
               setTextColour(label, QColor(0x4B, 0xA0, 0xF0));
               // The viewport has no layout, so the label is placed by hand and takes its size
               // from its own size hint.
               label->move(4, 4);
           })
        << nothing << QStringLiteral("names #4ba0f0 for its text, painted #000000");
    // Unreadable pairs, each coloured one way (by its own sheet under the window's).
    QTest::newRow("dark text on a dark card")
        << kBackgroundSheet << inCard(QColor(0x1D, 0x1D, 0x1E), [oneLabel](QWidget *card) {
               oneLabel(card);
               // The label exists only once oneLabel() has run, so findChild() comes after it. The
               // luminances are about 0.0331 and 0.0123, which gives (0.0331 + 0.05) / (0.0123 +
               // 0.05) = 1.33.
               card->findChild<QLabel *>()->setStyleSheet(QStringLiteral("color: #333333;"));
           })
        << nothing << QStringLiteral("text #333333 on #1d1d1e has a contrast of 1.3");
    QTest::newRow("white on light grey") << kBackgroundSheet << inCard(QColor(0xEE, 0xEE, 0xEE), [oneLabel](QWidget *card) {
        oneLabel(card);
        // White has luminance 1 and #EEEEEE about 0.855, so the ratio is 1.05 / 0.905 = 1.16: two
        // light colours fail just as two dark ones do.
        card->findChild<QLabel *>()->setStyleSheet(QStringLiteral("color: white;"));
    }) << nothing << QStringLiteral("text #ffffff on #eeeeee has a contrast of 1.16");
    QTest::newRow("button text unreadable on its sheet")
        << kBackgroundSheet << inCard(Qt::white, [](QWidget *card) {
               auto *row = new QHBoxLayout(card);
               auto *button = new QPushButton(QStringLiteral("wrong"), card);
               // Red and blue differ in hue but hardly in luminance, about 0.279 against 0.240, so
               // the contrast is only about 1.13. The expected words leave the number out.
               button->setStyleSheet(QStringLiteral("background: #FF5252; color: #1B88EE; border: none; font-size: 18px;"));
               row->addWidget(button);
           })
        << nothing << QStringLiteral("text #1b88ee on #ff5252 has a contrast of");
    QTest::newRow("palette under a container's sheet")
        << kBackgroundSheet << inCard(Qt::white, [](QWidget *card) {
               auto *box = new QWidget(card);
               box->setObjectName(QStringLiteral("chip"));
               box->setStyleSheet(QStringLiteral("#chip { background: white; border-radius: 8px; }"));
               (new QHBoxLayout(card))->addWidget(box);
               auto *label = textLabel(QStringLiteral("提问"), box);
               // Grey #999999 on white has a contrast of about 2.85. As findsFaults() allows one
               // problem only, that contrast must not be reported beside the two ways of
               // colouring.
               setTextColour(label, QColor(0x99, 0x99, 0x99));
               (new QHBoxLayout(box))->addWidget(label);
           })
        << nothing << QStringLiteral("QLabel#caption \"提问\": its palette names its text colour under a style sheet");
    // A sheet above that colours other widgets does not colour this one: its palette is still
    // the second way.
    QTest::newRow("palette under a sheet colouring others")
        << QStringLiteral("#host { background: white; } #title { color: #333333; }") << inCard(Qt::white, [oneLabel](QWidget *card) {
               oneLabel(card);
               setTextColour(card->findChild<QLabel *>(), QColor(0x4B, 0xA0, 0xF0));
           })
        << nothing << QStringLiteral("QLabel#caption \"01. The first chapter\": its palette names its text colour under a style sheet");

    QTest::newRow("palette without a sheet") << QString() << inCard(Qt::white, [oneLabel](QWidget *card) {
        oneLabel(card);
        // With no sheet anywhere above the label, the palette is its one way of being coloured.
        // #4BA0F0 on white has a contrast of about 2.77, which must pass, while the 1.33 of the
        // dark card must not.
        setTextColour(card->findChild<QLabel *>(), QColor(0x4B, 0xA0, 0xF0));
    }) << nothing << QString();
    QTest::newRow("sheet colours its label") << kBackgroundSheet << inCard(Qt::white, [oneLabel](QWidget *card) {
        oneLabel(card);
        card->findChild<QLabel *>()->setStyleSheet(QStringLiteral("color: #4BA0F0;"));
    }) << nothing << QString();
    // The rule comes from the window's sheet and finds the label through the name that Card gives
    // itself.
    QTest::newRow("sheet above colours its label") << QStringLiteral("#host { background: white; } #card QLabel { color: #4BA0F0; }")
                                                   << inCard(Qt::white, oneLabel) << nothing << QString();
    QTest::newRow("sheet colours a text field") << kBackgroundSheet << inCard(Qt::white, [](QWidget *card) {
        auto *field = new QPlainTextEdit(card);
        field->setPlainText(QStringLiteral("01. The first chapter"));
        // The rule names the class of the field, whose text is painted in its viewport, a child
        // widget: the check must follow the sheet's colour there too.
        field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #F6F8FB; border: none; color: #333; }"));
        (new QHBoxLayout(card))->addWidget(field);
    }) << nothing << QString();
    QTest::newRow("text covered on purpose") << QString() << inCard(QColor(0xEC, 0xEC, 0xEC), [oneLabel](QWidget *card) {
        oneLabel(card);
        // Text and card are the same colour, a contrast of 1.0. That counts as hidden on purpose,
        // while the 1.16 of white on light grey counts as unreadable.
        setTextColour(card->findChild<QLabel *>(), QColor(0xEC, 0xEC, 0xEC));
    }) << nothing << QString();
    QTest::newRow("disabled text greyed") << QString() << inCard(Qt::white, [oneLabel](QWidget *card) {
        oneLabel(card);
        auto *label = card->findChild<QLabel *>();
        QPalette palette = label->palette();
        // Only the disabled group is changed, so the colour shows once the label is disabled
        // below. #EEEEEE on white is the same 1.16 that is a fault for enabled text; the disabled
        // state alone excuses it.
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
        label->setPalette(palette);
        label->setEnabled(false);
    }) << nothing << QString();
    QTest::newRow("text under a dimming barrier") << QString() << inCard(Qt::white, [oneLabel](QWidget *card) {
        oneLabel(card);
        // A child of the window, made after the card, so it lies above the card and its label.
        // Black at alpha 102 is 40 percent: the white card shows as 255 × (1 − 0.4) = 153, or
        // #999999, and the text beneath must not be judged by colours it never asked for.
        auto *barrier = new Card(QColor(0, 0, 0, 102), card->window());
        barrier->setGeometry(card->window()->rect());
    }) << nothing << QString();
}

// Runs once per row: builds the window, shows it, makes the late changes, then compares what the
// check reports with the row's fault.
void ColourCheckTest::findsFaults()
{
    QFETCH(QString, sheet);
    QFETCH(Build, build);
    QFETCH(Build, afterShow);
    QFETCH(QString, fault);
    auto host = window(sheet);
    build(host.get());
    host->show();
    // The sheets are polished and the widgets painted only when the window shows, and both
    // afterShow and the check depend on that.
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    afterShow(host.get());
    // Lets the repaint that a late palette change asks for happen before the colours are read.
    QApplication::processEvents();
    const QStringList problems = testsupport::colourProblems(host.get());
    // A row without a fault must give no problem; any that appear are printed with the failure.
    if (fault.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        return;
    }
    // Exactly one: a second report about the same text fails the row as surely as silence does.
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(fault), qPrintable(problems.first()));
    // The fault names the widget, so it can be found in the code.
    QVERIFY2(problems.first().contains(QStringLiteral("QLabel#caption")) ||
                 problems.first().contains(QStringLiteral("QPushButton")),
             qPrintable(problems.first()));
}

void ColourCheckTest::contrastRatioIsWcags()
{
    // The ratio is (lighter + 0.05) / (darker + 0.05) over relative luminances, so black and white
    // give 1.05 / 0.05 = 21, the highest there is, and equal colours give 1, the lowest.
    QCOMPARE(testsupport::contrastRatio(qRgb(0, 0, 0), qRgb(255, 255, 255)), 21.0);
    QCOMPARE(testsupport::contrastRatio(qRgb(0x66, 0x66, 0x66), qRgb(0x66, 0x66, 0x66)), 1.0);
    // #999999 has a luminance of about 0.3185, so 1.05 / 0.3685 = 2.849. The tolerance covers the
    // rounding to 2.85.
    QVERIFY(qAbs(testsupport::contrastRatio(qRgb(0x99, 0x99, 0x99), qRgb(255, 255, 255)) - 2.85) < 0.01);
}

QTEST_MAIN(ColourCheckTest)
#include "tst_colour_check.moc"
