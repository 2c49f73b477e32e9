#pragma once

// What the word lists of notebooks and plans share without widgets: the cover mode, the
// selected word, the header's count, the title handed to word study, the loading flag, the
// pull-to-refresh state and the page number, plus the rules for selecting a row and choosing
// the word at which word study starts.

#include "core/base/FailureLook.h"
#include "core/base/Observable.h"
#include "core/base/RefreshController.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace notebook {

inline constexpr int kWordPageSize = 16;
inline const QString kNoWordsText = QStringLiteral("暂无单词");
inline const QString kNoMoreDataText = QStringLiteral("没有更多数据了");

// Cover modes: nothing, the Chinese meanings, the English words.
enum CoverMode { kCoverNone = 0, kCoverChinese = 1, kCoverEnglish = 2 };
inline const QStringList kCoverOptionTexts{QStringLiteral("无遮盖"), QStringLiteral("遮中文"), QStringLiteral("遮英文")};

// What a word row shows, whatever bean it came from.
struct WordRowData {
    std::optional<qint64> wordsBasicId;
    QString wordName;
    QString wordSymbolEn;
    QString wordVoiceEn;
    QStringList wordTranslateList;
    bool hasTranslations = false;
};

class WordListState {
public:
    static constexpr qint64 kNoSelection = -1;

    WordListState() : refresh(new core::RefreshController) {}
    ~WordListState() { delete refresh; }
    WordListState(const WordListState &) = delete;
    WordListState &operator=(const WordListState &) = delete;

    core::Observable<int> coverIndex{kCoverNone};
    core::Observable<qint64> selectedWordId{kNoSelection};
    core::Observable<QString> countText;
    core::Observable<QString> title;
    core::Observable<bool> loading{false};
    // What a reload failed with while the list has no rows (the list shows it instead of its
    // empty text); cleared when a page arrives.
    core::Observable<std::optional<core::FailureLook>> failure;
    core::RefreshController *refresh;
    int pageNo = 1;

    void changeCoverIndex(int index)
    {
        if (index >= kCoverNone && index <= kCoverEnglish)
            coverIndex.set(index);
    }

    // The word at which word study starts: the selected one, else the first row that has an
    // id; nothing when no row has one.
    static std::optional<qint64> startWordId(qint64 selected, const std::vector<WordRowData> &rows)
    {
        if (selected != kNoSelection)
            return selected;
        for (const auto &row : rows)
            if (row.wordsBasicId)
                return *row.wordsBasicId;
        return std::nullopt;
    }
};

// The meanings of a row as the lists show them, joined by ";".
inline QString joinedTranslations(const WordRowData &row)
{
    return row.wordTranslateList.join(QStringLiteral(";"));
}

} // namespace notebook
