#pragma once

// The cards of the article's key phrases and key sentence patterns, shared by the article
// screen's accumulation tab and the bookshelf's collections. A card shows the bean its host
// passes and writes only the bean's `collectStatus`; it plays nothing itself (a phrase card's
// tap goes to the host, which plays the phrase and drives the card's PhraseVoiceWidget).
//
// Collecting: the login first; then the request; only once the server has accepted it does the
// mark change, the host hear of it and "收藏成功" / "取消成功" show. A refused request leaves
// the mark as it was. While a card's request runs, further taps on that card do nothing.

#include "common/repository/model/SwBookReadOtherDetail.h"
#include "core/async/Future.h"
#include "page/article/article_read_tab/ArticleWidgets.h"

#include <QColor>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace core {
class AssetIconView;
class MovingPicture;
}

namespace article {

using model::sw_book_read_other_detail::PhraseList;
using model::sw_book_read_other_detail::SentenceList;

inline const QString kCollectText = QStringLiteral("收藏");
inline const QString kCollectDoneText = QStringLiteral("收藏成功");
inline const QString kCancelDoneText = QStringLiteral("取消成功");

// Called after a successful cancel with {"bookId", "orderNum"} (0 for an absent value).
using CancelDone = std::function<void(const QVariantMap &)>;

// The small outlined "收藏" pill; its icon shows the collected state.
class CollectButton : public TapBox {
    Q_OBJECT
public:
    explicit CollectButton(bool collected, QWidget *parent = nullptr);
    void setCollected(bool collected);
    bool isCollected() const { return m_collected; }

private:
    core::AssetIconView *m_icon;
    bool m_collected;
};

// The speaker after a phrase, or the looping playing picture while the phrase plays; both in
// the same small square.
class PhraseVoiceWidget : public QWidget {
    Q_OBJECT
public:
    PhraseVoiceWidget(bool playing, QVariantAnimation *driver, QWidget *parent = nullptr);
    bool isPlaying() const { return m_playing; }

private:
    bool m_playing;
};

class PhraseCard : public TapBox {
    Q_OBJECT
public:
    PhraseCard(PhraseList *phrase, bool selected, std::function<void()> onTap, QWidget *voiceView,
               std::optional<qint64> bookId, std::optional<qint64> orderNum, std::function<void()> onCollectChanged,
               CancelDone onCancelDone = {}, QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    CollectButton *collectButton() const { return m_collect; }
    // Runs the collect control's tap (for tests and the key handling of hosts).
    core::Future<void> toggleCollect();

private:
    PhraseList *m_phrase;
    bool m_selected;
    std::optional<qint64> m_bookId;
    std::optional<qint64> m_orderNum;
    std::function<void()> m_onCollectChanged;
    CancelDone m_onCancelDone;
    CollectButton *m_collect = nullptr;
};

class SentenceCard : public TapBox {
    Q_OBJECT
public:
    SentenceCard(SentenceList *sentence, std::optional<qint64> bookId, std::optional<qint64> orderNum,
                 std::function<void()> onCollectChanged, CancelDone onCancelDone, const QColor &background,
                 bool shadow, QWidget *parent = nullptr);

    CollectButton *collectButton() const { return m_collect; }
    core::Future<void> toggleCollect();
    bool hasShadow() const { return m_shadow; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SentenceList *m_sentence;
    std::optional<qint64> m_bookId;
    std::optional<qint64> m_orderNum;
    std::function<void()> m_onCollectChanged;
    CancelDone m_onCancelDone;
    bool m_shadow;
    CollectButton *m_collect = nullptr;
};

// Whether a collect request of that kind and item is running (for tests).
bool isCollectRequestRunning(bool phrase, std::optional<qint64> bookId, const QString &orderNumText);

} // namespace article
