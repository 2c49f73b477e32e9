/*
 * Keeps a QLineEdit and the caller's text controller in step, and turns focus changes into
 * keyboard events and a toolbar strip. Typing goes through pushInputToController to the
 * controller, whose change signal runs showControllerInInput and then onTextChange, which calls
 * the caller; m_syncingInput keeps the way back from looping. Two focus nodes are followed: the
 * system node is attached to the input and drives the strip, the other is just watched and leads
 * to onDone(true). Swapping a controller or node drops the old connections before the new ones are
 * made.
 */
#include "widget/custom_key_board/CustomKeyboardTextField.h"

#include "common/keyboard/CustomKeyboardManager.h"
#include "common/navigation/Navigator.h"
#include "common/style/AppTextStyles.h"
#include "core/device/DeviceUtils.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/EventBusHelper.h"
#include "widget/custom_key_board/KeyboardToolbarStrip.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QResizeEvent>

#include <cmath>

namespace interaction {

namespace {

const QColor kConfirmGreen(0x00, 0xB0, 0x7C);
const QColor kConfirmFill(0xE6, 0xF7, 0xF5);
const QString kConfirmText = QStringLiteral("确定");
// Room between the confirm button and the window's right edge.
constexpr double kConfirmEdgeSpace = 16;
constexpr double kCaretWidth = 2;

// Hides the style's own caret; the field draws one in its colour and height.
class NoCaretStyle : public QProxyStyle {
public:
    // A width of 0 leaves the base editor nothing to draw, so its caret never shows beside the one
    // AnswerLineEdit paints. Other metrics pass through unchanged.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Halves go away from zero: 2.5 becomes 3.
int rounded(double value)
{
    return int(std::lround(value));
}

} // namespace

// The input itself: a plain line editor whose caret has the field's colour and height and
// whose context menu is gone.
class AnswerLineEdit : public QLineEdit {
public:
    AnswerLineEdit(QColor caretColor, double caretHeight, QWidget *parent)
        : QLineEdit(parent), m_caretColor(caretColor), m_caretHeight(caretHeight)
    {
        // Owned by the field, so it outlives the input that uses it.
        auto *style = new NoCaretStyle;
        style->setParent(parent);
        // QWidget::setStyle takes no ownership, which is why the style needs a parent of its own.
        setStyle(style);
        setContextMenuPolicy(Qt::NoContextMenu);
    }

    // An empty optional removes the line; update() repaints with the new state.
    void setUnderline(std::optional<QColor> color)
    {
        m_underline = color;
        update();
    }

protected:
    // The quick-key chords belong to the exercise (play, hint ...); the editor's own bindings
    // for some of them (Control+K deletes to the end of the line) would wipe the answer.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (isQuickKeyChord(*event)) {
            // An ignored key event goes on to the parent widget, so the page around the field can
            // still act on the chord.
            event->ignore();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        // The base editor paints first, so the underline and the caret lie on top of its text and
        // background.
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        if (m_underline)
            painter.fillRect(QRectF(0, height() - 1, width(), 1), *m_underline);
        if (!hasFocus() || !isEnabled())
            return;
        const QRect caret = cursorRect();
        // A height of 0 or less falls back to the height of the editor's own cursor rectangle.
        const double caretHeight = m_caretHeight > 0 ? m_caretHeight : caret.height();
        // QRect::center gives a whole pixel, and the 0.5 moves to that pixel's middle. A cursor
        // rectangle with top 10 and height 21 has its centre at 20, so a caret 21 high starts at
        // 20 - 10.5 + 0.5 = 10.
        painter.fillRect(QRectF(caret.center().x() - kCaretWidth / 2, caret.center().y() - caretHeight / 2 + 0.5,
                                kCaretWidth, caretHeight),
                         m_caretColor);
    }

private:
    QColor m_caretColor;
    double m_caretHeight;
    std::optional<QColor> m_underline;
};

// 0 until some field gains focus for the first time.
qint64 CustomKeyboardTextField::s_lastFocusedFieldId = 0;

CustomKeyboardTextField::CustomKeyboardTextField(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_fieldId(QDateTime::currentMSecsSinceEpoch())
{
    // These three are used later without a null check, so a caller has to set them.
    Q_ASSERT(m_options.controller && m_options.focusNode && m_options.onChanged);
    m_input = new AnswerLineEdit(m_options.cursorColor.value_or(kDefaultCursorColor), m_options.cursorHeight, this);
    m_input->setFont(core::AppTextStyles::english(m_options.style));
    m_input->setAlignment(Qt::AlignCenter);
    m_input->setFrame(false);
    m_input->setPlaceholderText(m_options.decoration.hintText);
    m_input->setUnderline(m_options.decoration.underlineColor);
    m_input->setEnabled(m_options.enabled);
    m_input->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Focus given to the field itself lands in the input.
    setFocusProxy(m_input);
    setMinimumHeight(m_input->sizeHint().height());

    // One press of the done key: editing complete first, then the submission; the input
    // keeps the focus.
    connect(m_input, &QLineEdit::returnPressed, this, [this]() {
        if (m_options.onDone)
            m_options.onDone(false);
        if (m_options.onSubmitted)
            m_options.onSubmitted();
    });
    // All three signals lead to the same full copy of text and selection. They are connected
    // before m_controller is set; until then pushInputToController returns at its null check.
    connect(m_input, &QLineEdit::textChanged, this, &CustomKeyboardTextField::pushInputToController);
    connect(m_input, &QLineEdit::cursorPositionChanged, this, &CustomKeyboardTextField::pushInputToController);
    connect(m_input, &QLineEdit::selectionChanged, this, &CustomKeyboardTextField::pushInputToController);

    m_systemFocusNode = m_options.systemFocusNode;
    if (!m_systemFocusNode)
        m_systemFocusNode = m_ownFocusNode = new FocusNode(this);
    m_focusNode = m_options.focusNode;
    listenToSystemFocusNode();
    m_focusConnection = connect(m_focusNode, &FocusNode::changed, this, &CustomKeyboardTextField::handleFocusChanged);
    m_controller = m_options.controller;
    // Listening starts before the first display, but the display changes just the input, so
    // onChanged is not called for the controller's initial text.
    listenToController();
    showControllerInInput();

    if (m_options.autofocus)
        requestSystemFocus();
}

CustomKeyboardTextField::~CustomKeyboardTextField()
{
    // Connections go first: unfocusing the nodes below must not call back into a half-destroyed
    // field or send the caller a late onDone(true).
    for (const auto &connection : std::as_const(m_controllerConnections))
        disconnect(connection);
    disconnect(m_systemFocusConnection);
    disconnect(m_focusConnection);
    // A node from the caller may outlive the field and must let go of the input. The field's own
    // node is its child and dies with it. The null checks cover caller nodes that were destroyed
    // earlier.
    if (m_systemFocusNode && m_systemFocusNode != m_ownFocusNode)
        m_systemFocusNode->attach(nullptr);
    if (m_focusNode)
        m_focusNode->unfocus();
    // The strip is a child of the navigator or window, not of the field, so it would stay on
    // screen without this.
    removeToolbar();
}

QLineEdit *CustomKeyboardTextField::input() const { return m_input; }

QWidget *CustomKeyboardTextField::toolbar() const { return m_toolbar; }

// Without a context there is no window to measure and the answer is false, which gives the lower
// strip.
bool CustomKeyboardTextField::isPad(const QWidget *context)
{
    const QWidget *window = context ? context->window() : nullptr;
    return window && core::DeviceUtils::isPad(QSizeF(window->size()));
}

void CustomKeyboardTextField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The input is not in a layout, so it is stretched over the field by hand.
    m_input->setGeometry(rect());
}

void CustomKeyboardTextField::listenToController()
{
    // The input shows the new value before the caller hears of it.
    m_controllerConnections = {
        connect(m_controller, &TextEditingController::changed, this, &CustomKeyboardTextField::showControllerInInput),
        connect(m_controller, &TextEditingController::changed, this, &CustomKeyboardTextField::onTextChange),
    };
}

void CustomKeyboardTextField::listenToSystemFocusNode()
{
    // The node is attached before the handler is connected, so signals it sends while attaching do
    // not reach the field.
    m_systemFocusNode->attach(m_input);
    m_systemFocusConnection = connect(m_systemFocusNode, &FocusNode::changed, this,
                                      &CustomKeyboardTextField::handleSystemFocusNode);
}

void CustomKeyboardTextField::onTextChange()
{
    const QString text = m_controller->text();
    // A deletion is recognised by length alone: "cat" to "ca" is 2 < 3 and fires, while replacing
    // "cat" by "dog" does not. Text shortened by the program counts as well.
    if (text.size() < m_previousText.size())
        fireKeyboardEvent(KeyboardEventType::deleteWords, KeyboardType::system);
    m_previousText = text;
    m_options.onChanged(text);
}

void CustomKeyboardTextField::handleSystemFocusNode()
{
    if (m_systemFocusNode->hasFocus()) {
        CustomKeyboardManager::instance().setCurrentKeyboardType(KeyboardType::system);
        // Recorded before the events go out. If B gains focus before A hears of its loss, the id
        // is already B's and A sends no close event; if A hears first, it reports the close
        // itself.
        s_lastFocusedFieldId = m_fieldId;
        fireKeyboardEvent(KeyboardEventType::close, KeyboardType::custom);
        showToolbar();
        return;
    }
    // Focus that moved to another field is that field's to report.
    if (s_lastFocusedFieldId == m_fieldId)
        fireKeyboardEvent(KeyboardEventType::close, KeyboardType::system);
    removeToolbar();
}

void CustomKeyboardTextField::handleFocusChanged()
{
    // The argument tells the two endings apart: true for lost focus here, false for the done key
    // in the constructor.
    if (!m_focusNode->hasFocus() && m_options.onDone)
        m_options.onDone(true);
}

void CustomKeyboardTextField::showToolbar()
{
    // A second focus report while the strip is up neither stacks another strip nor repeats the
    // open event.
    if (m_toolbar)
        return;
    fireKeyboardEvent(KeyboardEventType::open, KeyboardType::system);
    QWidget *host = core::Navigator::of(this);
    if (!host)
        host = window();
    const int height = isPad(this) ? kPadToolbarHeight : kToolbarHeight;
    m_toolbar = new KeyboardToolbarStrip(host, height, buildToolbarContent(host));
}

void CustomKeyboardTextField::removeToolbar()
{
    if (!m_toolbar)
        return;
    m_toolbar->hide();
    // Removal can start from a click on a button inside the strip, so deletion waits for the event
    // loop. Clearing the pointer at once lets the next showToolbar build a new strip.
    m_toolbar->deleteLater();
    m_toolbar = nullptr;
}

QWidget *CustomKeyboardTextField::buildToolbarContent(QWidget *context)
{
    if (m_options.toolbarBuilder) {
        // The strip's content can outlive the field for a moment because of deleteLater, so the
        // callback checks that the field still exists.
        QPointer<CustomKeyboardTextField> field(this);
        return m_options.toolbarBuilder(
            context, true,
            [field]() {
                if (field)
                    field->switchToNextKeyboard();
            },
            []() {});
    }
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // This stretch and the right half share the same factor of 1, so they split what the centre
    // leaves: with 1000 of width and a centre of 200, each gets 400.
    layout->addStretch(1);
    if (m_options.toolbarCenterAction) {
        // A centre view that can grow vertically spans the strip's height (the hint pill
        // floats its bubble from the strip's top); others are centred at their own size.
        QWidget *center = m_options.toolbarCenterAction(context);
        const bool grows = center->sizePolicy().verticalPolicy() & QSizePolicy::GrowFlag;
        layout->addWidget(center, 0, grows ? Qt::AlignHCenter : Qt::AlignCenter);
    }
    auto *right = new QWidget;
    auto *rightLayout = new QHBoxLayout(right);
    // The edge space sits inside the right half, so the two halves stay equal and the centre
    // view stays in the middle of the window.
    rightLayout->setContentsMargins(0, 0, rounded(core::SizeExtension::w(kConfirmEdgeSpace)), 0);
    rightLayout->addStretch(1);
    rightLayout->addWidget(m_options.toolbarRightAction ? m_options.toolbarRightAction(context) : buildConfirmButton(),
                           0, Qt::AlignVCenter);
    layout->addWidget(right, 1);
    return row;
}

QWidget *CustomKeyboardTextField::buildConfirmButton()
{
    using core::SizeExtension;
    auto *button = new QPushButton(kConfirmText);
    button->setObjectName(QStringLiteral("keyboardConfirmButton"));
    button->setCursor(Qt::PointingHandCursor);
    // The two-argument arg() fills %1 and %2 together, and the later calls fill %3 to %5 in order.
    // The border is kept at 1 pixel or more, since a scaled width of 0.4 would round to 0 and
    // vanish.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: %3px solid %1;"
                                         " border-radius: %4px; font-size: %5px; padding: 4px 18px; }")
                              .arg(kConfirmGreen.name(), kConfirmFill.name())
                              .arg(std::max(1, rounded(SizeExtension::w(1))))
                              .arg(rounded(SizeExtension::r(10)))
                              .arg(rounded(SizeExtension::r(16))));
    QPointer<CustomKeyboardTextField> field(this);
    connect(button, &QPushButton::clicked, this, [field]() {
        if (field)
            field->confirm();
    });
    return button;
}

void CustomKeyboardTextField::confirm()
{
    // The watched node goes first, so a loss it reports reaches the caller as onDone(true) before
    // the strip is gone. When the system node then reports its own loss, the second removeToolbar
    // finds nothing to do.
    if (m_focusNode)
        m_focusNode->unfocus();
    removeToolbar();
    m_systemFocusNode->unfocus();
}

void CustomKeyboardTextField::switchToSystemKeyboard()
{
    CustomKeyboardManager::instance().setCurrentKeyboardType(KeyboardType::system);
    if (m_options.keyboardController)
        m_options.keyboardController->close();
    core::EventBusHelper::eventBus().fire(ChangeKeyBoardEvent{});
    m_systemFocusNode->requestFocus();
}

void CustomKeyboardTextField::requestSystemFocus()
{
    // Focus is asked for once the field is on screen; a hidden widget cannot take it.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            // The node is read when the queued call runs, so one swapped in meanwhile gets the
            // focus. Qt drops the call if the field is destroyed first.
            m_systemFocusNode->requestFocus();
            CustomKeyboardManager::instance().setCurrentKeyboardType(KeyboardType::system);
        },
        Qt::QueuedConnection);
}

void CustomKeyboardTextField::setUsingSystemKeyboard(bool usingSystemKeyboard)
{
    const bool changed = usingSystemKeyboard != m_options.usingSystemKeyboard;
    m_options.usingSystemKeyboard = usingSystemKeyboard;
    // A change in either direction asks for focus again; repeating the current value does nothing.
    if (changed && m_options.autofocus)
        requestSystemFocus();
}

void CustomKeyboardTextField::setController(TextEditingController *controller)
{
    Q_ASSERT(controller);
    if (controller == m_controller)
        return;
    // The old controller must be cut off, or its later changes would still rewrite the input and
    // call onChanged.
    for (const auto &connection : std::as_const(m_controllerConnections))
        disconnect(connection);
    m_controller = controller;
    m_options.controller = controller;
    listenToController();
    showControllerInInput();
}

void CustomKeyboardTextField::setSystemFocusNode(FocusNode *systemFocusNode)
{
    if (systemFocusNode && systemFocusNode == m_systemFocusNode)
        return;
    // A null request means the field's own node, so there is nothing to do if that one is already
    // in use.
    if (!systemFocusNode && m_systemFocusNode == m_ownFocusNode)
        return;
    disconnect(m_systemFocusConnection);
    m_systemFocusNode->attach(nullptr);
    if (!systemFocusNode) {
        // The own node is made once and kept, so switching back and forth reuses it.
        if (!m_ownFocusNode)
            m_ownFocusNode = new FocusNode(this);
        systemFocusNode = m_ownFocusNode;
    }
    m_systemFocusNode = systemFocusNode;
    // The options hold null while the own node is in use, as they do when the caller passes none.
    m_options.systemFocusNode = systemFocusNode == m_ownFocusNode ? nullptr : systemFocusNode;
    listenToSystemFocusNode();
    // With an empty previous text, the next change cannot count as a deletion.
    m_previousText.clear();
}

void CustomKeyboardTextField::setFocusNode(FocusNode *focusNode)
{
    Q_ASSERT(focusNode);
    if (focusNode == m_focusNode)
        return;
    // This node is just watched, so moving the connection is enough; the input stays attached to
    // the system node.
    disconnect(m_focusConnection);
    m_focusNode = focusNode;
    m_options.focusNode = focusNode;
    m_focusConnection = connect(m_focusNode, &FocusNode::changed, this, &CustomKeyboardTextField::handleFocusChanged);
}

void CustomKeyboardTextField::pushInputToController()
{
    if (m_syncingInput || !m_controller)
        return;
    const int cursor = m_input->cursorPosition();
    TextSelection selection{cursor, cursor};
    if (m_input->hasSelectedText()) {
        const int start = m_input->selectionStart();
        const int end = start + int(m_input->selectedText().size());
        // The extent is where the cursor stands and the base is the other end. Dragging from 4
        // back to 1 gives start 1, end 4 and cursor 1, so base 4 and extent 1.
        selection.base = cursor == start ? end : start;
    }
    m_controller->setValue(m_input->text(), selection);
}

void CustomKeyboardTextField::showControllerInInput()
{
    if (!m_controller)
        return;
    // setText and the cursor calls emit the signals that feed pushInputToController. Without the
    // flag, a half-applied state, such as new text with the cursor at its end, would overwrite the
    // controller's selection.
    m_syncingInput = true;
    // Equal text is not set again, because setText moves the cursor to the end and clears the undo
    // history.
    if (m_input->text() != m_controller->text())
        m_input->setText(m_controller->text());
    const TextSelection selection = m_controller->selection();
    if (selection.base == selection.extent)
        m_input->setCursorPosition(selection.extent);
    else
        m_input->setSelection(selection.base, selection.extent - selection.base);
    m_syncingInput = false;
}

} // namespace interaction
