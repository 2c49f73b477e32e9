#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace core {

// Not an input field: a search box with a placeholder and a blue search button that opens
// the search page through its tap callback.
class SearchTextField : public QWidget {
    Q_OBJECT
public:
    static inline const QString kPlaceholder = QStringLiteral("搜索想找的资源");

    SearchTextField(std::function<void()> onTap, const QColor &borderColor = Qt::transparent,
                    QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    QColor m_borderColor;
    bool m_pressed = false;
};

} // namespace core
