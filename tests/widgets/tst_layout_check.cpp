// The layout check that every screenshot test runs: it must name the faults a learner would
// see and stay quiet on sound screens.
#include "LayoutCheck.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

using Build = std::function<void(QWidget *root)>;

const QString kLongName = QStringLiteral("欧阳明日同学的英语学习记录与每日打卡");

QPixmap picture(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0x1B, 0x88, 0xEE));
    return pixmap;
}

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

// A sound screen: a header with a picture and a name, wrapped text, a button row, and a list
// taller than the window in a scroll area.
void soundScreen(QWidget *root)
{
    auto *column = new QVBoxLayout(root);
    auto *header = new QHBoxLayout;
    header->addWidget(slotWith(root, QSize(60, 60), QSize(60, 60), {}));
    header->addWidget(label(kLongName, root, "name"), 1);
    column->addLayout(header);
    auto *about = label(kLongName.repeated(6), root, "about");
    about->setWordWrap(true);
    column->addWidget(about);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("取消"), root));
    buttons->addWidget(new QPushButton(QStringLiteral("确定"), root));
    buttons->addWidget(new QCheckBox(QStringLiteral("记住我的选择"), root));
    column->addLayout(buttons);
    auto *scroll = new QScrollArea(root);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    for (int i = 0; i < 40; ++i)
        rows->addWidget(label(QStringLiteral("第%1行 Row %1").arg(i), list, "row"));
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    column->addWidget(scroll, 1);
}

} // namespace

Q_DECLARE_METATYPE(Build)

class TestLayoutCheck : public QObject {
    Q_OBJECT
private slots:
    void faults_data();
    void faults();
    void childWindowIsCheckedOnItsOwn();
};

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
        child->setGeometry(0, 0, 70, 100);
    }) << QStringList{QStringLiteral("QWidget#wxButton"), QStringLiteral("outside its parent")};

    QTest::newRow("child of a viewport may run past it") << Build([](QWidget *root) {
        auto *scroll = new QScrollArea(root);
        scroll->setGeometry(0, 0, 200, 100);
        auto *page = new QWidget;
        page->setFixedSize(600, 900);
        scroll->setWidget(page);
    }) << QStringList();

    QTest::newRow("child of a declared scroller may run past it") << Build([](QWidget *root) {
        auto *pager = new QWidget(root);
        pager->setProperty("layoutScrolls", true);
        pager->setGeometry(0, 0, 200, 100);
        (new QWidget(pager))->setGeometry(150, 0, 200, 100);
    }) << QStringList();

    QTest::newRow("hidden and collapsed children are not drawn") << Build([](QWidget *root) {
        auto *box = new QWidget(root);
        box->setGeometry(0, 0, 100, 100);
        auto *hidden = new QWidget(box);
        hidden->setGeometry(50, 50, 200, 200);
        hidden->hide();
        auto *collapsed = new QWidget(box);
        collapsed->setGeometry(0, 0, 100, 0);
        label(kLongName, collapsed)->setGeometry(0, 0, 10, 10);
    }) << QStringList();

    QTest::newRow("siblings overlap") << Build([](QWidget *root) {
        label(QStringLiteral("昵称"), root, "nickname")->setGeometry(0, 0, 80, 30);
        label(QStringLiteral("等级"), root, "level")->setGeometry(60, 20, 80, 30);
    }) << QStringList{QStringLiteral("QLabel#nickname"), QStringLiteral("overlaps its sibling QLabel#level")};

    QTest::newRow("siblings side by side") << Build([](QWidget *root) {
        label(QStringLiteral("昵称"), root, "nickname")->setGeometry(0, 0, 80, 30);
        label(QStringLiteral("等级"), root, "level")->setGeometry(80, 0, 80, 30);
    }) << QStringList();

    QTest::newRow("declared overlay") << Build([](QWidget *root) {
        label(QStringLiteral("昵称"), root, "nickname")->setGeometry(0, 0, 80, 30);
        auto *floating = new QWidget(root);
        floating->setProperty("layoutOverlay", true);
        floating->setGeometry(20, 10, 40, 40);
    }) << QStringList();

    QTest::newRow("text wider than its label") << Build([](QWidget *root) {
        label(kLongName, root, "name")->setGeometry(0, 0, 120, 30);
    }) << QStringList{QStringLiteral("QLabel#name"), QStringLiteral("text needs")};

    QTest::newRow("declared elided text") << Build([](QWidget *root) {
        auto *name = label(kLongName, root, "name");
        name->setProperty("layoutElided", true);
        name->setGeometry(0, 0, 120, 30);
    }) << QStringList();

    QTest::newRow("text lower than its label") << Build([](QWidget *root) {
        label(QStringLiteral("反馈记录"), root, "title")->setGeometry(0, 0, 200, 8);
    }) << QStringList{QStringLiteral("QLabel#title"), QStringLiteral("of height")};

    QTest::newRow("wrapped text taller than its label") << Build([](QWidget *root) {
        auto *about = label(kLongName.repeated(4), root, "about");
        about->setWordWrap(true);
        about->setGeometry(0, 0, 150, 40);
    }) << QStringList{QStringLiteral("QLabel#about"), QStringLiteral("wrapped text needs")};

    QTest::newRow("wrapped text that fits") << Build([](QWidget *root) {
        auto *about = label(kLongName.repeated(4), root, "about");
        about->setWordWrap(true);
        about->setGeometry(0, 0, 150, about->heightForWidth(150));
    }) << QStringList();

    QTest::newRow("button text wider than its button") << Build([](QWidget *root) {
        auto *button = new QPushButton(QStringLiteral("添加老师微信领取学习资料"), root);
        button->setObjectName(QStringLiteral("addWx"));
        button->setGeometry(0, 0, 80, 30);
    }) << QStringList{QStringLiteral("QPushButton#addWx"), QStringLiteral("text needs")};

    QTest::newRow("picture cut by its label") << Build([](QWidget *root) {
        auto *image = new QLabel(root);
        image->setObjectName(QStringLiteral("prompt"));
        image->setPixmap(picture(QSize(105, 150)));
        image->setGeometry(0, 0, 100, 30);
    }) << QStringList{QStringLiteral("QLabel#prompt"), QStringLiteral("picture of 105x150 cut to 100x30")};

    QTest::newRow("scaled picture") << Build([](QWidget *root) {
        auto *image = new QLabel(root);
        image->setPixmap(picture(QSize(105, 150)));
        image->setScaledContents(true);
        image->setGeometry(0, 0, 100, 30);
    }) << QStringList();

    QTest::newRow("picture smaller than its slot") << Build([](QWidget *root) {
        slotWith(root, QSize(90, 90), QSize(60, 60), {})->move(10, 10);
    }) << QStringList{QStringLiteral("QWidget#avatarSlot > QLabel#avatar"),
                      QStringLiteral("picture drawn at 60x60 in a slot of 90x90")};

    QTest::newRow("picture centred in its slot on purpose") << Build([](QWidget *root) {
        slotWith(root, QSize(90, 90), QSize(60, 60), Qt::AlignCenter)->move(10, 10);
    }) << QStringList();
}

void TestLayoutCheck::faults()
{
    QFETCH(Build, build);
    QFETCH(QStringList, expected);
    QWidget root;
    root.setObjectName(QStringLiteral("screen"));
    root.resize(400, 500);
    build(&root);
    root.show();
    QCoreApplication::processEvents();

    const QStringList problems = testsupport::layoutProblems(&root);
    if (expected.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        return;
    }
    QCOMPARE(problems.size(), 1);
    for (const QString &word : expected)
        QVERIFY2(problems.first().contains(word), qPrintable(problems.first()));
    QVERIFY2(problems.first().startsWith(QStringLiteral("QWidget#screen > ")), qPrintable(problems.first()));
}

void TestLayoutCheck::childWindowIsCheckedOnItsOwn()
{
    QWidget root;
    root.resize(200, 200);
    // A popup may lie beyond its owner's edges, but what is inside it is checked.
    auto *popup = new QWidget(&root, Qt::Popup);
    popup->setObjectName(QStringLiteral("menu"));
    popup->setGeometry(root.geometry().right() + 50, 0, 100, 40);
    label(kLongName, popup, "entry")->setGeometry(0, 0, 100, 40);
    root.show();
    popup->show();
    QCoreApplication::processEvents();

    const QStringList problems = testsupport::layoutProblems(&root);
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().startsWith(QStringLiteral("QWidget#menu > QLabel#entry")), qPrintable(problems.first()));

    popup->hide();
    QVERIFY(testsupport::layoutProblems(&root).isEmpty());
}

QTEST_MAIN(TestLayoutCheck)
#include "tst_layout_check.moc"
