#pragma once

// The practice settings sheet "阅读设置": the rows the exercise page asks for, each change in
// force and stored at once. No confirm or cancel: it closes like any bottom sheet.

#include <QPointer>
#include <QWidget>

#include <functional>

namespace reader {

class BookPracticeSettingsController;

class ReadingSettingsBottomSheet : public QWidget {
    Q_OBJECT
public:
    struct Rows {
        bool autoPlayNext = false;
        bool darkMode = false;
        bool images = false;
        bool interval = false;
        bool repeatTimes = false;
        int count() const { return int(autoPlayNext) + int(darkMode) + int(images) + int(interval) + int(repeatTimes); }
    };

    ReadingSettingsBottomSheet(BookPracticeSettingsController *settings, Rows rows, std::function<void()> onDone,
                               QWidget *parent = nullptr);

    // Opens the sheet for the key (creating its settings when none are registered) and returns
    // without waiting; `onDone` runs after a dark-mode change has been stored.
    static ReadingSettingsBottomSheet *show(QWidget *context, const QString &settingsKey, bool showAutoPlayNextRow,
                                           bool showDarkModeRow, bool showImagesRow, bool showIntervalRow,
                                           bool showRepeatTimesRow, std::function<void()> onDone = {});
    // 120 + 45 per row (height-scaled), at most 80 % of the window.
    static int sheetHeight(int rows, int windowHeight);

    BookPracticeSettingsController *settings() const { return m_settings; }
    QSize sizeHint() const override;

    // The row actions (what a tap on an option or switch does).
    void chooseInterval(int seconds);
    void chooseRepeatTimes(int times);
    void setAutoPlayNext(bool on);
    void setShowImages(bool on);
    void setDarkMode(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    QWidget *_buildOptionRow(const QString &label, const QList<int> &options, int current,
                             std::function<QString(int)> text, std::function<void(int)> onSelect);
    QWidget *_buildSwitchRow(std::function<void(bool)> onChange, const QString &label, bool value);

    QPointer<BookPracticeSettingsController> m_settings;
    Rows m_rows;
    std::function<void()> m_onDone;
    QWidget *m_body = nullptr;
};

} // namespace reader
