#pragma once

// The title row above a block of the reading home: the block's logo (an SVG picture from the
// network) or, without one, its name; and on the right the "更多" link, which opens the block's
// category tabs page or book details page. ReadTitleSliverToBoxAdapter always shows the link;
// ReadTitleToBoxAdapter (inside the landscape hot-article row) shows it only when asked.

#include "common/repository/model/HomeDataInfo.h"

#include <QWidget>

class QLabel;

namespace browse {

inline const QString kMoreText = QStringLiteral("更多");

// The "更多" text with its small arrow, one tap area with a pressed highlight.
class MoreLink : public QWidget {
    Q_OBJECT
public:
    explicit MoreLink(QWidget *parent = nullptr);
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

class ReadTitleToBoxAdapter : public QWidget {
    Q_OBJECT
public:
    // `margin`: the side margin in design units.
    ReadTitleToBoxAdapter(model::home_data_info::HomeKindList block, double margin, bool showMore,
                          QWidget *parent = nullptr);

    // The block's name (nullptr when the logo is shown instead), the logo, and the link
    // (nullptr when hidden).
    QLabel *nameLabel() const { return m_name; }
    QLabel *logo() const { return m_logo; }
    MoreLink *moreLink() const { return m_more; }

private:
    void loadLogo(const QString &url);

    model::home_data_info::HomeKindList m_block;
    QLabel *m_name = nullptr;
    QLabel *m_logo = nullptr;
    MoreLink *m_more = nullptr;
};

class ReadTitleSliverToBoxAdapter : public ReadTitleToBoxAdapter {
    Q_OBJECT
public:
    ReadTitleSliverToBoxAdapter(model::home_data_info::HomeKindList block, double margin, QWidget *parent = nullptr)
        : ReadTitleToBoxAdapter(std::move(block), margin, true, parent)
    {
    }
};

} // namespace browse
