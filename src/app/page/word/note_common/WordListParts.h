#pragma once

// The views the word lists share: the header card (count and cover selector), one word row,
// the list area (rows in the pull-to-refresh list, or "暂无单词") and the start button.

#include "page/word/note_common/WordListState.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractScrollArea;
class QLabel;

namespace core {
class SmartRefreshWidget;
class ErrorStateView;
}

namespace browse {
class LazyRowList;
}

namespace notebook {

// How the current cover option stands out: filled blue with white text (the notebooks and
// plans), or a white pill with blue text on a grey track (the new-word book).
enum class CoverOptionLook { filled, whitePill };

// "共 N 个单词" on the left, the three cover options on the right.
class WordListHeader : public QWidget {
    Q_OBJECT
public:
    WordListHeader(WordListState &state, std::function<void(int)> onCover, QWidget *parent = nullptr,
                   CoverOptionLook look = CoverOptionLook::filled);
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

    // Where a row's parts go at `width` and how tall it is, worked out from the data alone, so a
    // long list knows every row's height before it builds any row.
    struct Layout {
        QRect word;
        QPoint voice;
        int leftWidth = 0;
        QRect translation;
        int height = 0;
    };
    static Layout layoutFor(const WordRowData &data, int width, bool hasEndMark);
    // Changes whenever the row fonts and spacings change (the window turned to the other
    // layout): sizes and fonts taken before are stale then.
    static int metricsGeneration();

    // What a row's height depends on besides the width, worked out once per row: its texts and
    // the widths they take on one line. `extra` pixels are added to the height (a divider).
    // The widths start as bounds the texts never exceed, taken without shaping; a row whose
    // bound does not fit its column is measured exactly when its height is asked.
    struct Sizing {
        QString word;
        QString translation;
        int wordAdvance = 0;
        int translationAdvance = 0;
        bool advancesExact = false;
        bool wordIsLatin = false;
        bool hasEndMark = false;
        int extra = 0;
    };
    // With `exact` the texts are measured at once, with no bounds.
    static Sizing sizingFor(const WordRowData &data, bool hasEndMark, int extra = 0, bool exact = false);
    // The row's height at `width`; while both texts fit on one line no text is measured again.
    static int heightAt(const Sizing &sizing, int width);
    static int heightFor(const WordRowData &data, int width, bool hasEndMark) { return heightAt(sizingFor(data, hasEndMark), width); }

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

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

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
    int m_fontsGeneration = -1;

    void applyColors();
    void applyMetrics();
    void place();
    void placeEndMark();
};

// The list area: the rows in a pull-to-refresh list, or the empty view once loading is over.
// Rows are measured up front but built only while they are near the viewport, so a list of
// thousands of words costs what its visible rows cost; the footer is the last row.
class WordListArea : public QWidget {
    Q_OBJECT
public:
    using RowFactory = std::function<QWidget *(int position)>;
    // What measuring row `position` needs (asked once per row and kept).
    using SizingOf = std::function<WordRowView::Sizing(int position)>;

    WordListArea(WordListState &state, std::function<void()> onRefresh, std::function<void()> onLoadMore,
                 QWidget *parent = nullptr);

    // Replaces the rows. Both functions are kept: rows are measured when the list is shown and
    // again when its width changes, and built when they come near the viewport.
    void setRows(int count, SizingOf sizingOf, RowFactory factory);
    int rowCount() const { return m_count; }
    // The row's widget while it is built, else nullptr.
    QWidget *builtRow(int position) const;
    // Scrolls the row into view when it is not built yet, and returns it.
    QWidget *revealRow(int position);
    void forEachBuiltRow(const std::function<void(int position, QWidget *row)> &visit) const;
    // Asks every row's sizing again and measures the rows (after something that changes
    // heights, e.g. an end mark).
    void resetSizes();

    core::SmartRefreshWidget *refreshWidget() const { return m_refresh; }
    browse::LazyRowList *list() const { return m_list; }
    QAbstractScrollArea *scrollArea() const;
    bool showsEmpty() const;
    // The failure shown in place of the rows after a reload that left the list empty failed.
    core::ErrorStateView *failureView() const;
    // The footer text under the rows ("没有更多数据了" once the list has no more data).
    QString footerText() const { return m_footerText; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Placeholder { none, empty, failure };

    void updateEmpty();
    void showPlaceholder(Placeholder kind);
    void remeasure();
    int measuredHeight(int row);
    QWidget *buildRow(int row);

    WordListState &m_state;
    browse::LazyRowList *m_list;
    core::SmartRefreshWidget *m_refresh;
    QWidget *m_placeholder;
    Placeholder m_placeholderKind = Placeholder::none;
    std::optional<core::FailureLook> m_shownFailure;
    int m_count = 0;
    SizingOf m_sizingOf;
    std::vector<WordRowView::Sizing> m_sizings;
    int m_sizingsGeneration = -1;
    RowFactory m_factory;
    QString m_footerText;
    int m_measuredWidth = -1;
};

// The full-width start button fixed at the bottom.
QWidget *buildStartStudyButton(const QString &text, std::function<void()> onPressed);

} // namespace notebook
