/*
 * Converts an article's extras, and the learner's collected phrases and patterns, between JSON and
 * structs. SwBookReadOtherDetail gathers the word, exercise, phrase and pattern lists and leaves
 * their elements to the element types. PhraseCollectList and SentenceCollectList wrap a single
 * PhraseList or SentenceList under "dataJson", so the phrase and pattern converters serve both the
 * article and the collection. Most values are read leniently, but a pattern's order number and a
 * collected entry's content are required.
 */
#include "common/repository/model/SwBookReadOtherDetail.h"

namespace model::sw_book_read_other_detail {

Opts Opts::fromJson(const Json &json)
{
    BeanReader in(json);
    Opts bean;
    in.read("k", bean.k);
    in.read("cn", bean.cn);
    in.read("en", bean.en);
    in.read("imgUrl", bean.imgUrl);
    return bean;
}

Json Opts::toJson() const
{
    BeanWriter out;
    out.write("k", k);
    out.write("cn", cn);
    out.write("en", en);
    out.write("imgUrl", imgUrl);
    return out.take();
}

// The answer is tied to its options by key: ans "B" means the element of opts whose k is "B". The
// link is not checked while reading, so code that looks up the right option must allow for finding
// none.
ExercisesList ExercisesList::fromJson(const Json &json)
{
    BeanReader in(json);
    ExercisesList bean;
    in.read("ans", bean.ans);
    in.read("desc", bean.desc);
    in.read("opts", bean.opts);
    // Four keys of a question use an underscore while their members do not. Here "q_cn" fills qCn,
    // and toJson must use the same "q_cn" or the text is lost on the next read.
    in.read("q_cn", bean.qCn);
    in.read("q_en", bean.qEn);
    in.read("loc_cn", bean.locCn);
    in.read("loc_en", bean.locEn);
    in.read("orderNum", bean.orderNum);
    return bean;
}

Json ExercisesList::toJson() const
{
    BeanWriter out;
    out.write("ans", ans);
    out.write("desc", desc);
    out.write("opts", opts);
    out.write("q_cn", qCn);
    out.write("q_en", qEn);
    out.write("loc_cn", locCn);
    out.write("loc_en", locEn);
    out.write("orderNum", orderNum);
    return out.take();
}

WordList WordList::fromJson(const Json &json)
{
    BeanReader in(json);
    WordList bean;
    in.read("wordsBasicId", bean.wordsBasicId);
    in.read("wordName", bean.wordName);
    in.read("wordSymbolEn", bean.wordSymbolEn);
    in.read("wordVoiceEn", bean.wordVoiceEn);
    in.read("wordTranslate", bean.wordTranslate);
    in.read("newWordStatus", bean.newWordStatus);
    return bean;
}

Json WordList::toJson() const
{
    BeanWriter out;
    out.write("wordsBasicId", wordsBasicId);
    out.write("wordName", wordName);
    out.write("wordSymbolEn", wordSymbolEn);
    out.write("wordVoiceEn", wordVoiceEn);
    out.write("wordTranslate", wordTranslate);
    out.write("newWordStatus", newWordStatus);
    return out.take();
}

// orderNum and collectStatus are plain reads here, while SentenceList requires the first and is
// tolerant about the second. Code shared by phrases and patterns can't assume the same guarantees
// for both.
PhraseList PhraseList::fromJson(const Json &json)
{
    BeanReader in(json);
    PhraseList bean;
    in.read("phrCn", bean.phrCn);
    in.read("phrEn", bean.phrEn);
    in.read("usage", bean.usage);
    in.read("exSenCn", bean.exSenCn);
    in.read("exSenEn", bean.exSenEn);
    in.read("orderNum", bean.orderNum);
    in.read("voiceUrl", bean.voiceUrl);
    in.read("collectStatus", bean.collectStatus);
    in.read("orgSenEn", bean.orgSenEn);
    in.read("orgSenCn", bean.orgSenCn);
    return bean;
}

Json PhraseList::toJson() const
{
    BeanWriter out;
    out.write("phrCn", phrCn);
    out.write("phrEn", phrEn);
    out.write("usage", usage);
    out.write("exSenCn", exSenCn);
    out.write("exSenEn", exSenEn);
    out.write("orderNum", orderNum);
    out.write("voiceUrl", voiceUrl);
    out.write("collectStatus", collectStatus);
    out.write("orgSenEn", orgSenEn);
    out.write("orgSenCn", orgSenCn);
    return out.take();
}

SentenceList SentenceList::fromJson(const Json &json)
{
    BeanReader in(json);
    SentenceList bean;
    in.read("exSenCn", bean.exSenCn);
    in.read("exSenEn", bean.exSenEn);
    // Checks presence as a step of its own, before the conversion, so a pattern without an order
    // number is rejected and does not pass with an unset one.
    in.requirePresent("orderNum");
    // Accepts both forms the server uses: 3 and "3" both give 3. As the member is an Int, toJson
    // writes the number whichever form came in.
    in.readWholeNumber("orderNum", bean.orderNum);
    in.read("orgSenCn", bean.orgSenCn);
    in.read("orgSenEn", bean.orgSenEn);
    in.read("patternSenCn", bean.patternSenCn);
    in.read("patternSenEn", bean.patternSenEn);
    in.read("enlightenment", bean.enlightenment);
    // The last argument is the value used when the field holds no integer. A status of "yes" gives
    // 0, not collected, and the rest of the pattern is still read.
    in.readTolerant("collectStatus", bean.collectStatus, 0);
    return bean;
}

Json SentenceList::toJson() const
{
    BeanWriter out;
    out.write("exSenCn", exSenCn);
    out.write("exSenEn", exSenEn);
    out.write("orderNum", orderNum);
    out.write("orgSenCn", orgSenCn);
    out.write("orgSenEn", orgSenEn);
    out.write("patternSenCn", patternSenCn);
    out.write("patternSenEn", patternSenEn);
    out.write("enlightenment", enlightenment);
    out.write("collectStatus", collectStatus);
    return out.take();
}

PhraseCollectList PhraseCollectList::fromJson(const Json &json)
{
    BeanReader in(json);
    PhraseCollectList bean;
    in.read("bookId", bean.bookId);
    in.read("orderNum", bean.orderNum);
    // The phrase is the substance of the entry, so its absence is an error, whereas bookId and
    // orderNum are plain reads.
    in.require("dataJson", bean.dataJson);
    return bean;
}

Json PhraseCollectList::toJson() const
{
    BeanWriter out;
    out.write("bookId", bookId);
    out.write("orderNum", orderNum);
    // Keeps the "dataJson" key in the output even if the entry was built without a phrase; its
    // value is then null.
    out.writeOrNull("dataJson", dataJson);
    return out.take();
}

SentenceCollectList SentenceCollectList::fromJson(const Json &json)
{
    BeanReader in(json);
    SentenceCollectList bean;
    in.read("bookId", bean.bookId);
    in.read("orderNum", bean.orderNum);
    // Reads the pattern with SentenceList::fromJson, so its rule on orderNum applies inside the
    // entry as well. The entry's own orderNum is a separate value and does not stand in for it.
    in.require("dataJson", bean.dataJson);
    return bean;
}

Json SentenceCollectList::toJson() const
{
    BeanWriter out;
    out.write("bookId", bookId);
    out.write("orderNum", orderNum);
    out.writeOrNull("dataJson", dataJson);
    return out.take();
}

SwBookReadOtherDetail SwBookReadOtherDetail::fromJson(const Json &json)
{
    BeanReader in(json);
    SwBookReadOtherDetail bean;
    in.read("wordList", bean.wordList);
    in.read("exercisesList", bean.exercisesList);
    in.read("phraseList", bean.phraseList);
    in.read("sentenceList", bean.sentenceList);
    // Held as Any, with no bean type behind it, so code that uses it must check its shape first.
    in.read("pdfData", bean.pdfData);
    return bean;
}

Json SwBookReadOtherDetail::toJson() const
{
    BeanWriter out;
    out.write("wordList", wordList);
    out.write("exercisesList", exercisesList);
    out.write("phraseList", phraseList);
    out.write("sentenceList", sentenceList);
    out.write("pdfData", pdfData);
    return out.take();
}

} // namespace model::sw_book_read_other_detail
