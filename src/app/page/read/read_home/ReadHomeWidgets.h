#pragma once

// Small views of the reading home and its lists: the spinner shown while a page's first load
// runs, a tappable kind cell of the kind grid, and a card of a home block.

#include "common/repository/model/HomeDataInfo.h"
#include "page/article/article_common/ArticleListWidgets.h"

#include "core/widgets/ElidedLabel.h"

#include <QLabel>
#include <QWidget>

class QVariantAnimation;

namespace core {
class AssetIconView;
class CustomNetworkImage;
} // namespace core

namespace browse {

// A small spinning progress indicator, centred in its box.
class SmallSpinner : public QWidget {
    Q_OBJECT
public:
    explicit SmallSpinner(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_spin;
    double m_angle = 0;
};

// One cell of the kind grid: a picture above a name.
class KindCellView : public TapArea {
    Q_OBJECT
public:
    // `networkPicture`: a network address; otherwise `asset` is drawn.
    KindCellView(const QString &name, const QString &networkPicture, const QString &asset, QWidget *parent = nullptr);
    QString name() const { return m_name; }

private:
    QString m_name;
};

// One card of a home block: a picture of the block's card size, the title in one line and,
// for speech-and-interview cards, the second title under it; hot-article cards may carry a
// rank badge over the picture's top-left corner.
class BlockCardView : public TapArea {
    Q_OBJECT
public:
    struct Style {
        double pictureWidth;
        double pictureHeight;
        bool secondTitle = false;
        QString badgeAsset; // empty: no badge
    };
    BlockCardView(const model::home_data_info::BookInfoList &card, const Style &style, QWidget *parent = nullptr);

    QString title() const { return m_title->fullText(); }
    QString badgeAsset() const { return m_badgeAsset; }
    bool showsSecondTitle() const { return m_second != nullptr; }

private:
    core::ElidedLabel *m_title;
    core::ElidedLabel *m_second = nullptr;
    QString m_badgeAsset;
};

} // namespace browse
