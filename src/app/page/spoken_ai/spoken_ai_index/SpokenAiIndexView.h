#pragma once

// The AI home: a pinned top bar, the teacher's greeting card with "开始对话", the scene
// dialogues as chips, and the scene-book kinds with the selected kind's books, under a
// pinned "场景口语" header.

#include "core/base/BaseView.h"
#include "page/spoken_ai/spoken_ai_index/SpokenAiIndexController.h"

#include <QPointer>
#include <QScrollArea>


namespace spoken {

class SpokenAiIndexView : public core::BaseView<SpokenAiIndexController> {
    // Its own meta-object, so qobject_cast and findChild tell it from the other tabs' views.
    Q_OBJECT
public:
    explicit SpokenAiIndexView(Factory factory = {}, QWidget *parent = nullptr);

    bool showAppBar() const override { return false; }
    core::PageDecoration pageDecoration() const override;
    QString backgroundImageUrl() const override { return QStringLiteral("assets/images/userBg.png"); }
    std::optional<Qt::AspectRatioMode> backgroundImageFit() const override { return Qt::IgnoreAspectRatio; }
    QWidget *buildWidget() override;

    // For tests: the page's parts once built.
    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *topBar() const { return m_topBar; }
    QWidget *startButton() const;
    QList<QWidget *> sceneRows() const;
    QList<QWidget *> sceneChips() const;
    QList<QWidget *> kindChips() const;
    QList<QWidget *> bookCards() const;

private:
    QWidget *buildContent();
    QWidget *buildCard();
    QWidget *buildScenes();
    QWidget *buildKindHeader(bool pinned);
    QWidget *buildGrid();
    void rebuildKinds();
    void layoutOverlays();
    void updatePinnedHeader();

    QPointer<QWidget> m_root;
    QPointer<QScrollArea> m_scroll;
    QPointer<QWidget> m_topBar;
    QPointer<QWidget> m_card;
    QPointer<QWidget> m_scenes;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_pinnedHeader;
    QPointer<QWidget> m_grid;
    QPointer<QWidget> m_body;
};

// Installs what the AI home and the practice page open through widgets (the practice page,
// the PDF viewer, word study), unless something else is installed already.
void installSpokenPageOpeners();

} // namespace spoken
