#pragma once

// The "AI对话" tab's view: the shared chat view over the AiModelController's chat. Made anew
// each time the tab is shown; read-aloud stops when it goes.

#include "page/spoken_ai/sentence_practice/AiModelController.h"

#include <QPointer>
#include <QWidget>

namespace spoken {

class ChatUI;

class AiModelView : public QWidget {
    Q_OBJECT
public:
    explicit AiModelView(AiModelController *controller, QWidget *parent = nullptr);
    ~AiModelView() override;

    AiModelController *controller() const { return m_controller; }
    ChatUI *chatUI() const { return m_chatUI; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<AiModelController> m_controller;
    ChatUI *m_chatUI;
};

} // namespace spoken
