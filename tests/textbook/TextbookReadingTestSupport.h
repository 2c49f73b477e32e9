/*
 * Builds the JSON replies and model values that the reading page tests feed in, with every id,
 * name and voice path computed from its arguments so a test can work out what to expect. unitList
 * and unitItem follow the same numbering, so the unit handed over by readingArguments matches its
 * row in the list. pagesJson assembles its pages from sentenceJson, and wordsPage produces one
 * slice of a longer word list. Nothing is shared between calls.
 */
#pragma once

// Canned units, pages and course words of the unit reading page's tests.

#include "TextbookTestSupport.h"

#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingPageController.h"

namespace textbooktest {

using testsupport::waitForSettled;

// Runs the event loop until `future` has a value and stores it in `out`; false on a failure or
// when the time is up.
template <typename T>
bool waitForValue(const core::Future<T> &future, T &out, int timeoutMs = 5000)
{
    // The order matters: the result is dereferenced only once the future has settled without
    // failing. On false, `out` keeps its old value.
    if (!waitForSettled(future, timeoutMs) || future.isFailed())
        return false;
    out = *future.result();
    return true;
}

inline const QString kPagesPath = QStringLiteral("/unit/getBookUnitPageAllList");
inline const QString kWordsPath = QStringLiteral("/textbook/getBookCourseWordsListByPage");
inline const QString kWrongPath = QStringLiteral("/book-info/addBookInfoWrong");
inline const QString kAddWordPath = QStringLiteral("/user-new-word/addNewWord");
inline const QString kCancelWordPath = QStringLiteral("/user-new-word/cancelNewWord");

// Units with ids 11, 12 ... and course ids 101, 102 ...
inline Json unitList(int count)
{
    // Starting from an explicit array makes a count of 0 serialise as [] and not as null.
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back(Json{{"courseId", 100 + i}, {"unitId", 10 + i}, {"unitName", "Unit " + std::to_string(i) + " Hello"}});
    return Json{{"unitList", list}};
}

// Keep these formulas in step with unitList: number 2 gives course 102, unit 12 and "Unit 2 Hello"
// in both.
inline model::textbook_book_unit_info::TextbookBookUnitItem unitItem(int number)
{
    model::textbook_book_unit_info::TextbookBookUnitItem unit;
    unit.courseId = 100 + number;
    unit.unitId = 10 + number;
    unit.unitName = QStringLiteral("Unit %1 Hello").arg(number);
    return unit;
}

// One sentence; an empty voice makes it silent.
inline Json sentenceJson(int id, const std::string &english, const std::string &chinese, const std::string &voice,
                         bool grammar = false)
{
    Json s{{"sentenceId", id}, {"nameEn", english}, {"nameCn", chinese}, {"voiceUsUrl", voice}};
    Json words = Json::array();
    Json timings = Json::array();
    int at = 0;
    std::string word;
    // The added space flushes the last word. "Nice to meet you." gives four words, the last being
    // "you." with its full stop, timed 0-300, 300-600, 600-900 and 900-1200.
    for (const char c : english + " ") {
        if (c == ' ') {
            // Skips the empty word that a leading or doubled space would give, so words and
            // timings stay the same length.
            if (!word.empty()) {
                words.push_back(Json{{"words", word}});
                timings.push_back(Json{{"word", word}, {"beginTime", at}, {"endTime", at + 300}});
                at += 300;
            }
            word.clear();
        } else {
            word += c;
        }
    }
    s["textList"] = words;
    s["sentenceWordsTimeData"] = timings;
    if (grammar) {
        // A one-word sentence gets both tags on that word; an empty one gets tags with empty text.
        const std::string first = words.empty() ? std::string() : words[0]["words"].get<std::string>();
        s["grammarList"] = Json::array({Json{{"text", first}, {"tagName", "主语"}, {"backgroundColor", "#FFD6E7"}},
                                        Json{{"text", words.size() > 1 ? words[1]["words"].get<std::string>() : first},
                                             {"tagName", "谓语"}, {"backgroundColor", "rgba(120, 200, 255, 0.6)"}}});
    }
    return s;
}

// A unit of `pages` pages with `perPage` sentences each (voices "/audio/<unit>-<n>.mp3").
inline Json pagesJson(int unitId, int pages, int perPage, bool grammar = false)
{
    static const char *lines[][2] = {
        {"Good morning, Miss White.", "早上好，怀特老师。"},
        {"Hello, I'm Wu Binbin.", "你好，我是吴斌斌。"},
        {"Nice to meet you.", "很高兴见到你。"},
        {"What's your name?", "你叫什么名字？"},
        {"My name is Sarah.", "我的名字是萨拉。"},
        {"Let's go to school together.", "我们一起去上学吧。"},
    };
    Json list = Json::array();
    int n = 0;
    for (int p = 0; p < pages; ++p) {
        Json sentences = Json::array();
        // `n` runs on across pages, so ids and voices don't repeat within a unit. Unit 11 starts
        // at 1100 and would run into unit 12's ids after 100 sentences.
        for (int k = 0; k < perPage; ++k, ++n) {
            const auto &line = lines[n % 6];
            sentences.push_back(sentenceJson(unitId * 100 + n, line[0], line[1],
                                             "/audio/" + std::to_string(unitId) + "-" + std::to_string(n) + ".mp3", grammar));
        }
        // The second page gets a blank name: three pages are "Part A", " " and "Part C".
        list.push_back(Json{{"pageName", p == 1 ? std::string(" ") : "Part " + std::string(1, char('A' + p))},
                            {"sentenceList", sentences}});
    }
    return list;
}

// `bookId` is a QVariant so that a test can pass another type than int.
inline QVariantMap readingArguments(int unitNumber, QVariant bookId = 42)
{
    return QVariantMap{{QStringLiteral("bookId"), bookId},
                       {QStringLiteral("bookUnitItem"), QVariant::fromValue(unitItem(unitNumber))}};
}

// `count` course words with autoIds starting after `after`.
inline Json wordsPage(int after, int count, int total)
{
    Json list = Json::array();
    for (int i = 1; i <= count; ++i) {
        // The variations below hang on the id, not the place in the slice, so a word looks the
        // same whichever slice holds it. After 20, a count of 10 gives ids 21 to 30: 25 and 30
        // have no symbol, and 21, 24, 27 and 30 have status 1.
        const int id = after + i;
        list.push_back(Json{{"autoId", id},
                            {"wordsBasicId", 5000 + id},
                            {"wordName", "word" + std::to_string(id)},
                            {"wordSymbolEn", id % 5 == 0 ? "" : "wɜːd"},
                            {"wordTranslateList", Json::array({"n. 单词", "话语"})},
                            {"wordVoiceEn", "/voice/" + std::to_string(id) + ".mp3"},
                            {"newWordStatus", id % 3 == 0 ? 1 : 0}});
    }
    // `total` is passed through unchecked, so it can exceed the number of words in this slice.
    return Json{{"bookCourseWordsListDtoList", list}, {"wordsTotal", total}};
}

} // namespace textbooktest
