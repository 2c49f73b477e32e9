#pragma once

#include <QLayout>
#include <QList>

namespace core {

// One line of small items (a row's tags) left to right at their own size, and a trailing item
// (a button) kept whole at the right. Items that do not fit before the trailing one are left
// out whole, from the first that does not fit on, rather than squeezing every item until its
// text is cut. A left-out item gets an empty box: nothing of it is drawn.
class WholeItemsRow : public QLayout {
public:
    explicit WholeItemsRow(int spacing, QWidget *parent = nullptr);
    ~WholeItemsRow() override;

    void addItem(QLayoutItem *item) override;
    // The item kept at the right end; the row takes ownership.
    void setTrailingWidget(QWidget *widget);
    // How many of the leading items are shown in the current geometry.
    int shownCount() const { return m_shown; }

    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QLayoutItem *> m_items;
    QLayoutItem *m_trailing = nullptr;
    int m_spacing;
    int m_shown = 0;
};

} // namespace core
