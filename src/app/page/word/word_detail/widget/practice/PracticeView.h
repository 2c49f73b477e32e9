#pragma once

// The practice step: the word, its phonetic row and its Chinese options; a tapped option shows
// right (blue, tick) or wrong (orange-red, cross) at once, the right one also the "perfect"
// badge and a chime, and 300 ms later tells the page the step is done. Wrong marks stay until
// the word changes; nothing locks further taps.

#include <QPointer>
#include <QWidget>

namespace core {
class AssetIconView;
}

namespace wordstudy {

class PhoneticView;
class SightGate;
class WordLine;

class PracticeView : public QWidget {
    Q_OBJECT
public:
    explicit PracticeView(qint64 firstWordsBasicId, QWidget *parent = nullptr);

    // The option text as shown: "[" and "]" removed.
    static QString optionText(const QString &text);

    // Parts, for tests.
    QList<QWidget *> optionRows() const { return m_rows; }
    bool isBadgeShown() const;
    void tapOption(int index);
    // 0 untapped, 1 right, 2 wrong.
    int optionState(int index) const;
    // The lines option `index` shows at its present width.
    QStringList optionLines(int index) const;
    QWidget *badge() const;
    WordLine *wordLine() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void refresh();
    void scheduleRefresh();
    void placeBadge();

    SightGate *m_gate;
    qint64 m_firstWordsBasicId;
    bool m_refreshPending = false;
    bool m_landscape = true;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_options;
    QPointer<core::AssetIconView> m_badge;
    QPointer<WordLine> m_word;
    QPointer<PhoneticView> m_phonetic;
    QList<QWidget *> m_rows;
    // The option texts the rows show.
    QStringList m_rowTexts;
};

} // namespace wordstudy
