// Cost of the tutor chat view: (a) the first painted frame of a chat holding 500 messages,
// target 150 ms; (b) one reveal tick of a streaming answer (one more character shown), which
// should re-lay out only the streaming bubble, target 4 ms. Each is measured against plain
// QLabels in a QScrollArea in the same run. Run by hand (QT_QPA_PLATFORM=offscreen or under
// Xvfb): bench_chat_list [ticks]

#include "AppLook.h"
#include "BenchRow.h"
#include "page/spoken_ai/chat/ChatController.h"
#include "page/spoken_ai/widget/ChatUI.h"
#include "page/spoken_ai/widget/ChatWidgets.h"
#include "widget/list_row/MeasuredRowList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

using namespace spoken;

namespace {

constexpr int kMessages = 500;
constexpr int kDefaultTicks = 300;
constexpr double kFirstPaintTargetMs = 150.0;
constexpr double kTickTargetMs = 4.0;
const QSize kWindowSize(1251, 834);

// Texts of varied length, some wrapping over several lines.
QString messageText(int i)
{
    static const QString words[] = {QStringLiteral("Could"), QStringLiteral("you"), QStringLiteral("tell"),
                                    QStringLiteral("me"),    QStringLiteral("more"), QStringLiteral("about"),
                                    QStringLiteral("your"),  QStringLiteral("weekend"), QStringLiteral("plans"),
                                    QStringLiteral("please")};
    QStringList parts;
    // The word count runs from 4 to 63 and repeats every 60 messages: message 0 has 4 words,
    // message 58 has 50 (406 % 60 = 46, plus 4) and message 59 has 57. The texts depend on the
    // index alone, so the chat and the reference show the same ones.
    const int count = 4 + (i * 7) % 60;
    for (int w = 0; w < count; ++w)
        parts << words[(i + w) % 10];
    return parts.join(QLatin1Char(' ')) + QLatin1Char('.');
}

// Remembers which widgets got a paint event, and whether a given widget was painted.
class PaintProbe : public QObject {
public:
    // The widget whose paint ends a wait. It is compared by address and not owned, and reset()
    // leaves it as it is.
    QWidget *target = nullptr;
    bool targetPainted = false;
    QSet<QObject *> painted;

    // Has to run before each step that is waited for: a `targetPainted` left over from an earlier
    // frame would end the next wait at once, and old entries in `painted` would be counted again.
    void reset()
    {
        targetPainted = false;
        painted.clear();
    }

protected:
    // Installed on the application object, so it sees the paint events of every widget in the run
    // without touching the widgets. It runs before the widget handles the event, and returning
    // false lets the paint go ahead.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            painted.insert(watched);
            if (watched == target)
                targetPainted = true;
        }
        return false;
    }
};

// Runs the event loop until the probe's target has been painted; the window's repaint is
// synchronous, so every widget of that frame has been painted when this returns.
void waitForPaint(PaintProbe &probe)
{
    // Polls without sleeping, so no wake-up delay enters the timing. The target must be visible
    // and have a repaint coming, because only its paint event ends the loop.
    while (!probe.targetPainted)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// inherits() compares names from the meta-object and accepts subclasses, so one base class name
// covers the different message widgets. The name has to include the namespace, as in
// "spoken::BaseMessageWidget".
int countOf(const QSet<QObject *> &objects, const char *className)
{
    return int(std::count_if(objects.begin(), objects.end(), [className](QObject *o) { return o->inherits(className); }));
}

struct TickFigures {
    double medianMs = 0;
    double p95Ms = 0;
    double maxMs = 0;
    double bubblesPaintedPerTick = 0; // message widgets painted per tick
};

// Takes the samples by value because it sorts them, and needs at least one; main() ensures that by
// raising the tick count to 1 or more. With 300 samples the median is index 150 and the 95th
// percentile index 285 (300 * 95 / 100). `bubbles` is the total over the run and becomes a mean
// per tick here.
TickFigures summarise(std::vector<double> samples, double bubbles)
{
    std::sort(samples.begin(), samples.end());
    TickFigures f;
    f.medianMs = samples[samples.size() / 2];
    f.p95Ms = samples[std::min(samples.size() - 1, samples.size() * 95 / 100)];
    f.maxMs = samples.back();
    f.bubblesPaintedPerTick = bubbles / double(samples.size());
    return f;
}

// ---- the chat view ----

ChatUI::Builders chatBuilders()
{
    ChatUI::Builders builders;
    auto textActions = []() {
        TextMessageActions actions;
        actions.onPlay = []() {};
        actions.onWordTap = [](const QString &) {};
        actions.onTranslate = []() {};
        return actions;
    };
    builders.system = [textActions](const ChatMessagePtr &message, int, bool) -> QWidget * {
        return new TextMessageWidget(message, textActions());
    };
    builders.text = [textActions](const ChatMessagePtr &message, int, bool) -> QWidget * {
        // The choice is made when the row's widget is built. runChat() relies on it: it looks up
        // the widget of its streaming message and casts it to StreamTextMessage.
        if (message->isStreaming)
            return new StreamTextMessage(message);
        return new TextMessageWidget(message, textActions());
    };
    builders.waiting = [](const ChatMessagePtr &message, int, bool) -> QWidget * { return new WaitMessageWidget(message); };
    builders.onSendMessage = [](const QString &) {};
    return builders;
}

QList<ChatMessagePtr> chatMessages(ChatController &chat)
{
    QList<ChatMessagePtr> messages;
    for (int i = 0; i < kMessages; ++i) {
        // Even messages are the assistant's and odd ones the user's, so the two roles alternate
        // down the list.
        const auto role = i % 2 ? ChatRoleEnum::user : ChatRoleEnum::assistant;
        auto message = std::make_shared<ChatMessageModel>(chat.nextId(), role, messageText(i), MessageType::text);
        // A finished message shows its whole text from the start; the streaming one in runChat()
        // begins with an empty displayText instead.
        message->displayText = message->text;
        messages.append(message);
    }
    return messages;
}

struct ChatRun {
    double firstPaintMs = 0;
    TickFigures tick;
};

// Measures in two phases with one probe: first the time from an empty process state of the chat to
// its first painted frame, then one sample per revealed character. The probe's target moves from
// the list's viewport to the streaming bubble's text view between them.
ChatRun runChat(int ticks)
{
    ChatRun run;
    PaintProbe probe;
    qApp->installEventFilter(&probe);

    QElapsedTimer timer;
    // Started before the controller and the 500 messages are made, so the first-paint figure
    // includes building the data as well as the widgets.
    timer.start();
    ChatController chat;
    chat.messages = chatMessages(chat);
    QWidget window;
    window.resize(kWindowSize);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *ui = new ChatUI(&chat, chatBuilders(), &window);
    column->addWidget(ui);
    probe.target = ui->list()->viewport();
    window.show();
    waitForPaint(probe);
    run.firstPaintMs = double(timer.nsecsElapsed()) / 1e6;
    // How many bubbles the first frame painted (only the visible ones should be).
    std::printf("  chat: %d message widgets built, %d painted in the first frame\n",
                int(ui->list()->builtCount()),
                countOf(probe.painted, "spoken::BaseMessageWidget"));

    // A streaming answer at the end of the list, scrolled into view.
    const QString answer = messageText(59) + QLatin1Char(' ') + messageText(58);
    auto streaming = std::make_shared<ChatMessageModel>(chat.nextId(), ChatRoleEnum::assistant, answer,
                                                        MessageType::text, true);
    // The full answer is already in the message's text; only displayText grows from here, one step
    // per tick.
    streaming->displayText = QString();
    QList<ChatMessagePtr> withAnswer = chat.messages();
    withAnswer.append(streaming);
    chat.messages = withAnswer;
    emit chat.scrollToBottomRequested(false);
    // Gives the new row and the requested scroll a few turns of the event loop to take effect
    // before the bubble is looked up.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    auto *bubble = qobject_cast<StreamTextMessage *>(ui->widgetFor(streaming));
    // Without a bubble there is no text view to wait for, so the run stops here with exit code 1.
    if (!bubble) {
        std::fprintf(stderr, "no streaming bubble was built\n");
        std::exit(1);
    }
    probe.target = bubble->textView();
    // The viewport's first paint left `targetPainted` true, so it is cleared before the new target
    // is awaited. The update() that follows guarantees a paint to wait for, and this untimed frame
    // takes up pending repaints before the first sample.
    probe.reset();
    bubble->textView()->update();
    waitForPaint(probe);

    std::vector<double> samples;
    double bubblesPainted = 0;
    for (int shown = 1; shown <= ticks; ++shown) {
        // Tick 1 shows 1 character, tick 2 shows 2, and so on. The answer has 587 characters, so
        // the default 300 ticks never reach its end; tick 588 would start over at 1 character.
        const QString text = answer.left(1 + (shown - 1) % int(answer.size()));
        probe.reset();
        timer.restart();
        // The widget was built from this same shared message, so the assignment is all that drives
        // the tick. The sample runs from here until the text view has been painted.
        streaming->displayText = text;
        waitForPaint(probe);
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
        bubblesPainted += countOf(probe.painted, "spoken::BaseMessageWidget");
    }
    run.tick = summarise(samples, bubblesPainted);
    qApp->removeEventFilter(&probe);
    return run;
}

// ---- the reference: plain labels ----

ChatRun runReference(int ticks)
{
    ChatRun run;
    PaintProbe probe;
    qApp->installEventFilter(&probe);

    QElapsedTimer timer;
    timer.start();
    QScrollArea window;
    window.resize(kWindowSize);
    // Lets the body follow the viewport's width, which is what makes the word-wrapped labels break
    // their lines there.
    window.setWidgetResizable(true);
    auto *body = new QWidget;
    auto *list = new QVBoxLayout(body);
    for (int i = 0; i < kMessages; ++i) {
        auto *label = new QLabel(messageText(i));
        label->setWordWrap(true);
        list->addWidget(label);
    }
    // Stands in for the streaming bubble. It shares one layout with the 500 other labels, so a
    // change of its height concerns the whole column.
    auto *last = new QLabel;
    last->setWordWrap(true);
    list->addWidget(last);
    list->addStretch(1);
    window.setWidget(body);
    probe.target = body;
    window.show();
    waitForPaint(probe);
    run.firstPaintMs = double(timer.nsecsElapsed()) / 1e6;

    // The last label has to be inside the viewport before the ticks start: a widget scrolled out
    // of sight gets no paint event, and the wait for it would not end.
    window.verticalScrollBar()->setValue(window.verticalScrollBar()->maximum());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QString answer = messageText(59) + QLatin1Char(' ') + messageText(58);
    probe.target = last;
    std::vector<double> samples;
    double labelsPainted = 0;
    for (int shown = 1; shown <= ticks; ++shown) {
        // The same answer and the same character steps as in runChat(), so tick n shows the same
        // text on both sides.
        const QString text = answer.left(1 + (shown - 1) % int(answer.size()));
        probe.reset();
        timer.restart();
        last->setText(text);
        waitForPaint(probe);
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
        labelsPainted += countOf(probe.painted, "QLabel");
    }
    run.tick = summarise(samples, labelsPainted);
    qApp->removeEventFilter(&probe);
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    benchrow::useAppLook();
    // Text that is not a number converts to 0 and is raised to 1, so summarise() always gets a
    // sample.
    const int ticks = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : kDefaultTicks;

    // The reference first, so neither side profits from the other's warmed font caches more.
    const ChatRun reference = runReference(ticks);
    const ChatRun chat = runChat(ticks);

    // A missed target is only printed; the exit code stays 0.
    std::printf("first paint, %d messages:   chat %.1f ms   reference (QLabels) %.1f ms   target %.0f ms: %s\n",
                kMessages, chat.firstPaintMs, reference.firstPaintMs, kFirstPaintTargetMs,
                chat.firstPaintMs <= kFirstPaintTargetMs ? "met" : "MISSED");
    std::printf("reveal tick (%d ticks):       chat median %.2f / p95 %.2f / max %.2f ms   "
                "reference median %.2f / p95 %.2f / max %.2f ms   target %.0f ms (median): %s\n",
                ticks, chat.tick.medianMs, chat.tick.p95Ms, chat.tick.maxMs, reference.tick.medianMs,
                reference.tick.p95Ms, reference.tick.maxMs, kTickTargetMs,
                chat.tick.medianMs <= kTickTargetMs ? "met" : "MISSED");
    std::printf("message widgets painted per tick: chat %.2f   reference %.2f\n", chat.tick.bubblesPaintedPerTick,
                reference.tick.bubblesPaintedPerTick);
    benchrow::print("chat_list", "first paint, 500 messages", chat.firstPaintMs, "ms", reference.firstPaintMs,
                    benchrow::atMost(kFirstPaintTargetMs));
    benchrow::print("chat_list", "reveal tick, median", chat.tick.medianMs, "ms", reference.tick.medianMs,
                    benchrow::atMost(kTickTargetMs));
    return 0;
}
