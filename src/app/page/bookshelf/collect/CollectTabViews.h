#pragma once

// The collected phrases ("短语") and collected sentence patterns ("句型") pages of the
// collections page. Each view owns its controller (CollectTabController.h) and shows the login
// view while nobody is logged in, the empty message when the collection is empty, and otherwise
// the collected items as the article page's own cards.

#include "page/bookshelf/collect/CollectTabController.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractScrollArea;
class QStackedLayout;
class QVariantAnimation;
class QVBoxLayout;

namespace browse {
class MeasuredRowList;
} // namespace browse

namespace core {
class EmptyPage;
class SmartRefreshWidget;
} // namespace core

namespace bookshelf {

inline const QString kNoPhrasesCollectedText = QStringLiteral("暂无收藏短语");
inline const QString kNoSentencesCollectedText = QStringLiteral("暂无收藏句型");

// What the two pages share: the login view, the pull-to-refresh list keeping its scroll
// position across redraws, and the empty message. A learner may have collected a thousand
// items: only the cards near the view exist, each measured at the list's width, so a turned
// window measures those again instead of laying out every card.
class CollectListView : public QWidget {
    Q_OBJECT
public:
    void setActive(bool isActive);
    bool isActive() const { return m_active; }
    core::SmartRefreshWidget *refreshWidget() const { return m_refreshWidget; }
    // The cards built (those in and near the view), in list order.
    QList<QWidget *> cards() const;
    // How many cards the list holds, built or not.
    int cardCount() const;
    QAbstractScrollArea *list() const;
    // The empty-state text on screen ("" while the list or the login view shows).
    QString emptyText() const;
    bool showsLoginView() const;

protected:
    CollectListView(QString storageKey, QString emptyMessage, bool isActive, QWidget *parent);
    // Sets up the refresh widget once the subclass has made its controller.
    void setUpList(core::RefreshController *refreshController, std::function<void()> onRefresh,
                   std::function<void()> onLoading);
    // Shows the list as it stands: a card whose look is unchanged stays, the others are built.
    void redraw();

    // One card of the list: everything its look depends on (the item it points at, its place,
    // its texts and state), and how to build it.
    struct Card {
        QString look;
        std::function<QWidget *()> build;
    };

    virtual void activate(bool wasActive) = 0;
    virtual bool listEmpty() const = 0;
    virtual bool listLoading() const = 0;
    virtual std::vector<Card> cardsNow() = 0;

private:
    QString m_storageKey;
    QString m_emptyMessage;
    bool m_active;
    QStackedLayout *m_stack = nullptr;
    core::EmptyPage *m_loginView = nullptr;
    browse::MeasuredRowList *m_list = nullptr;
    // After the cards: the room below the last one, and the empty message while it shows.
    QWidget *m_end = nullptr;
    QVBoxLayout *m_endColumn = nullptr;
    core::SmartRefreshWidget *m_refreshWidget = nullptr;
    QWidget *m_emptyView = nullptr;
    // The cards of the last redraw; a row is built from its card when it comes near the view.
    std::vector<Card> m_wanted;
    // A row id per look, so that a card whose look is unchanged keeps its widget and height.
    QHash<QString, quintptr> m_rowIds;
    quintptr m_nextRowId = 1;
};

class PhraseTabView : public CollectListView {
    Q_OBJECT
public:
    explicit PhraseTabView(bool isActive, QWidget *parent = nullptr);
    ~PhraseTabView() override;

    PhraseTabController *controller() const { return _phraseTabController.get(); }

protected:
    void activate(bool wasActive) override;
    bool listEmpty() const override;
    bool listLoading() const override;
    std::vector<Card> cardsNow() override;

private:
    QVariantAnimation *_playingAnimation;
    std::unique_ptr<PhraseTabController> _phraseTabController;
};

class SentenceTabView : public CollectListView {
    Q_OBJECT
public:
    explicit SentenceTabView(bool isActive, QWidget *parent = nullptr);
    ~SentenceTabView() override;

    SentenceTabController *controller() const { return _sentenceTabController.get(); }

protected:
    void activate(bool wasActive) override;
    bool listEmpty() const override;
    bool listLoading() const override;
    std::vector<Card> cardsNow() override;

private:
    std::unique_ptr<SentenceTabController> _sentenceTabController;
};

} // namespace bookshelf
