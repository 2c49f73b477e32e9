#pragma once

// The row of one article: cover, Chinese and English title, the word-count and category
// chips, the date and the study badge ("学习中" / "已学完"). It shows what it is given and
// reports a tap anywhere on it.

#include "common/repository/model/SwBookListByTime.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace browse {

class DailyUpdateItem : public QWidget {
    Q_OBJECT
public:
    static inline const QString kLearning = QStringLiteral("学习中");
    static inline const QString kFinished = QStringLiteral("已学完");

    // `bottomMargin` (scaled) defaults to 20 in the landscape layout, 16 in the portrait one.
    DailyUpdateItem(model::sw_book_list_by_time::BookInfoList bookInfo, std::function<void()> onTap,
                    std::optional<double> bottomMargin = std::nullopt, QWidget *parent = nullptr);

    const model::sw_book_list_by_time::BookInfoList &bookInfo() const { return m_book; }
    void setTapAction(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    // The row's own height and the whole height with the space below it, in pixels.
    static int rowHeight();
    static int heightWith(std::optional<double> bottomMargin);

    // The texts shown, for tests: word chip, category chip (empty when none), badge (empty
    // when none).
    QString wordChipText() const;
    std::optional<QString> categoryChipText() const;
    QString badgeText() const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    model::sw_book_list_by_time::BookInfoList m_book;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

// The badge of a study state: "学习中" for 1, "已学完" for 2, nothing for any other value.
std::optional<QString> studyBadgeText(const std::optional<std::int64_t> &studyStatus);

} // namespace browse
