// The chat's message list with many messages: only the bubbles near the viewport exist, each
// row gets the height its bubble needs at the list's width, and what is on screen stays put
// while rows above it are measured for the first time.

#include "LayoutCheck.h"

#include "core/extension/SizeExtension.h"
#include "widget/AssetIconView.h"

#include "page/spoken_ai/chat/ChatController.h"
#include "page/spoken_ai/widget/ChatUI.h"
#include "page/spoken_ai/widget/ChatWidgets.h"
#include "widget/list_row/MeasuredRowList.h"

#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace spoken;
using core::SizeExtension;

namespace {

// Texts from one line to many wrapped lines.
QString messageText(int i)
{
    QStringList words;
    const int count = 2 + (i * 7) % 50;
    for (int w = 0; w < count; ++w)
        words << QStringLiteral("word%1").arg((i + w) % 13);
    return words.join(QLatin1Char(' '));
}

ChatUI::Builders builders()
{
    ChatUI::Builders b;
    b.system = [](const ChatMessagePtr &message, int, bool) -> QWidget * { return new TextMessageWidget(message, {}); };
    b.text = [](const ChatMessagePtr &message, int, bool) -> QWidget * {
        if (message->isStreaming)
            return new StreamTextMessage(message);
        return new TextMessageWidget(message, {});
    };
    b.waiting = [](const ChatMessagePtr &message, int, bool) -> QWidget * { return new WaitMessageWidget(message); };
    return b;
}

} // namespace

class ChatListTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buildsOnlyNearTheViewport();
    void endShowsTheNewestMessageWhole();
    void rowsAboveKeepTheScreenStill();
    void growingAnswerMovesOnlyWhatFollows();
    void widthChangeMeasuresAgain();
    void changedMessageIsBuiltAnew();
    void introCardShowsItsPillArrowAndGreetingPicture();

private:
    void fill(int count);
    // Rows in order, each starting where the one before ends, each as tall as its bubble needs.
    void verifyRowsTile();

    std::unique_ptr<ChatController> m_chat;
    std::unique_ptr<QWidget> m_window;
    ChatUI *m_ui = nullptr;
};

void ChatListTest::init()
{
    m_chat = std::make_unique<ChatController>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(834, 556);
}

void ChatListTest::cleanup()
{
    m_window.reset();
    m_chat.reset();
    m_ui = nullptr;
}

void ChatListTest::fill(int count)
{
    QList<ChatMessagePtr> messages;
    for (int i = 0; i < count; ++i)
        messages << std::make_shared<ChatMessageModel>(m_chat->nextId(), i % 2 ? ChatRoleEnum::user : ChatRoleEnum::assistant,
                                                       messageText(i), MessageType::text);
    m_chat->messages = messages;
    auto *column = new QVBoxLayout(m_window.get());
    m_ui = new ChatUI(m_chat.get(), builders(), m_window.get());
    column->addWidget(m_ui);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void ChatListTest::verifyRowsTile()
{
    browse::MeasuredRowList *list = m_ui->list();
    // A change inside a bubble reaches the list through a few posted layout requests.
    const auto settled = [list, this]() {
        for (QWidget *widget : list->builtWidgets())
            if (widget->height() != widget->heightForWidth(widget->width()))
                return false;
        return testsupport::layoutProblems(m_window.get()).isEmpty();
    };
    QTRY_VERIFY(settled());
    QWidget *previous = nullptr;
    int previousRow = -1;
    for (int row = 0; row < list->rowCount(); ++row) {
        QWidget *widget = list->rowWidget(row);
        if (!widget)
            continue;
        QCOMPARE(widget->height(), widget->heightForWidth(widget->width()));
        QCOMPARE(widget->y() + list->offset(), list->rowOffset(row));
        if (previous && previousRow == row - 1)
            QCOMPARE(widget->y(), previous->geometry().bottom() + 1);
        previous = widget;
        previousRow = row;
    }
    const QStringList problems = testsupport::layoutProblems(m_window.get());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void ChatListTest::buildsOnlyNearTheViewport()
{
    fill(400);
    browse::MeasuredRowList *list = m_ui->list();
    QTRY_VERIFY(m_ui->widgetFor(m_chat->messages().first()));
    QVERIFY(list->builtCount() > 1);
    QVERIFY2(list->builtCount() < 40, qPrintable(QString::number(list->builtCount())));
    QVERIFY(!m_ui->widgetFor(m_chat->messages().last()));
    verifyRowsTile();
    // Scrolling through the whole chat never keeps more than a screenful or so.
    int most = 0;
    for (int step = 0; step < 2000 && list->offset() < list->maxOffset(); ++step) {
        list->verticalScrollBar()->setValue(list->offset() + list->viewport()->height() / 2);
        most = std::max(most, list->builtCount());
    }
    QVERIFY2(most < 40, qPrintable(QString::number(most)));
    QTRY_VERIFY(m_ui->widgetFor(m_chat->messages().last()));
    QVERIFY(!m_ui->widgetFor(m_chat->messages().first()));
    verifyRowsTile();
}

void ChatListTest::endShowsTheNewestMessageWhole()
{
    fill(300);
    emit m_chat->scrollToBottomRequested(false);
    browse::MeasuredRowList *list = m_ui->list();
    QTRY_VERIFY(m_ui->widgetFor(m_chat->messages().last()));
    QTRY_COMPARE(list->offset(), list->maxOffset());
    QWidget *last = m_ui->widgetFor(m_chat->messages().last());
    // The newest bubble ends at the bottom of the list, whole: the end is measured, not guessed.
    QCOMPARE(last->geometry().bottom() + 1, list->viewport()->height());
    QCOMPARE(list->contentHeight() - list->offset(), list->viewport()->height());
    verifyRowsTile();

    // The animated scroll after a new message ends there too.
    QList<ChatMessagePtr> more = m_chat->messages();
    more << std::make_shared<ChatMessageModel>(m_chat->nextId(), ChatRoleEnum::assistant, messageText(41), MessageType::text);
    m_chat->messages = more;
    emit m_chat->scrollToBottomRequested(true);
    QTRY_VERIFY(m_ui->widgetFor(more.last()));
    QTRY_COMPARE(list->offset(), list->maxOffset());
    QTRY_COMPARE(m_ui->widgetFor(more.last())->geometry().bottom() + 1, list->viewport()->height());
}

void ChatListTest::rowsAboveKeepTheScreenStill()
{
    fill(300);
    emit m_chat->scrollToBottomRequested(false);
    browse::MeasuredRowList *list = m_ui->list();
    QTRY_COMPARE(list->offset(), list->maxOffset());
    QTRY_VERIFY(list->offset() > 0);
    // Step up through rows never built: the bubble at the top of the screen moves by the step,
    // no more, however tall the rows measured above it turn out.
    for (int step = 0; step < 12 && list->offset() > 0; ++step) {
        QWidget *top = nullptr;
        for (QWidget *widget : list->builtWidgets())
            if (widget->y() >= 0 && (!top || widget->y() < top->y()))
                top = widget;
        QVERIFY(top);
        const QPointer<QWidget> watched(top);
        const int before = top->y();
        const int by = std::min(list->offset(), list->viewport()->height() / 3);
        list->verticalScrollBar()->setValue(list->offset() - by);
        QVERIFY(watched);
        QCOMPARE(watched->y(), before + by);
    }
    verifyRowsTile();
}

void ChatListTest::growingAnswerMovesOnlyWhatFollows()
{
    fill(6);
    QList<ChatMessagePtr> messages = m_chat->messages();
    const QString answer = messageText(49) + QLatin1Char(' ') + messageText(48);
    auto streaming = std::make_shared<ChatMessageModel>(m_chat->nextId(), ChatRoleEnum::assistant, answer, MessageType::text, true);
    messages.insert(3, streaming);
    m_chat->messages = messages;
    QTRY_VERIFY(m_ui->widgetFor(streaming));
    auto *bubble = qobject_cast<StreamTextMessage *>(m_ui->widgetFor(streaming));
    QVERIFY(bubble);
    QWidget *above = m_ui->widgetFor(messages.at(2));
    const QRect aboveBefore = above->geometry();
    const int firstHeight = bubble->height();
    int previousHeight = firstHeight;
    for (int shown : {1, 40, 120, int(answer.size())}) {
        streaming->displayText = answer.left(shown);
        QTRY_COMPARE(bubble->height(), bubble->heightForWidth(bubble->width()));
        QVERIFY(bubble->height() >= previousHeight);
        previousHeight = bubble->height();
        QCOMPARE(above->geometry(), aboveBefore);
        // The row after it (dropped once it falls far below the screen) starts where it ends.
        QTRY_COMPARE(m_ui->list()->rowOffset(4), m_ui->list()->rowOffset(3) + bubble->height());
        verifyRowsTile();
    }
    QVERIFY(previousHeight > firstHeight);
}

void ChatListTest::widthChangeMeasuresAgain()
{
    fill(40);
    const ChatMessagePtr wrapped = m_chat->messages().at(2); // two lines at the wide width
    QTRY_VERIFY(m_ui->widgetFor(wrapped));
    verifyRowsTile();
    const int wideHeight = m_ui->widgetFor(wrapped)->height();
    m_window->resize(375, 812);
    QTRY_VERIFY(m_ui->widgetFor(wrapped) && m_ui->widgetFor(wrapped)->height() > wideHeight);
    verifyRowsTile();
}

void ChatListTest::changedMessageIsBuiltAnew()
{
    fill(4);
    QList<ChatMessagePtr> messages = m_chat->messages();
    auto streaming = std::make_shared<ChatMessageModel>(m_chat->nextId(), ChatRoleEnum::assistant, QStringLiteral("Done now."),
                                                        MessageType::text, true);
    messages << streaming;
    m_chat->messages = messages;
    QTRY_VERIFY(qobject_cast<StreamTextMessage *>(m_ui->widgetFor(streaming)));
    const QPointer<QWidget> kept = m_ui->widgetFor(messages.first());
    QVERIFY(kept);
    // The answer has ended: it becomes a finished bubble; the others keep theirs.
    streaming->isStreaming = false;
    m_chat->messages.refresh();
    QTRY_VERIFY(qobject_cast<TextMessageWidget *>(m_ui->widgetFor(streaming)));
    QCOMPARE(m_ui->widgetFor(messages.first()), kept.data());
    // A rebuild gives every message a new bubble.
    m_ui->rebuild();
    QTRY_VERIFY(m_ui->widgetFor(messages.first()));
    QVERIFY(m_ui->widgetFor(messages.first()) != kept.data());
    verifyRowsTile();
}


void ChatListTest::introCardShowsItsPillArrowAndGreetingPicture()
{
    // The pill says what a tap does with its arrow, and the greeting's picture lies behind the
    // greeting, 70 units below the top.
    bool collapsed = false;
    IntroductionWidget *intro = nullptr;
    IntroductionWidget::Options options;
    options.onToggleExpand = [&]() {
        collapsed = !collapsed;
        intro->setState(collapsed, ChatGirlModelType::normal);
    };
    QPalette white = m_window->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_window->setPalette(white);
    m_window->setAutoFillBackground(true);
    intro = new IntroductionWidget(options, m_window.get());
    intro->setGeometry(0, 0, 834, 500);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    auto *toggle = intro->findChild<QWidget *>(QStringLiteral("introToggle"));
    auto *arrow = intro->findChild<core::AssetIconView *>(QStringLiteral("introToggleArrow"));
    QVERIFY(toggle);
    QVERIFY2(arrow && arrow->isVisible(), "the pill has no arrow");
    QCOMPARE(arrow->assetPath(), QStringLiteral("assets/svg/ai_chat/icon_arrow_up.svg"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(collapsed);
    QCOMPARE(arrow->assetPath(), QStringLiteral("assets/svg/ai_chat/icon_arrow_down.svg"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(arrow->assetPath(), QStringLiteral("assets/svg/ai_chat/icon_arrow_up.svg"));

    // Below the greeting's two lines and left of the figure nothing but the picture is drawn.
    const QImage shot = m_window->grab().toImage();
    const int top = int(SizeExtension::w(70)) + 4;
    const int bottom = int(SizeExtension::w(70 + 71)) - 4;
    int painted = 0;
    for (int y = top; y < std::min(bottom, shot.height()); y += 2) {
        for (int x = 0; x < 200; x += 2)
            painted += shot.pixelColor(x, y) != QColor(Qt::white);
    }
    QVERIFY2(painted > 50, qPrintable(QString("%1 painted pixels where the greeting's picture lies").arg(painted)));
}

QTEST_MAIN(ChatListTest)
#include "tst_chat_list.moc"
