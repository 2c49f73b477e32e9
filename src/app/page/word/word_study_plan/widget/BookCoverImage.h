#pragma once

// The word-book cover of the plan card and the plan book chooser: three page-edge layers
// showing at the right, the cover picture over them (none without an address) and, when asked,
// the "切换词书" strip at the bottom, the only part that reacts to taps.

#include <QPointer>
#include <QWidget>

#include <functional>

namespace core {
class CustomNetworkImage;
}

namespace notebook {

inline const QString kSwitchBookText = QStringLiteral("切换词书");

class BookCoverImage : public QWidget {
    Q_OBJECT
public:
    // Width and height in design units.
    BookCoverImage(double width, double height, const QString &imgUrl, bool showSwitch = false,
                   std::function<void()> onSwitch = {}, QWidget *parent = nullptr);

    QString imgUrl() const { return m_url; }
    core::CustomNetworkImage *picture() const { return m_picture; }
    QWidget *switchBadge() const { return m_badge; }
    void setImgUrl(const QString &imgUrl);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    double m_width;
    double m_height;
    QString m_url;
    core::CustomNetworkImage *m_picture = nullptr;
    QWidget *m_badge = nullptr;
};

} // namespace notebook
