/*
 * Builds the chat page: a message list, optional quick-question chips, an input bar that switches
 * between keyboard and voice, and a footer line. The controller holds the state; its watched
 * values and signals drive the sync and update methods here, while taps and typing go back to it
 * or to the callbacks in the builders. Bursts of message changes are gathered into one sync, which
 * takes a snapshot of the messages and lets the list keep or rebuild rows by a builder key. Scroll
 * requests wait for the event loop so that they can follow pending row changes.
 */
#include "page/spoken_ai/widget/ChatUI.h"

#include "core/base_theme/AssetPath.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "page/spoken_ai/widget/ChatWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/list_row/MeasuredRowList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace spoken {

using core::SizeExtension;

namespace {

// A label whose colour a style sheet gives.
QLabel *label(const QString &text, double size, QFont::Weight weight, QWidget *parent)
{
    auto *l = new QLabel(parent);
    // Without this, Qt would guess the format and could render message or tag text as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    QFont font;
    // setPixelSize() needs a value above zero, so a very small scale still gives 1.
    font.setPixelSize(qMax(1, int(SizeExtension::fs(size))));
    font.setWeight(weight);
    l->setFont(font);
    return l;
}

QLabel *label(const QString &text, const QColor &color, double size, QFont::Weight weight, QWidget *parent)
{
    // Colours through the palette, which suits labels that no style sheet reaches; a sheet colour
    // would win over it.
    auto *l = label(text, size, weight, parent);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    l->setForegroundRole(QPalette::WindowText);
    return l;
}

QString defaultKey(const ChatMessagePtr &message, bool)
{
    // The suffix makes the key change when streaming ends, so the next sync builds that row anew.
    // Being last plays no part in this default.
    return messageTypeName(message->type) + (message->isStreaming ? QStringLiteral("+streaming") : QString());
}

// The builder key a message widget was made under.
const char *const kBuilderKey = "chatBuilderKey";

} // namespace

ChatUI::ChatUI(ChatController *controller, Builders builders, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_builders(std::move(builders))
{
    auto *column = new QVBoxLayout(this);
    const int side = int(SizeExtension::w(12));
    column->setContentsMargins(side, 0, side, int(SizeExtension::w(6)));
    column->setSpacing(int(SizeExtension::w(6)));

    m_list = new browse::MeasuredRowList(this);
    m_list->setObjectName(QStringLiteral("chatMessageList"));
    core::clearScrollBackground(m_list);
    m_list->setEstimatedHeight(int(SizeExtension::w(80)));
    m_list->setOverscan(int(SizeExtension::w(150)));
    m_clearRow = new QPushButton(kClearHistoryText);
    m_clearRow->setObjectName(QStringLiteral("clearHistory"));
    m_clearRow->setCursor(Qt::PointingHandCursor);
    m_clearRow->setStyleSheet(QStringLiteral("#clearHistory { color: #999999; background: transparent; border: none; padding: 8px; }"));
    // The tap just empties the controller's list; the rows here follow through the messages
    // watcher.
    connect(static_cast<QPushButton *>(m_clearRow), &QPushButton::clicked, this, [this]() { m_controller->clearMessages(); });
    m_list->setFooter(m_clearRow);
    column->addWidget(m_list, 1);

    // Quick questions.
    if (m_builders.tagList && !m_builders.tagList->empty()) {
        auto *chipsArea = new QScrollArea(this);
        chipsArea->setFrameShape(QFrame::NoFrame);
        chipsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A strip dragged sideways fades out where it cuts its items.
        core::EdgeFade::install(chipsArea);
        chipsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Lets the body grow to the full width of the strip, so the stretches at both ends centre
        // the chips when they fit; when they don't, the strip scrolls sideways.
        chipsArea->setWidgetResizable(true);
        core::clearScrollBackground(chipsArea);
        auto *chipsBody = new QWidget(chipsArea);
        auto *chipsRow = new QHBoxLayout(chipsBody);
        chipsRow->setContentsMargins(0, 0, 0, 0);
        chipsRow->addStretch(1);
        for (const auto &tag : *m_builders.tagList) {
            const QString name = tag.name.value_or(QString());
            auto *chip = new TapBox(QStringLiteral("quickChip"), chipsBody);
            auto *chipRow = new QHBoxLayout(chip);
            chipRow->setContentsMargins(int(SizeExtension::w(10)), int(SizeExtension::w(5)), int(SizeExtension::w(10)),
                                        int(SizeExtension::w(5)));
            chipRow->setSpacing(int(SizeExtension::w(4)));
            // An icon that can't be made is left out, and the chip shows its text alone.
            if (QWidget *icon = assetIcon(tag.icon(), 14, chip))
                chipRow->addWidget(icon);
            auto *text = label(name, 13, QFont::Medium, chip);
            text->setObjectName(QStringLiteral("chipText"));
            chipRow->addWidget(text);
            // Captures the name by value, because the tag is a loop reference that is gone when
            // the chip is tapped.
            connect(chip, &TapBox::clicked, this, [this, name]() {
                if (m_controller->isSending())
                    return;
                if (m_builders.onSendMessage)
                    m_builders.onSendMessage(name);
                // Deferred so that the row sync queued by the new message can run before the list
                // moves to its end.
                QTimer::singleShot(0, this, [this]() { scrollToEnd(false); });
            });
            chipsRow->addWidget(chip);
            m_chips.append(chip);
        }
        chipsRow->addStretch(1);
        chipsArea->setWidget(chipsBody);
        // Taken from the size hint once the chips are in the row; the scroll area wouldn't shrink
        // to their height by itself.
        chipsArea->setFixedHeight(chipsBody->sizeHint().height());
        column->addWidget(chipsArea);
    }

    // Input bar.
    auto *bar = new QHBoxLayout;
    bar->setSpacing(int(SizeExtension::w(8)));
    const int modeSide = int(SizeExtension::w(40));
    m_mode = new QPushButton(this);
    m_mode->setObjectName(QStringLiteral("modeButton"));
    m_mode->setFixedSize(modeSide, modeSide);
    m_mode->setCursor(Qt::PointingHandCursor);
    m_mode->setStyleSheet(QStringLiteral("#modeButton { background: white; border-radius: %1px; }").arg(modeSide / 2));
    m_mode->setIconSize(QSize(modeSide / 2, modeSide / 2));
    connect(m_mode, &QPushButton::clicked, this, [this]() {
        // While recording, the voice button is what ends the speech, and switching to the keyboard
        // would hide it.
        if (m_controller->isVoiceRecording())
            return;
        const bool keyboard = !m_controller->isKeyboardInput();
        m_controller->isKeyboardInput = keyboard;
        if (keyboard)
            m_input->setFocus();
    });
    bar->addWidget(m_mode, 0, Qt::AlignBottom);

    m_keyboardBox = new QWidget(this);
    m_keyboardBox->setObjectName(QStringLiteral("keyboardBox"));
    m_keyboardBox->setAttribute(Qt::WA_StyledBackground);
    m_keyboardBox->setStyleSheet(QStringLiteral("#keyboardBox { background: white; border-radius: %1px; }").arg(int(SizeExtension::w(20))));
    m_keyboardBox->setMinimumHeight(int(SizeExtension::w(44)));
    auto *boxRow = new QHBoxLayout(m_keyboardBox);
    boxRow->setContentsMargins(int(SizeExtension::w(12)), int(SizeExtension::w(4)), int(SizeExtension::w(6)), int(SizeExtension::w(4)));
    m_input = new QTextEdit(m_keyboardBox);
    m_input->setAcceptRichText(false);
    m_input->setPlaceholderText(QStringLiteral("请输入你的问题"));
    m_input->setFrameShape(QFrame::NoFrame);
    m_input->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont inputFont;
    inputFont.setPixelSize(qMax(1, int(SizeExtension::fs(14))));
    m_input->setFont(inputFont);
    // Routes key presses through eventFilter(), where Enter sends instead of breaking the line.
    m_input->installEventFilter(this);
    m_controller->focusNode.attach(m_input);
    // Fits the field to its text, from one line to five. With a line of 20, a document 130 high
    // gives 6.5, rounded up to 7 and capped at 5, so the field is 5 * 20 + 8 = 108 high and
    // scrolls beyond that.
    const auto fitInput = [this]() {
        const int line = QFontMetrics(m_input->font()).lineSpacing();
        const int lines = qBound(1, int(std::ceil(m_input->document()->size().height() / qMax(1, line))), 5);
        m_input->setFixedHeight(lines * line + 8);
    };
    connect(m_input, &QTextEdit::textChanged, this, [this, fitInput]() {
        const QString text = m_input->toPlainText();
        // This comparison and the one in the controller's changed handler stop the two texts from
        // setting each other in a loop: typing updates the controller, whose change then finds the
        // field already equal.
        if (m_controller->textController.text() != text)
            m_controller->textController.setText(text);
        m_hasText = !text.isEmpty();
        // Half strength while there is nothing to send.
        m_send->setStyleSheet(QStringLiteral("#sendButton { color: white; font-weight: bold; border-radius: %1px;"
                                             " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:1 %3); }")
                                  .arg(int(SizeExtension::w(14)))
                                  .arg(m_hasText ? QStringLiteral("#18BDFF") : QStringLiteral("#8CDEFF"))
                                  .arg(m_hasText ? QStringLiteral("#059FFF") : QStringLiteral("#82CFFF")));
        fitInput();
    });
    connect(&m_controller->textController, &interaction::TextEditingController::changed, this, [this]() {
        // Takes over text set from outside the field. Skipping equal text also matters for typing,
        // since setPlainText() would reset the cursor and the undo history.
        if (m_input->toPlainText() != m_controller->textController.text())
            m_input->setPlainText(m_controller->textController.text());
    });
    boxRow->addWidget(m_input, 1);
    m_send = new QPushButton(QStringLiteral("发送"), m_keyboardBox);
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setFixedSize(int(SizeExtension::w(56)), int(SizeExtension::w(30)));
    // The button stays enabled with an empty field and just looks paler, so the tap itself has to
    // check for text.
    connect(m_send, &QPushButton::clicked, this, [this]() {
        if (m_hasText)
            sendFromField();
    });
    boxRow->addWidget(m_send, 0, Qt::AlignBottom);
    bar->addWidget(m_keyboardBox, 1);
    // Runs the handler once by hand to give the send button its first style and the field its
    // first height. It has to come after m_send is created, because the handler styles that
    // button.
    emit m_input->textChanged();

    m_voice = new TapBox(QStringLiteral("voiceButton"), this);
    m_voice->setMinimumHeight(int(SizeExtension::w(44)));
    auto *voiceRow = new QHBoxLayout(m_voice);
    voiceRow->setAlignment(Qt::AlignCenter);
    voiceRow->setSpacing(int(SizeExtension::w(8)));
    m_micIcon = assetIcon(QStringLiteral("assets/svg/ai_chat/icon_voice_record.svg"), 18, m_voice);
    // The icon may be null, here and in updateInputMode(), and the button then works with its text
    // alone.
    if (m_micIcon)
        voiceRow->addWidget(m_micIcon);
    m_stopSquare = new QWidget(m_voice);
    m_stopSquare->setFixedSize(int(SizeExtension::w(10)), int(SizeExtension::w(10)));
    m_stopSquare->setStyleSheet(QStringLiteral("background: white; border-radius: 2px;"));
    voiceRow->addWidget(m_stopSquare);
    m_voiceText = label(QStringLiteral("点击提问"), QColor(0x1D, 0x1D, 0x1F), 15, QFont::Bold, m_voice);
    m_voiceText->setObjectName(QStringLiteral("voiceText"));
    voiceRow->addWidget(m_voiceText);
    m_recordingDots = new LoadingWidget(Qt::white, m_voice);
    voiceRow->addWidget(m_recordingDots);
    // One button does both jobs: the first tap starts the speech and a tap during recording
    // finishes it. The start callback runs before the controller begins recording.
    connect(static_cast<TapBox *>(m_voice), &TapBox::clicked, this, [this]() {
        if (m_controller->isVoiceRecording()) {
            m_controller->finishSpeech();
            return;
        }
        if (m_builders.onStartSpeech)
            m_builders.onStartSpeech();
        m_controller->startSpeech();
    });
    bar->addWidget(m_voice, 1);
    column->addLayout(bar);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(label(QStringLiteral("ⓘ ") + kAiFooterText, QColor(0x99, 0x99, 0x99), 11, QFont::Normal, this));
    footer->addStretch(1);
    column->addLayout(footer);

    // The first of several changes queues the sync and the others find the flag set, so three
    // messages added in a row cost one sync. The flag is cleared before syncing, so a change made
    // during the sync queues another.
    m_controller->messages.watch(this, [this]() {
        if (m_syncQueued)
            return;
        m_syncQueued = true;
        QTimer::singleShot(0, this, [this]() {
            m_syncQueued = false;
            syncMessages();
        });
    });
    // Goes through a sync because that is where the clear row's visibility is decided.
    m_controller->isShowClearHistory.watch(this, [this]() { syncMessages(); });
    m_controller->isKeyboardInput.watch(this, [this]() { updateInputMode(); });
    m_controller->isVoiceRecording.watch(this, [this]() { updateInputMode(); });
    m_controller->isSending.watch(this, [this]() { updateSending(); });
    connect(m_controller, &ChatController::scrollToBottomRequested, this, [this](bool animate) {
        QTimer::singleShot(0, this, [this, animate]() { scrollToEnd(animate); });
    });
    connect(m_controller, &ChatController::scrollToBottomIfNeededRequested, this, [this](int within) {
        QTimer::singleShot(0, this, [this, within]() {
            // The distance is measured when the deferred call runs, not at the request. With a
            // limit of 100, a reader 40 from the end is taken along, while one 300 up in older
            // messages stays there.
            if (distanceToEnd() < within)
                scrollToEnd(false);
        });
    });
    // Brings the widgets in line with the controller's present state, which may differ from the
    // defaults when the page is built on a controller already in use.
    updateInputMode();
    updateSending();
    syncMessages();
}

QWidget *ChatUI::widgetFor(const ChatMessagePtr &message) const
{
    // Uses the same id as syncMessages(), the address of the message object, so an equal copy of a
    // message isn't found.
    return message ? m_list->widgetFor(browse::MeasuredRowList::Id(message.get())) : nullptr;
}

// Drops the reuse of rows, for changes that the builder key doesn't show.
void ChatUI::rebuild() { syncMessages(true); }

void ChatUI::refreshMessages()
{
    // Messages without a widget read their message when they are built.
    for (QWidget *widget : m_list->builtWidgets()) {
        if (auto *bubble = qobject_cast<BaseMessageWidget *>(widget))
            bubble->refresh();
    }
}

QString ChatUI::builderKey(int index) const
{
    const ChatMessagePtr &message = m_shown.at(index);
    const bool isLast = index == m_shown.size() - 1;
    // A custom key is told whether the message is last, so it can have a row rebuilt when a newer
    // message takes that place.
    return m_builders.builderKey ? m_builders.builderKey(message, isLast) : defaultKey(message, isLast);
}

QWidget *ChatUI::buildMessage(int index)
{
    const ChatMessagePtr &message = m_shown.at(index);
    const bool isLast = index == m_shown.size() - 1;
    QWidget *widget = nullptr;
    // A type whose builder isn't set gives no widget, and the two types at the end have no builder
    // here at all. A growing answer is marked by the message's isStreaming flag, not by the
    // streaming type.
    switch (message->type) {
    case MessageType::system:
        widget = m_builders.system ? m_builders.system(message, index, isLast) : nullptr;
        break;
    case MessageType::text:
        widget = m_builders.text ? m_builders.text(message, index, isLast) : nullptr;
        break;
    case MessageType::waiting:
        widget = m_builders.waiting ? m_builders.waiting(message, index, isLast) : nullptr;
        break;
    case MessageType::hint:
        widget = m_builders.hint ? m_builders.hint(message, index, isLast) : nullptr;
        break;
    case MessageType::intro:
        widget = m_builders.intro ? m_builders.intro() : nullptr;
        break;
    case MessageType::streaming:
    case MessageType::timeLine:
        break;
    }
    // Stores the key on the widget for syncMessages(), which compares it with the key the message
    // would have now.
    if (widget)
        widget->setProperty(kBuilderKey, builderKey(index));
    return widget;
}

void ChatUI::syncMessages(bool rebuildAll)
{
    // Has to be replaced before setRows(), because buildMessage() and builderKey() look up their
    // indexes in this snapshot and not in the controller's list.
    m_shown = m_controller->messages();
    QList<browse::MeasuredRowList::Id> ids;
    ids.reserve(m_shown.size());
    // The object's address identifies the row, so a message can be recognised after its index has
    // shifted. Replacing the object makes it a new row, even with the same content.
    for (const ChatMessagePtr &message : std::as_const(m_shown))
        ids.append(browse::MeasuredRowList::Id(message.get()));
    // The clear row follows the messages; it exists from three messages on.
    m_clearRow->setVisible(m_shown.size() > 2 && m_controller->isShowClearHistory());
    // A message keeps its widget while it would be built the same way (e.g. a streaming answer
    // that has finished is built anew).
    m_list->setRows(
        ids, [this](int index) { return buildMessage(index); },
        [this, rebuildAll](int index, QWidget *widget) {
            // False asks for a new widget. A full rebuild answers false for every row; otherwise
            // the stored key has to equal the current one.
            return !rebuildAll && widget->property(kBuilderKey).toString() == builderKey(index);
        });
}

void ChatUI::sendFromField()
{
    const QString text = m_input->toPlainText();
    // Text of nothing but spaces or line breaks is wiped and not sent. The trimming is for this
    // test alone: other text goes out exactly as typed.
    if (text.trimmed().isEmpty()) {
        m_input->clear();
        return;
    }
    // Text typed while a message is still on its way stays in the field.
    if (m_controller->isSending())
        return;
    if (m_builders.onSendMessage)
        m_builders.onSendMessage(text);
    // Clearing fires textChanged, which also empties the controller's text and turns the send
    // button pale.
    m_input->clear();
    QTimer::singleShot(0, this, [this]() { scrollToEnd(false); });
}

bool ChatUI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Covers the main and the keypad Enter. With Shift held, the key goes on to the field and
        // breaks the line.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            sendFromField();
            // Swallows the key even when nothing was sent, so no stray line break lands in the
            // text.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChatUI::updateInputMode()
{
    const bool keyboard = m_controller->isKeyboardInput();
    const bool recording = m_controller->isVoiceRecording();
    // The two boxes share one place in the bar, so exactly one of them is shown.
    m_keyboardBox->setVisible(keyboard);
    m_voice->setVisible(!keyboard);
    // The icon shows the mode a tap leads to, not the present one: the voice icon while the
    // keyboard is in use.
    m_mode->setIcon(QIcon(core::assetResourcePath(keyboard ? QStringLiteral("assets/svg/ai_chat/icon_voice_mode.svg")
                                                            : QStringLiteral("assets/svg/ai_chat/icon_keyboard_mode.svg"))));
    // An alpha of 128 out of 255 makes the button about half transparent while recording, when its
    // taps are ignored.
    m_mode->setStyleSheet(QStringLiteral("#modeButton { background: rgba(255,255,255,%1); border-radius: %2px; }")
                              .arg(recording ? 128 : 255)
                              .arg(m_mode->width() / 2));
    m_voiceText->setText(recording ? QStringLiteral("点击结束") : QStringLiteral("点击提问"));
    if (m_micIcon)
        m_micIcon->setVisible(!recording);
    m_stopSquare->setVisible(recording);
    m_recordingDots->setVisible(recording);
    // The button's style sheet reaches its label too and would override a palette colour, so
    // the label's colour goes into the same sheet.
    m_voice->setStyleSheet(QStringLiteral("#voiceButton { background: %1; border-radius: %2px; }"
                                          " #voiceText { color: %3; font-weight: bold; }")
                               .arg(recording ? QStringLiteral("#059FFF") : QStringLiteral("white"))
                               .arg(int(SizeExtension::w(22)))
                               .arg(recording ? QStringLiteral("white") : QStringLiteral("#1D1D1F")));
}

void ChatUI::updateSending()
{
    // The chip's sheet colours its text too: a palette colour under it would be dropped each
    // time the sheet is set again.
    const bool sending = m_controller->isSending();
    const QString sheet = QStringLiteral("#quickChip { background: white; border-radius: %1px; } #chipText { color: %2; }")
                              .arg(int(SizeExtension::w(15)))
                              .arg(sending ? QStringLiteral("#999999") : QStringLiteral("black"));
    // Changes the look alone; the tap handler of the chip does its own check for a message on its
    // way.
    for (QWidget *chip : std::as_const(m_chips))
        chip->setStyleSheet(sheet);
}

int ChatUI::distanceToEnd() const { return m_list->distanceToEnd(); }

void ChatUI::scrollToEnd(bool animate)
{
    // A request made while the page is hidden is dropped, not kept for when it is shown again.
    if (!isVisible())
        return;
    m_list->scrollToEnd(animate);
}

} // namespace spoken
