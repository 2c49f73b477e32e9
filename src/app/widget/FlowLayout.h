#pragma once

#include <QLayout>
#include <QList>

namespace core {

// Lays items out in lines from left to right, wrapping to the next line when one is full.
// Lines start at the left, or stand centred when asked.
class FlowLayout : public QLayout {
public:
    FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent = nullptr);
    ~FlowLayout() override;

    void setCentredLines(bool centred) { m_centred = centred; }
    // Gaps of a window whose scale changed.
    void setSpacings(int horizontalSpacing, int verticalSpacing)
    {
        m_hSpacing = horizontalSpacing;
        m_vSpacing = verticalSpacing;
        invalidate();
    }

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect &rect) override;

private:
    static QSize itemSize(QLayoutItem *item, const QRect &area);
    int arrange(const QRect &rect, bool apply) const;
    void placeLine(const QList<QLayoutItem *> &line, const QRect &area, int y, int lineWidth) const;

    QList<QLayoutItem *> m_items;
    bool m_centred = false;
    int m_hSpacing;
    int m_vSpacing;
};

} // namespace core
