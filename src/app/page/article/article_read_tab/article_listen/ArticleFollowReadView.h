#pragma once

// "跟读模式": every sentence of the article as a card; the current card opens with its Chinese,
// the last take's scores and the three controls (model voice, record, own voice). The floating
// "一键生成跟读作品" turns the learner's takes into a dubbing work.

#include "page/article/article_read_tab/article_listen/DubbingController.h"
#include "page/article/article_read_tab/article_listen/FollowReadController.h"

#include <QPointer>
#include <QWidget>

namespace browse {
class MeasuredRowList;
}

namespace article {

class ArticleReadTabController;

inline const QString kCreateDubbingText = QStringLiteral("一键生成跟读作品");

class ArticleListenFollowAndRead : public QWidget {
    Q_OBJECT
public:
    ArticleListenFollowAndRead(const SwBookReadDetail &detail, ArticleReadTabController *controller,
                               QWidget *parent = nullptr);
    ~ArticleListenFollowAndRead() override;

    ArticleListenFollowAndReadController *controller() const { return m_followController; }
    DubbingController *dubbingController() const { return m_dubbing; }
    // The cards built so far: only those near the view exist.
    QList<QWidget *> cards() const;
    browse::MeasuredRowList *list() const { return m_list; }
    QWidget *createButton() const { return m_createButton; }
    bool isCreating() const { return m_creating; }
    bool isDialogShown() const { return m_dialogShown; }
    // The registry tag of this screen's follow-read and dubbing controllers.
    static QString controllerTag(const ArticleReadTabController *controller);

    // "一键生成跟读作品".
    core::Future<void> createDubbingWorks();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildCards();
    // The floating button over the bottom of the list.
    void placeCreateButton();
    void closeGenerationDialog();

    QPointer<ArticleReadTabController> m_controller;
    QString m_tag;
    QPointer<ArticleListenFollowAndReadController> m_followController;
    QPointer<DubbingController> m_dubbing;
    QWidget *buildCard(int index);

    browse::MeasuredRowList *m_list = nullptr;
    QWidget *m_createButton = nullptr;
    bool m_readyStarted = false;
    bool m_creating = false;
    bool m_dialogShown = false;
};

} // namespace article
