// A painted part of a row takes the place in its layout that a widget with the same size policy,
// size hints and alignment would take, so a row of painted parts looks as its widget form did.
#include "widget/list_row/PaintedPiece.h"

#include <QBoxLayout>
#include <QTest>

#include <algorithm>

using browse::PaintedPiece;
using browse::PieceCanvas;

namespace {

// One description feeds both probes, so a difference in where they land comes from the kind of
// layout item and not from its input. Each probe keeps its own copy.
struct Hints {
    QSizePolicy policy;
    QSize preferred;
    QSize least;          // invalid: none
    bool wraps = false;   // height follows the width, as wrapped text does
};

// Stands for a fixed amount of text: a width of 100 gives 24, 140 gives 17, and from 200 upwards
// the floor of 12 holds. A width of 0 counts as 1, so the division cannot fail and gives 2400.
int wrappedHeight(int width) { return std::max(12, 2400 / std::max(1, width)); }

class ProbeWidget : public QWidget {
public:
    explicit ProbeWidget(const Hints &hints) : m_hints(hints)
    {
        // A widget announces that its height follows its width both in its policy and through
        // hasHeightForWidth(), so both are set from the same flag here. The piece gets the policy
        // without that flag and answers through its override.
        QSizePolicy policy = hints.policy;
        policy.setHeightForWidth(hints.wraps);
        setSizePolicy(policy);
    }
    QSize sizeHint() const override { return m_hints.preferred; }
    QSize minimumSizeHint() const override { return m_hints.least; }
    bool hasHeightForWidth() const override { return m_hints.wraps; }
    int heightForWidth(int width) const override { return m_hints.wraps ? wrappedHeight(width) : -1; }

private:
    Hints m_hints;
};

class ProbePiece : public PaintedPiece {
public:
    // The alignment has to come in here because QBoxLayout::addItem() takes none, unlike
    // addWidget(), which the widget side uses.
    ProbePiece(const Hints &hints, Qt::Alignment alignment) : PaintedPiece(hints.policy, alignment), m_hints(hints) {}
    // Geometry is what the test compares, so there is nothing to draw.
    void paint(QPainter &) const override {}
    bool hasHeightForWidth() const override { return m_hints.wraps; }
    int heightForWidth(int width) const override { return m_hints.wraps ? wrappedHeight(width) : -1; }

protected:
    QSize preferredSize() const override { return m_hints.preferred; }
    QSize leastSize() const override { return m_hints.least; }

private:
    Hints m_hints;
};

// The holder's box layout, with margins, spacing and a fixed neighbour before the item under
// test; it may squeeze its items below their least size.
QBoxLayout *holderLayout(QWidget *holder, QBoxLayout::Direction direction)
{
    auto *box = new QBoxLayout(direction, holder);
    box->setContentsMargins(3, 5, 7, 2);
    box->setSpacing(4);
    // With the default constraint the layout would impose its minimum size on the holder, and
    // resizing to 60 x 30 would be overruled before an item could be squeezed.
    box->setSizeConstraint(QLayout::SetNoConstraint);
    auto *neighbour = new QWidget;
    neighbour->setFixedSize(20, 10);
    box->addWidget(neighbour);
    return box;
}

} // namespace

// Lets the data columns store a direction and QFETCH read it back. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QBoxLayout::Direction)

class TestPaintedPiece : public QObject {
    Q_OBJECT
private slots:
    void landsWhereAWidgetWould_data();
    void landsWhereAWidgetWould();
};

void TestPaintedPiece::landsWhereAWidgetWould_data()
{
    QTest::addColumn<QBoxLayout::Direction>("direction");
    QTest::addColumn<QSizePolicy>("policy");
    QTest::addColumn<QSize>("preferred");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<bool>("wraps");
    // Alignment travels as a plain int, hence the int(...) casts in the rows and fromInt() in the
    // test. 0 means no alignment: the item may fill its cell as far as its policy lets it.
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QSize>("holder");

    using P = QSizePolicy;
    const auto row = QBoxLayout::LeftToRight;
    const auto column = QBoxLayout::TopToBottom;
    // Less the holder's margins, this leaves 390 x 193 for the items, and the tight holder below
    // leaves 50 x 23.
    const QSize roomy(400, 200);
    const QSize tight(60, 30);
    const int none = 0;
    QTest::newRow("fixed in a row") << row << P(P::Fixed, P::Fixed) << QSize(80, 24) << QSize() << false << none << true << roomy;
    QTest::newRow("fixed in a column") << column << P(P::Fixed, P::Fixed) << QSize(80, 24) << QSize() << false << none << true << roomy;
    QTest::newRow("fixed, centred vertically") << row << P(P::Fixed, P::Fixed) << QSize(80, 24) << QSize() << false
                                               << int(Qt::AlignVCenter) << true << roomy;
    QTest::newRow("fixed, right and bottom") << column << P(P::Fixed, P::Fixed) << QSize(80, 25) << QSize() << false
                                             << int(Qt::AlignRight | Qt::AlignBottom) << false << roomy;
    // An odd width on purpose: 390 - 81 leaves 309, which does not halve evenly, so both sides
    // must round the same way.
    QTest::newRow("fixed, centred across") << column << P(P::Fixed, P::Fixed) << QSize(81, 24) << QSize() << false
                                           << int(Qt::AlignHCenter) << true << roomy;
    // The row needs 20 + 4 + 80 = 104 but has 50. A fixed policy makes the preferred size the
    // minimum too, so the layout has to go below it.
    QTest::newRow("fixed, squeezed") << row << P(P::Fixed, P::Fixed) << QSize(80, 24) << QSize() << false << none << false << tight;
    // With no stretch to take the spare room, the item gets it: 390 - 20 - 4 = 366 wide, and the
    // full 193 high.
    QTest::newRow("preferred grows") << row << P(P::Preferred, P::Preferred) << QSize(80, 24) << QSize(30, 10) << false
                                     << none << false << roomy;
    QTest::newRow("preferred shrinks to its least") << row << P(P::Preferred, P::Preferred) << QSize(80, 24)
                                                    << QSize(30, 10) << false << none << false << tight;
    // Alignment caps the height at the preferred 24, where the row above fills the cell.
    QTest::newRow("preferred, at the top") << row << P(P::Preferred, P::Preferred) << QSize(80, 24) << QSize() << false
                                           << int(Qt::AlignTop) << true << roomy;
    QTest::newRow("expanding beside a stretch") << row << P(P::Expanding, P::Fixed) << QSize(80, 24) << QSize() << false
                                                << none << true << roomy;
    // Minimum may grow but not shrink, so the width's lower bound is 80 and not 40; Maximum may
    // shrink but not grow, so the height stays within 12 to 24. The next row swaps the two in a
    // holder that is too small.
    QTest::newRow("minimum and maximum") << column << P(P::Minimum, P::Maximum) << QSize(80, 24) << QSize(40, 12)
                                         << false << none << false << roomy;
    QTest::newRow("maximum, squeezed") << column << P(P::Maximum, P::Minimum) << QSize(80, 24) << QSize(40, 12)
                                       << false << none << false << tight;
    // An ignored width keeps the preferred 500 out of the layout's own hint, and the item takes
    // the 390 there is.
    QTest::newRow("ignored width, one line") << column << P(P::Ignored, P::Fixed) << QSize(500, 18) << QSize(0, 18)
                                             << false << none << true << roomy;
    QTest::newRow("ignored width, one line, narrow") << column << P(P::Ignored, P::Fixed) << QSize(500, 18)
                                                     << QSize(0, 18) << false << none << true << tight;
    // At 390 wide the wrapped height is 12, which has to win over the preferred 18.
    QTest::newRow("ignored width, wrapped lines") << column << P(P::Ignored, P::Preferred) << QSize(500, 18)
                                                  << QSize(0, 18) << true << none << true << roomy;
    // The holder leaves a width of 140, so the centred item is 17 high, again not the preferred
    // 18.
    QTest::newRow("wrapped lines, centred") << column << P(P::Ignored, P::Preferred) << QSize(500, 18) << QSize(0, 18)
                                            << true << int(Qt::AlignVCenter) << false << QSize(150, 200);
    // The layout sees no preferred size here, yet an aligned widget is still cut to its own 80 x
    // 24 before it is centred, and the piece must do the same.
    QTest::newRow("ignored both ways") << row << P(P::Ignored, P::Ignored) << QSize(80, 24) << QSize() << false
                                       << int(Qt::AlignCenter) << false << roomy;
}

void TestPaintedPiece::landsWhereAWidgetWould()
{
    QFETCH(QBoxLayout::Direction, direction);
    QFETCH(QSizePolicy, policy);
    QFETCH(QSize, preferred);
    QFETCH(QSize, least);
    QFETCH(bool, wraps);
    QFETCH(int, alignment);
    QFETCH(bool, stretch);
    QFETCH(QSize, holder);
    const Hints hints{policy, preferred, least, wraps};
    const Qt::Alignment align = Qt::Alignment::fromInt(alignment);

    QWidget widgetHolder;
    QBoxLayout *widgetBox = holderLayout(&widgetHolder, direction);
    auto *widget = new ProbeWidget(hints);
    widgetBox->addWidget(widget, 0, align);
    if (stretch)
        widgetBox->addStretch(1);

    PieceCanvas pieceHolder;
    QBoxLayout *pieceBox = holderLayout(&pieceHolder, direction);
    auto *piece = pieceHolder.add(new ProbePiece(hints, align));
    pieceBox->addItem(piece);
    if (stretch)
        pieceBox->addStretch(1);

    // What the layouts ask for follows from what the item answers.
    QCOMPARE(pieceBox->sizeHint(), widgetBox->sizeHint());
    QCOMPARE(pieceBox->minimumSize(), widgetBox->minimumSize());
    QCOMPARE(pieceBox->maximumSize(), widgetBox->maximumSize());
    // Compared before the heights, so the condition below, which asks the widget's layout, holds
    // for the piece's layout as well.
    QCOMPARE(pieceBox->hasHeightForWidth(), widgetBox->hasHeightForWidth());
    if (widgetBox->hasHeightForWidth())
        QCOMPARE(pieceBox->heightForWidth(holder.width()), widgetBox->heightForWidth(holder.width()));

    widgetHolder.resize(holder);
    pieceHolder.resize(holder);
    // Neither holder is ever shown, so no resize event arrives to lay out the items. The layouts
    // are activated and given the whole holder rectangle by hand; they take off the margins
    // themselves.
    widgetBox->activate();
    pieceBox->activate();
    widgetBox->setGeometry(QRect(QPoint(), holder));
    pieceBox->setGeometry(QRect(QPoint(), holder));
    // Both layouts start at their holder's origin, so the two rectangles share one coordinate
    // system and can be compared directly.
    QCOMPARE(piece->geometry(), widget->geometry());
}

// Supplies a main() with a QApplication, which has to exist before the first widget is made.
QTEST_MAIN(TestPaintedPiece)
#include "tst_painted_piece.moc"
