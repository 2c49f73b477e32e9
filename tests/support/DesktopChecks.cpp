/*
 * Sends synthetic keys and clicks into a window and judges the outcome from three records: the top
 * layer of the root navigator, the server's request log and the popups that opened. The Escape
 * check compares the top layer before and after one key press. The double click check goes through
 * the top layer's buttons in turn, notes the state before each pair of clicks, compares it
 * afterwards, then closes layers until the starting screen is on top again. Both need the root
 * navigator to live in the given window and report a fault when it does not.
 */
#include "DesktopChecks.h"

#include "FakeHttpServer.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/KeyboardConventions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTest>

namespace testsupport {

namespace {

core::Navigator *rootIn(QWidget *window)
{
    // The navigator key is global, so its state may belong to another window; that counts as no
    // root here.
    core::Navigator *root = core::RouteUtils::navigatorKey().currentState();
    return root && root->window() == window ? root : nullptr;
}

QSet<QString> popupIds(QWidget *window)
{
    // Covers nested navigators too, so a popup counts whichever navigator in the window holds it.
    QSet<QString> ids;
    for (core::Navigator *navigator : window->findChildren<core::Navigator *>()) {
        for (core::Route *route : navigator->routes()) {
            if (core::isPopupType(route->type()))
                ids.insert(route->id());
        }
    }
    return ids;
}

bool isButton(QWidget *widget)
{
    // The string lookup finds tap controls that are no QAbstractButton but declare an argumentless
    // clicked() signal.
    return qobject_cast<QAbstractButton *>(widget) || widget->metaObject()->indexOfSignal("clicked()") >= 0;
}

// The buttons of `top` a pupil could click now, in a fixed order; back controls are left out
// (they leave the screen by design).
QList<QWidget *> buttonsOf(QWidget *top)
{
    QList<QWidget *> buttons;
    if (!top)
        return buttons;
    core::Route *route = core::Route::of(top);
    for (QWidget *widget : top->findChildren<QWidget *>()) {
        // findChildren also returns widgets deeper down that belong to another route; comparing
        // routes keeps those out.
        if (isButton(widget) && widget->isVisible() && widget->isEnabled() && core::Route::of(widget) == route
            && !widget->property("backControl").toBool())
            buttons << widget;
    }
    return buttons;
}

// Names a button for the fault lines: its own text, else the first non-empty label inside it, else
// its object name, else its class.
QString nameOf(QWidget *button)
{
    if (auto *push = qobject_cast<QAbstractButton *>(button); push && !push->text().isEmpty())
        return push->text();
    for (QLabel *label : button->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            return label->text();
    if (!button->objectName().isEmpty())
        return button->objectName();
    return QString::fromLatin1(button->metaObject()->className());
}

// A click where the pupil points: to whatever lies there in the window.
void clickAt(QWidget *window, const QPoint &at)
{
    // Looked up anew for each click, so the second click lands on a dialog the first one put over
    // the button.
    QWidget *target = window->childAt(at);
    if (!target)
        target = window;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window, at));
}

// A hit on a child, such as the label inside a tap control, counts as the button. A point outside
// the window hits nothing and gives false.
bool lies(QWidget *window, QWidget *button, const QPoint &at)
{
    QWidget *hit = window->childAt(at);
    return hit && (hit == button || button->isAncestorOf(hit));
}

// The desktop's own windows a click opens (a file dialog): counted as dialogs, and closed
// unanswered as soon as they show, as a pupil who looked and chose nothing.
class OwnWindowWatch : public QObject {
public:
    OwnWindowWatch() { qApp->installEventFilter(this); }
    ~OwnWindowWatch() override { qApp->removeEventFilter(this); }
    int opened = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow()) {
                ++opened;
                // Queued because the dialog is still being shown: under exec(), a direct reject
                // would come before its event loop starts and leave the test waiting in it.
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

} // namespace

QString pressEscapeClosesTop(QWidget *window)
{
    core::Navigator *root = rootIn(window);
    if (!root)
        return QStringLiteral("no root navigator in the window");
    // Escape may delete the layer; the guarded pointer then turns null, which the wait below takes
    // as closed.
    QPointer<QWidget> top = core::topLayer(root);
    core::Route *route = top ? core::Route::of(top) : nullptr;
    if (!top || !route || !route->navigator() || !route->navigator()->canPop())
        return {}; // the tab page alone: nothing to close
    // Read before the key press, as the widget may be gone afterwards. A layer without this
    // property is expected to close.
    const QVariant closes = top->property("escapeCloses");
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key_Escape);
    if (closes.isValid() && !closes.toBool()) {
        QTest::qWait(50);
        return core::topLayer(root) == top ? QString() : QStringLiteral("a dialog that must be answered closed");
    }
    // Menus shrink back into their arrow before they go.
    if (!QTest::qWaitFor([&]() { return !top || core::topLayer(root) != top; }, 2000))
        return QStringLiteral("Escape left %1 open").arg(QString::fromLatin1(top->metaObject()->className()));
    return {};
}

QStringList doubleClickEveryButton(QWidget *window, FakeHttpServer &server, const DoubleClickOptions &options)
{
    QStringList faults;
    core::Navigator *root = rootIn(window);
    if (!root)
        return {QStringLiteral("no root navigator in the window")};
    QPointer<QWidget> screen = core::topLayer(root);
    for (int index = 0;; ++index) {
        // Tested before every button, so a screen that was deleted or is no longer on top ends the
        // run with the faults found so far.
        if (!screen || !core::Route::of(screen) || core::topLayer(root) != screen)
            break; // a button closed the screen itself
        // Gathered again each turn, since the previous clicks may have deleted or rebuilt buttons
        // and old pointers would dangle.
        const QList<QWidget *> buttons = buttonsOf(screen);
        if (index >= buttons.size())
            break;
        QWidget *button = buttons[index];
        const QPoint at = button->mapTo(window, button->rect().center());
        if (!lies(window, button, at))
            continue; // covered by something else
        // Taken before the clicks, which may delete the button.
        const QString name = nameOf(button);

        // Log entries from this index on are the ones these clicks caused.
        const qsizetype requestsBefore = server.requests().size();
        const QSet<QString> popupsBefore = popupIds(window);
        QSet<QString> popupsSeen;
        QList<QMetaObject::Connection> watches;
        for (core::Navigator *navigator : window->findChildren<core::Navigator *>()) {
            // Collects ids at every route change, so a popup that opens and closes again before
            // the judging still counts. The lambda holds references to locals of this turn, so it
            // must be disconnected before the turn ends.
            watches << QObject::connect(navigator, &core::Navigator::routesChanged, navigator,
                                        [&]() { popupsSeen.unite(popupIds(window)); });
        }
        int ownWindows = 0;
        {
            // The block ends the watch before settling, so later dialogs are neither counted nor
            // rejected.
            OwnWindowWatch own;
            clickAt(window, at);
            clickAt(window, at);
            // Long enough for what the clicks sent to arrive; the answers are held.
            QTest::qWait(150);
            ownWindows = own.opened;
        }
        for (const auto &watch : std::as_const(watches))
            QObject::disconnect(watch);

        QHash<QByteArray, int> sent;
        for (qsizetype i = requestsBefore; i < server.requests().size(); ++i) {
            const RecordedRequest &request = server.requests().at(i);
            const bool oneAction = options.onePerAction.contains(request.path);
            // The newline parts method and target from the body. Two POSTs to /x with bodies a and
            // b make two keys of count 1 and no fault; with /x in onePerAction both bodies are
            // dropped and one key reaches 2.
            ++sent[request.method + ' ' + request.target + '\n' + (oneAction ? QByteArray() : request.body)];
        }
        for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
            if (it.value() > 1)
                faults << QStringLiteral("%1: %2 sent %3 times")
                              .arg(name, QString::fromUtf8(it.key().left(it.key().indexOf('\n'))))
                              .arg(it.value());
        }
        // Popups open before the clicks are subtracted. One new popup plus one dialog window makes
        // 2, a fault.
        const qsizetype opened = (popupsSeen - popupsBefore).size() + ownWindows;
        if (opened > 1)
            faults << QStringLiteral("%1: %2 dialogs opened").arg(name).arg(opened);

        if (options.settle)
            options.settle();
        // Back to the screen: close what the clicks opened on top of it.
        for (int tries = 0; tries < 6 && screen && core::Route::of(screen) && core::topLayer(root) != screen; ++tries) {
            QWidget *above = core::topLayer(root);
            if (!above)
                break;
            core::closeTopLayer(root);
            // Waits for the layer to change before closing the next; the old pointer is only
            // compared, as its widget may be deleted. If the screen is still covered after six
            // tries, the check at the top of the loop ends the run.
            QTest::qWaitFor([&]() { return core::topLayer(root) != above; }, 1000);
        }
    }
    return faults;
}

} // namespace testsupport
