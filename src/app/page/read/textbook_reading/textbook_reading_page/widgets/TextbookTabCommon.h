#pragma once

// What the content host of the textbook reading page needs of each tab body, and the small
// views the tabs share.

#include "core/async/Future.h"
#include "widget/MovingPicture.h"

#include <QColor>
#include <QString>
#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

#include <functional>

namespace textbook {

inline const QString kDefaultCourseTitle = QStringLiteral("课文阅读");
inline const QString kNoAudioText = QStringLiteral("暂无音频");

class TextbookTab : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Pauses this tab's audio (the follow-read tab also ends a running take).
    virtual core::Future<void> pausePlayback() = 0;
};

// An icon from the application's assets, or, while the asset is not part of the build, a
// short glyph in its place; optionally tappable.
class TabIcon : public QWidget {
    Q_OBJECT
public:
    TabIcon(QString assetPath, QString glyph, double size, QWidget *parent = nullptr);
    void setAsset(QString assetPath, QString glyph);
    QString assetPath() const { return m_asset; }
    void setGlyphColor(const QColor &color);
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showMovingPicture();

    QString m_asset;
    QString m_glyph;
    double m_size;
    QPointer<core::MovingPicture> m_moving;
    QColor m_glyphColor{0x1B, 0x88, 0xEE};
    bool m_pressed = false;
};

// Fills `widget`'s background with `color` (lists sit on a solid ground, so nothing stale shows
// through their viewports).
void fillBackground(QWidget *widget, const QColor &color);
// The same for a scroll area's viewport and its content.
void fillScrollBackground(QAbstractScrollArea *area, QWidget *content, const QColor &color);

// Whether an asset is compiled into this build.
bool hasAsset(const QString &assetPath);

} // namespace textbook
