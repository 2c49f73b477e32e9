#pragma once

// The grade chips of one stage: as many a row as the window holds chip widths, sharing the
// row's width at the proportion 100 : 32.

#include <QWidget>

#include <functional>

namespace usercenter {

class GradeChip : public QWidget {
    Q_OBJECT
public:
    GradeChip(const QString &name, bool chosen, std::function<void()> onTap, QWidget *parent = nullptr);
    QString name() const { return m_name; }
    bool isChosen() const { return m_chosen; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_name;
    bool m_chosen;
    std::function<void()> m_onTap;
};

class GradeChipGrid : public QWidget {
    Q_OBJECT
public:
    explicit GradeChipGrid(QWidget *parent = nullptr);

    void addChip(GradeChip *chip);
    int columns() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    QSizeF chipSize(int width) const;
    void placeChips();

    QList<GradeChip *> m_chips;
    int m_placedColumns = 0;
};

} // namespace usercenter
