#pragma once

// The views the word lists share: the header card (count and cover selector), one word row,
// the list area (rows in the pull-to-refresh list, or "暂无单词") and the start button.

#include "page/word/note_common/WordListState.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace core {
class SmartRefreshWidget;
}

namespace notebook {

// "共 N 个单词" on the left, the three cover options on the right.
class WordListHeader : public QWidget {
    Q_OBJECT
public:
    WordListHeader(WordListState &state, std::function<void(int)> onCover, QWidget *parent = nullptr);
    QString countLine() const;
    // The option views in the order 0, 1, 2.
    QList<QWidget *> options() const { return m_options; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_count;
    QList<QWidget *> m_options;
};

class WordRowView : public QWidget {
    Q_OBJECT
public:
    WordRowView(WordRowData data, bool covered, int coverMode, bool selected, QWidget *parent = nullptr);

    const WordRowData &data() const { return m_data; }
    bool isSelectedRow() const { return m_selected; }
    // What the row draws for the English word and the meanings right now (cover aware).
    QColor wordColor() const;
    QColor translationColor() const;
    QWidget *voiceButton() const { return m_voice; }

    // Changes made in place, so a long list redraws without rebuilding its rows.
    void setCovered(bool covered, int coverMode);
    void setSelected(bool selected);
    // A picture at the right end of the meanings box (empty: none).
    void setEndMark(const QString &assetPath);
    QString endMark() const { return m_endMarkPath; }
    // The playing look of the sound button, besides its own playback.
    void setPlaying(bool playing);

    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WordRowData m_data;
    bool m_covered;
    int m_coverMode;
    bool m_selected;
    QLabel *m_word;
    QLabel *m_translation;
    QWidget *m_voice;
    QWidget *m_endMark = nullptr;
    QString m_endMarkPath;
    bool m_playing = false;

    void applyColors();
    void placeEndMark();
};

// The list area: the rows in a pull-to-refresh list, or the empty view once loading is over.
class WordListArea : public QWidget {
    Q_OBJECT
public:
    using RowFactory = std::function<QWidget *(int position)>;
    using EndAction = std::function<QWidget *(QWidget *row, int position)>;

    WordListArea(WordListState &state, std::function<void()> onRefresh, std::function<void()> onLoadMore,
                 QWidget *parent = nullptr);

    // Rebuilds the rows (count, one factory call per row).
    void setRows(int count, const RowFactory &factory);
    QList<QWidget *> rows() const { return m_rows; }
    core::SmartRefreshWidget *refreshWidget() const { return m_refresh; }
    QScrollArea *scrollArea() const { return m_scroll; }
    bool showsEmpty() const;
    // The footer text under the rows ("没有更多数据了" once the list has no more data).
    QString footerText() const;

private:
    void updateEmpty();

    WordListState &m_state;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QVBoxLayout *m_rowsBox;
    QLabel *m_footer;
    core::SmartRefreshWidget *m_refresh;
    QWidget *m_empty;
    QWidget *m_blank;
    QList<QWidget *> m_rows;
};

// The full-width start button fixed at the bottom.
QWidget *buildStartStudyButton(const QString &text, std::function<void()> onPressed);

} // namespace notebook
