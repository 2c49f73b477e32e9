#pragma once

// The chat view shared by every tutor chat: the message list, the quick-question row, the
// input bar with its switch between voice and keyboard input, and the footer note. It draws
// the messages of a ChatController through builders its owner passes in.

#include "common/repository/model/ai_chat/AiChatTokens.h"
#include "page/spoken_ai/chat/ChatController.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QTextEdit;
class QLabel;

namespace browse {
class MeasuredRowList;
}

namespace spoken {

inline const QString kClearHistoryText = QStringLiteral("清除对话记录");
inline const QString kAiFooterText = QStringLiteral("该内容由Ai生成，不能保证完全真实");

class ChatUI : public QWidget {
    Q_OBJECT
public:
    using MessageBuilder = std::function<QWidget *(const ChatMessagePtr &message, int index, bool isLast)>;

    struct Builders {
        MessageBuilder system;
        MessageBuilder text;
        MessageBuilder waiting;
        MessageBuilder hint;
        std::function<QWidget *()> intro;
        std::function<void(const QString &)> onSendMessage;
        std::optional<std::vector<model::ai_chat_tokens::TagList>> tagList;
        std::function<void()> onStartSpeech;
        // The kind of widget a builder makes for a message, so a message is built again when
        // it changes (e.g. a streaming answer that has finished). Empty: by type and streaming.
        std::function<QString(const ChatMessagePtr &message, bool isLast)> builderKey;
    };

    ChatUI(ChatController *controller, Builders builders, QWidget *parent = nullptr);

    // Builds the messages again (after the owner's state changed).
    void rebuild();
    // Re-reads every message widget (a translation arrived).
    void refreshMessages();

    // Only the messages near the viewport have widgets.
    browse::MeasuredRowList *list() const { return m_list; }
    QTextEdit *input() const { return m_input; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *modeButton() const { return m_mode; }
    QWidget *voiceButton() const { return m_voice; }
    QLabel *voiceText() const { return m_voiceText; }
    QWidget *clearHistoryRow() const { return m_clearRow; }
    QList<QWidget *> chips() const { return m_chips; }
    // The message's widget, nullptr while it is not built.
    QWidget *widgetFor(const ChatMessagePtr &message) const;
    bool hasText() const { return m_hasText; }

    // What the send button and the keyboard's send key do.
    void sendFromField();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncMessages(bool rebuildAll = false);
    QString builderKey(int index) const;
    QWidget *buildMessage(int index);
    void updateInputMode();
    void updateSending();
    void scrollToEnd(bool animate);
    int distanceToEnd() const;

    ChatController *m_controller;
    Builders m_builders;
    browse::MeasuredRowList *m_list;
    QWidget *m_clearRow;
    // The messages the list's rows stand for, in its order.
    QList<ChatMessagePtr> m_shown;
    QList<QWidget *> m_chips;
    QPushButton *m_mode;
    QWidget *m_keyboardBox;
    QTextEdit *m_input;
    QPushButton *m_send;
    QWidget *m_voice;
    QLabel *m_voiceText;
    QWidget *m_micIcon = nullptr;
    QWidget *m_stopSquare = nullptr;
    QWidget *m_recordingDots = nullptr;
    bool m_hasText = false;
    bool m_syncQueued = false;
};

} // namespace spoken
