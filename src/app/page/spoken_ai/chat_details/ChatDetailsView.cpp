/*
 * Builds the chat page from what the controller has loaded: a bar with the disclaimer action, and
 * a ChatUI whose builders choose a widget by message type and chat kind. Taps run back through
 * callbacks to ChatDetailsController or its ChatController. Changes arrive in two ways: the
 * controller's updated signal refreshes the whole ChatUI, while observables drive the intro figure
 * directly.
 */
#include "page/spoken_ai/chat_details/ChatDetailsView.h"

#include "core/extension/SizeExtension.h"
#include "page/spoken_ai/widget/AiDisclaimer.h"
#include "page/spoken_ai/widget/ChatUI.h"
#include "page/spoken_ai/widget/ChatWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace spoken {

ChatDetailsView::ChatDetailsView(Factory factory, QWidget *parent) : BaseView(std::move(factory), parent)
{
    // Has to come before the first tap on the action, since presentDisclaimer() shows nothing
    // without a presenter.
    installDisclaimerDialog();
}

QString ChatDetailsView::pageTitle() const
{
    // The controller can be absent; the title is then empty.
    auto *c = controller();
    return c ? c->title() : QString();
}

QList<QWidget *> ChatDetailsView::appBarActions()
{
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("disclaimerAction"));
    button->setCursor(Qt::PointingHandCursor);
    button->setText(QStringLiteral("ⓘ ") + kDisclaimerTitle);
    QFont font;
    // QFont accepts only pixel sizes above 0; a scaled 0.6 would be cut to 0, so 1 is the floor.
    font.setPixelSize(qMax(1, int(core::SizeExtension::fs(12))));
    button->setFont(font);
    // The grey #999999 in the nearest shade that reads on the page's pale blue #E5F0FF (2.47 -> 2.54).
    button->setStyleSheet(QStringLiteral("#disclaimerAction { color: #979797; background: transparent; border: none; padding: 0 8px; }"));
    // The controller is looked up at the tap, not when the button is made; without one the tap
    // does nothing.
    QObject::connect(button, &QPushButton::clicked, button, [this]() {
        if (auto *c = controller())
            c->showWarningDialog();
    });
    return {button};
}

core::PageDecoration ChatDetailsView::pageDecoration() const { return core::PageDecoration{Qt::white, {}}; }

QString ChatDetailsView::backgroundImageUrl() const { return QStringLiteral("assets/images/ai/ai_chat_bg_phone.png"); }

// Lets the picture stretch in both directions without keeping its proportions.
std::optional<Qt::AspectRatioMode> ChatDetailsView::backgroundImageFit() const { return Qt::IgnoreAspectRatio; }

QWidget *ChatDetailsView::buildAppBar()
{
    QWidget *bar = BaseView::buildAppBar();
    // A scene's name can be long: the bar's title cuts it with an ellipsis, and the disclaimer
    // action keeps its whole width.
    if (auto *action = bar->findChild<QPushButton *>(QStringLiteral("disclaimerAction")))
        action->setMinimumWidth(action->sizeHint().width());
    return bar;
}

void ChatDetailsView::mousePressEvent(QMouseEvent *event)
{
    // A tap that no control takes puts the keyboard away.
    if (auto *focused = focusWidget())
        focused->clearFocus();
    BaseView::mousePressEvent(event);
}

// Needs a controller, which it uses unchecked, unlike pageTitle(). The builders keep plain
// pointers to it and to its ChatController.
QWidget *ChatDetailsView::buildWidget()
{
    ChatDetailsController *c = controller();
    ChatController *chat = c->chatController();
    const AiContentType type = c->arguments.contentType;
    const bool freeDialogue = type == AiContentType::translate;
    // Only the teacher's newest finished answer of a free dialogue carries the AI-help pill;
    // never the learner's own message, even when no answer came after it.
    auto carriesAiHelp = [freeDialogue](const ChatMessagePtr &message, bool isLast) {
        return freeDialogue && isLast && message->type == MessageType::text && message->role == ChatRoleEnum::assistant
               && !message->isStreaming;
    };

    // Shared by the system and text builders. An action that does not apply is left unset, as
    // onTranslate is outside the free dialogue.
    auto textActions = [c, chat, freeDialogue](const ChatMessagePtr &message) {
        TextMessageActions actions;
        actions.onPlay = [c, message]() { c->handleVoicePlay(message); };
        actions.onWordTap = [c](const QString &word) { c->showWordDialog(word); };
        if (freeDialogue)
            actions.onTranslate = [chat, message]() { chat->onCallTranslate(message); };
        // Passed by address, so a widget can follow the flag while a request runs; it points into
        // the controller.
        actions.isAiHelpLoading = &c->isAiHelpLoading;
        return actions;
    };

    ChatUI::Builders builders;
    builders.system = [c, textActions, type](const ChatMessagePtr &message, int index, bool) -> QWidget * {
        // The analysis widget takes the place of the first system message, and only once its
        // detail has arrived; otherwise the plain text widget is used.
        if (index == 0 && type == AiContentType::analysis && c->analysisDetail)
            return new ChatAnalysisWidget(
                message, *c->analysisDetail, c->sentenceTranslation, [c, message]() { c->handleVoicePlay(message); },
                [c](const QString &word) { c->showWordDialog(word); });
        return new TextMessageWidget(message, textActions(message));
    };
    builders.text = [c, textActions, carriesAiHelp](const ChatMessagePtr &message, int, bool isLast) -> QWidget * {
        // Asked first: a text still arriving gets the streaming widget, which has no actions, and
        // the finished message gets the full one when it is next built.
        if (message->isStreaming)
            return new StreamTextMessage(message);
        TextMessageActions actions = textActions(message);
        if (carriesAiHelp(message, isLast))
            actions.onAiHelp = [c]() { c->onCallAiHelp(); };
        return new TextMessageWidget(message, actions);
    };
    builders.waiting = [](const ChatMessagePtr &message, int, bool) -> QWidget * { return new WaitMessageWidget(message); };
    builders.hint = [c, chat](const ChatMessagePtr &message, int, bool) -> QWidget * {
        // Removing a hint first stops whatever is being read, so a hint's sound does not outlast
        // it.
        return new HintMessageWidget(message, [c, message]() { c->handleVoicePlay(message); },
                                     [c, chat, message]() {
                                         c->cancelPlay();
                                         chat->removeHint(message);
                                     });
    };
    // Free and scene dialogues have an intro; the other kinds get nullptr.
    builders.intro = [c, type]() -> QWidget * {
        if (type == AiContentType::translate) {
            IntroductionWidget::Options options;
            options.onToggleExpand = [c]() { c->isIntroCollapsed = !c->isIntroCollapsed(); };
            options.onTapTip = [c](const QString &tip) { c->chatController()->inputSendMessage(tip); };
            options.onWelcomeEnd = [c]() { c->isWelcomePlaying = false; };
            auto *intro = new IntroductionWidget(options);
            // The welcome outranks speech: with both flags true the figure shows welcome, and once
            // onWelcomeEnd clears the first it shows saying, or normal when nothing plays.
            auto apply = [c, intro]() {
                const ChatGirlModelType model = c->isWelcomePlaying() ? ChatGirlModelType::welcome
                                                : c->isPlaying()      ? ChatGirlModelType::saying
                                                                      : ChatGirlModelType::normal;
                intro->setState(c->isIntroCollapsed(), model);
            };
            // The state depends on all three observables, so they share one function. The direct
            // call after them sets the starting state.
            c->isIntroCollapsed.watch(intro, apply);
            c->isWelcomePlaying.watch(intro, apply);
            c->isPlaying.watch(intro, apply);
            apply();
            return intro;
        }
        if (type == AiContentType::otherScene) {
            const QString icon = c->arguments.sceneList ? c->arguments.sceneList->icon.value_or(QString()) : QString();
            auto *intro = new OtherIntroWidget(icon);
            c->isPlaying.watch(intro, [c, intro]() { intro->setSpeaking(c->isPlaying()); });
            intro->setSpeaking(c->isPlaying());
            return intro;
        }
        return nullptr;
    };
    builders.onSendMessage = [c, chat](const QString &text) {
        // The reading stops before the learner's message goes out, so an old answer does not talk
        // over the new exchange.
        c->cancelPlay();
        chat->inputSendMessage(text);
    };
    // Copied when the page is built; in an analysis chat the tags come from loadAnalysis().
    if (c->chatStartData && c->chatStartData->tagList)
        builders.tagList = *c->chatStartData->tagList;
    builders.onStartSpeech = [c]() { c->cancelPlay(); };
    // Tells apart the variants builders.text can return: an arriving answer has "text+streaming";
    // once finished it has "text+last" as the newest of a free dialogue, else "text". The suffixes
    // never meet, since carriesAiHelp refuses a streaming message. A new variant there needs its
    // own suffix here.
    builders.builderKey = [carriesAiHelp](const ChatMessagePtr &message, bool isLast) {
        QString key = messageTypeName(message->type);
        if (message->isStreaming)
            key += QStringLiteral("+streaming");
        if (carriesAiHelp(message, isLast))
            key += QStringLiteral("+last");
        return key;
    };

    m_chatUI = new ChatUI(chat, builders);
    // With m_chatUI as the context, the connection ends with that widget. The messages are
    // refreshed before the rebuild.
    connect(c, &core::Controller::updated, m_chatUI, [this]() {
        if (m_chatUI) {
            m_chatUI->refreshMessages();
            m_chatUI->rebuild();
        }
    });
    return m_chatUI;
}

} // namespace spoken
