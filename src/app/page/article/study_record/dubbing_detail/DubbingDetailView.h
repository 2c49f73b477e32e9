#pragma once

// The page "我的配音作品" and the content it shares with the article screen's "配音作品" mode:
// the work's sentences as cards (the one playing marked) over a bottom bar with "播放全部" /
// "暂停播放".

#include "core/base/BaseView.h"
#include "page/article/study_record/dubbing_detail/DubbingDetailController.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace core {
class AssetIconView;
}

namespace browse {

inline const QString kDubbingDetailTitle = QStringLiteral("我的配音作品");
inline const QString kPlayAllText = QStringLiteral("播放全部");
inline const QString kPausePlayText = QStringLiteral("暂停播放");

class DubbingSentenceCard;

class DubbingDetailContent : public QWidget {
    Q_OBJECT
public:
    DubbingDetailContent(DubbingDetailController *controller, const QColor &backgroundColor, QWidget *parent = nullptr);

    // For tests: the cards in order and the bottom button.
    QList<QWidget *> cards() const;
    QWidget *playButton() const { return m_button; }
    QString playButtonText() const;
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    void rebuildCards();
    void refreshState();
    void scrollTo(int index);

    QPointer<DubbingDetailController> m_controller;
    QColor m_background;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    QList<DubbingSentenceCard *> m_cards;
    QWidget *m_button = nullptr;
    core::AssetIconView *m_buttonIcon = nullptr;
    QLabel *m_buttonText = nullptr;
    QVariantAnimation *m_scrollAnimation = nullptr;
};

class DubbingDetailView : public core::BaseView<DubbingDetailController> {
    Q_OBJECT
public:
    explicit DubbingDetailView(QWidget *parent = nullptr);

    QString pageTitle() const override { return kDubbingDetailTitle; }
    QWidget *buildWidget() override;
    QWidget *buildEmptyView() override;
};

} // namespace browse
