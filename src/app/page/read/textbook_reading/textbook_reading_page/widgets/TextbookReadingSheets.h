#pragma once

// The three bottom sheets of the textbook reading page: listening settings ("听读设置"),
// play mode ("播放模式") and speed ("倍速播放"). Each applies every choice at once through
// its callback and stays open until the learner closes it.

#include "common/audio/PlayModes.h"
#include "core/async/Future.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingSettings.h"

#include <QVariant>
#include <QWidget>

#include <functional>

namespace textbook {

inline const QString kSettingsSheetTitle = QStringLiteral("听读设置");
inline const QString kPlayModeSheetTitle = QStringLiteral("播放模式");
inline const QString kSpeedSheetTitle = QStringLiteral("倍速播放");
inline const QString kErrorReportRow = QStringLiteral("错误反馈");

class TextbookReadingSheets {
public:
    static core::Future<QVariant> showSettings(QWidget *context, const TextbookReadingSettings &settings,
                                               std::function<void(const TextbookReadingSettings &)> onChange,
                                               std::function<void()> onErrorReport);
    static core::Future<QVariant> showPlayMode(QWidget *context, media::PlayMode mode,
                                               std::function<void(media::PlayMode)> onChange);
    static core::Future<QVariant> showSpeed(QWidget *context, std::function<void(double)> onChange, double speed);
};

// The body of the settings sheet.
class TextbookSettingsSheet : public QWidget {
    Q_OBJECT
public:
    TextbookSettingsSheet(const TextbookReadingSettings &settings,
                          std::function<void(const TextbookReadingSettings &)> onChange,
                          std::function<void()> onErrorReport, QWidget *parent = nullptr);
    const TextbookReadingSettings &settings() const { return m_settings; }
    // The texts of the marked options of the size and timer rows.
    QStringList markedOptions() const;
    void toggleAutoReplay();
    void chooseTextScale(double value);
    void chooseShutdown(double hours);
    void reportError();

private:
    void apply(const TextbookReadingSettings &next);
    void refresh();

    TextbookReadingSettings m_settings;
    std::function<void(const TextbookReadingSettings &)> m_onChange;
    std::function<void()> m_onErrorReport;
    QWidget *m_switch = nullptr;
    QList<QPair<double, QWidget *>> m_scaleOptions;
    QList<QPair<double, QWidget *>> m_timerOptions;
};

// The play-mode strip: four cells, chosen by tap or drag.
class TextbookPlayModeStrip : public QWidget {
    Q_OBJECT
public:
    TextbookPlayModeStrip(media::PlayMode mode, std::function<void(media::PlayMode)> onChange,
                          QWidget *parent = nullptr);
    media::PlayMode mode() const { return m_mode; }
    void pointAt(double x);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    media::PlayMode m_mode;
    std::function<void(media::PlayMode)> m_onChange;
    double m_pressX = 0;
    bool m_dragging = false;
};

// The speed sheet's labels and track.
class TextbookSpeedPicker : public QWidget {
    Q_OBJECT
public:
    TextbookSpeedPicker(double speed, std::function<void(double)> onChange, QWidget *parent = nullptr);
    int selectedIndex() const { return m_selected; }
    void choose(int index);
    // A pointer at x on the track.
    void pointAt(double x);
    QWidget *track() const { return m_track; }
    int trackPaintCount() const;

private:
    void refreshLabels();

    int m_selected;
    std::function<void(double)> m_onChange;
    QList<QWidget *> m_labels;
    QWidget *m_track;
};

} // namespace textbook
