#pragma once

// The scene-book practice page, pushed as a page object: the book's title between the back
// arrow and (on "AI对话") the disclaimer, a tab bar and the four tab bodies over the page's
// SentencePracticeController.

#include "core/widgets/ElidedLabel.h"
#include "page/spoken_ai/sentence_practice/SentencePracticeController.h"

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace spoken {

class AiModelView;
class SentenceFollowReadPage;
class SentencePracticeRead;
class SentenceWordPage;

class SentencePracticePage : public QWidget {
    Q_OBJECT
public:
    SentencePracticePage(SentencePracticeController::SceneBooks sceneBooks, int initialIndex, QWidget *parent = nullptr);
    ~SentencePracticePage() override;

    SentencePracticeController *controller() const { return m_controller; }

    // A tap on tab `index` (the login gate applies).
    void tapTab(int index);
    int selectedTab() const { return m_selected; }

    // For tests.
    QLabel *titleLabel() const { return m_title; }
    QWidget *disclaimerButton() const { return m_disclaimer; }
    QWidget *tabBar() const { return m_tabBar; }
    QWidget *skeleton() const { return m_skeleton; }
    SentencePracticeRead *readTab() const { return m_read; }
    SentenceFollowReadPage *followReadTab() const { return m_followRead; }
    SentenceWordPage *wordTab() const { return m_word; }
    AiModelView *aiTab() const { return m_ai; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void select(int index);
    void showBodies();
    void rebuildFollowRead();
    void rebuildWords();
    void updateTabBar();
    void updateTitle();
    void fitBarSides();

    SentencePracticeController *m_controller;
    core::ElidedLabel *m_title = nullptr;
    QWidget *m_disclaimer = nullptr;
    QWidget *m_barBack = nullptr;
    QWidget *m_barRight = nullptr;
    QWidget *m_tabBar = nullptr;
    QList<QLabel *> m_tabLabels;
    QWidget *m_skeleton = nullptr;
    QStackedWidget *m_stack = nullptr;
    SentencePracticeRead *m_read = nullptr;
    SentenceFollowReadPage *m_followRead = nullptr;
    SentenceWordPage *m_word = nullptr;
    AiModelView *m_ai = nullptr;
    QWidget *m_followSlot = nullptr;
    QWidget *m_wordSlot = nullptr;
    QWidget *m_aiSlot = nullptr;
    int m_selected = 0;
};

} // namespace spoken
