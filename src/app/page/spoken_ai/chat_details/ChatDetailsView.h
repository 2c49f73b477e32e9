#pragma once

// The chat page: the shared chat view over the page's ChatController, with the bubbles that
// fit the chat's kind, the disclaimer action and the chat background.

#include "common/navigation/Route.h"
#include "core/base/BaseView.h"
#include "page/spoken_ai/chat_details/ChatDetailsController.h"
#include "page/spoken_ai/widget/ChatUI.h"

#include <QPointer>

namespace spoken {

class ChatDetailsView : public core::BaseView<ChatDetailsController> {
    Q_OBJECT
public:
    explicit ChatDetailsView(Factory factory = {}, QWidget *parent = nullptr);

    QString pageTitle() const override;
    QList<QWidget *> appBarActions() override;
    QWidget *buildAppBar() override;
    QWidget *buildWidget() override;
    core::PageDecoration pageDecoration() const override;
    QString backgroundImageUrl() const override;
    std::optional<Qt::AspectRatioMode> backgroundImageFit() const override;

    ChatUI *chatUI() const { return m_chatUI; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<ChatUI> m_chatUI;
};

} // namespace spoken
