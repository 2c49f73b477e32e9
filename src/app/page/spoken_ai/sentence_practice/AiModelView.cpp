/*
 * Fits the shared chat view to the practice chat by handing it builders for the kinds of message
 * and callbacks for sending and speaking. Taps go from the message widgets to the controller or
 * its chat, and changes come back through onUpdate, which refreshes the ChatUI. Read-aloud is
 * stopped before a message is sent, when speech input starts and when the view goes away.
 */
#include "page/spoken_ai/sentence_practice/AiModelView.h"

#include "page/spoken_ai/widget/ChatUI.h"
#include "page/spoken_ai/widget/ChatWidgets.h"

#include <QVBoxLayout>

namespace spoken {

AiModelView::AiModelView(AiModelController *controller, QWidget *parent) : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("aiModelView"));
    ChatController *chat = controller->chatController();
    auto actions = [this, controller, chat](const ChatMessagePtr &message) {
        TextMessageActions a;
        a.onPlay = [controller, message]() { controller->handleVoicePlay(message); };
        a.onTranslate = [chat, message]() { chat->onCallTranslate(message); };
        a.onWordTap = [this, controller](const QString &word) { controller->showWordDialog(word, this); };
        return a;
    };
    ChatUI::Builders builders;
    builders.system = [actions](const ChatMessagePtr &message, int, bool) -> QWidget * {
        return new TextMessageWidget(message, actions(message));
    };
    builders.text = [actions](const ChatMessagePtr &message, int, bool) -> QWidget * {
        // A message still being streamed gets a widget without the play, translate and word
        // actions.
        if (message->isStreaming)
            return new StreamTextMessage(message);
        return new TextMessageWidget(message, actions(message));
    };
    builders.waiting = [](const ChatMessagePtr &message, int, bool) -> QWidget * { return new WaitMessageWidget(message); };
    builders.hint = [controller, chat](const ChatMessagePtr &message, int, bool) -> QWidget * {
        return new HintMessageWidget(message, [controller, message]() { controller->handleVoicePlay(message); },
                                     [controller, chat, message]() {
                                         // Playback stops before the removal, since the hint
                                         // itself may be the message being read aloud.
                                         controller->cancelPlay();
                                         chat->removeHint(message);
                                     });
    };
    builders.intro = []() -> QWidget * { return nullptr; };
    builders.onSendMessage = [controller, chat](const QString &text) {
        controller->cancelPlay();
        chat->inputSendMessage(text);
    };
    builders.onStartSpeech = [controller]() { controller->cancelPlay(); };
    m_chatUI = new ChatUI(chat, builders, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chatUI);
    QPointer<ChatUI> ui = m_chatUI;
    // The controller can outlive this view, so the callback holds a QPointer to the ChatUI and
    // does nothing once that is gone.
    controller->onUpdate = [ui]() {
        if (ui) {
            ui->refreshMessages();
            ui->rebuild();
        }
    };
}

AiModelView::~AiModelView()
{
    // The controller may have gone first, which the QPointer shows as null. onUpdate is emptied
    // before cancelPlay, because cancelPlay reports a change and would otherwise rebuild the
    // ChatUI during destruction.
    if (m_controller) {
        m_controller->onUpdate = {};
        m_controller->cancelPlay();
    }
}

void AiModelView::mousePressEvent(QMouseEvent *event)
{
    // A tap that nothing takes puts the keyboard away.
    if (auto *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

} // namespace spoken
