#pragma once

// The add-to-notebook sheet of one word: the learner's notebooks, each marked when it holds
// the word; a tap adds the word or takes it out and, once the server has accepted, closes the
// sheet and reports whether the word is still collected. While the change runs the sheet
// shows that it is busy; a learner who closes it meanwhile still gets the toast and the
// result, since the change outlives the sheet.

#include "core/async/Future.h"

#include <QWidget>

#include <functional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace interaction {

class AddWordToNoteController;

inline const QString kAddToNoteSheetTitle = QStringLiteral("添加到词本");
inline const QString kNoNotebookText = QStringLiteral("暂无词本");
inline const QString kCollectedPillText = QStringLiteral("已收藏");

class AddWordToNoteDialog : public QWidget {
    Q_OBJECT
public:
    using OnResult = std::function<void(bool stillCollected)>;

    // Share of the window's height the panel takes in the landscape and portrait shapes.
    static constexpr double kLandscapeHeightShare = 0.8;
    static constexpr double kPortraitHeightShare = 0.6;

    AddWordToNoteDialog(qint64 wordsBasicId, QString wordName, OnResult onResult, QWidget *parent = nullptr);
    ~AddWordToNoteDialog() override;

    AddWordToNoteController *controller() const { return m_controller; }
    // The notebook rows in list order, once loaded.
    QList<QWidget *> rows() const { return m_rows; }
    // What the content shows now: the progress indicator, "暂无词本" or the list.
    enum class Content { loading, empty, list };
    Content content() const;
    // The busy indicator of a running change is on screen.
    bool showsBusy() const;

    // The panel's height in a window of `windowSize`.
    static int panelHeight(const QSize &windowSize);

    // Opens the sheet over the page of `context`, as wide as the window.
    static AddWordToNoteDialog *show(QWidget *context, qint64 wordsBasicId, const QString &wordName, OnResult onResult);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showNotebooks();
    void choose(int index);
    void showBusy(bool busy);

    AddWordToNoteController *m_controller;
    OnResult m_onResult;
    QStackedWidget *m_content;
    QWidget *m_spinner;
    QWidget *m_busy;
    QLabel *m_empty;
    QWidget *m_listPage;
    QVBoxLayout *m_list;
    QList<QWidget *> m_rows;
};

} // namespace interaction
