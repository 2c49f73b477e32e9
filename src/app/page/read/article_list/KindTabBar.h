#pragma once

// A scrollable row of tab labels aligned to the start: the current one large and dark with a
// blue underline, the others smaller and grey. A tap on a label reports its position.

#include <QScrollArea>
#include <QStringList>

namespace browse {

class KindTabBar : public QScrollArea {
    Q_OBJECT
public:
    explicit KindTabBar(QWidget *parent = nullptr);

    void setLabels(const QStringList &labels);
    QStringList labels() const { return m_labels; }
    void setCurrent(int index);
    int current() const { return m_current; }
    // The label's box inside the bar (tests tap it).
    QRect labelRect(int index) const;
    void tap(int index) { emit tapped(index); }

signals:
    void tapped(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Strip;
    QStringList m_labels;
    int m_current = -1;
    Strip *m_strip;
};

} // namespace browse
