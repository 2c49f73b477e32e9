// libFuzzer target: arbitrary bytes as a server answer, through the envelope's JSON and every
// content bean. A wrong value may only ever fail with model::BeanError; anything else escaping,
// a crash or a sanitizer report is a finding.
#include "common/repository/model/BookCourseWords.h"
#include "common/repository/model/BookCourseWordsDetail.h"
#include "common/repository/model/BookDetailData.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "common/repository/model/CatalogueWordKindAndWords.h"
#include "common/repository/model/ClickWordDetail.h"
#include "common/repository/model/MediaImage.h"
#include "common/repository/model/SwStudyBookDetail.h"
#include "common/repository/model/SwStudyRecordBean.h"
#include "common/repository/model/TextBookHomeData.h"
#include "common/repository/model/TextbookBookUnitInfo.h"
#include "common/repository/model/TextbookGradeData.h"
#include "common/repository/model/TextbookKindByGradeData.h"
#include "common/repository/model/TextbookList.h"
#include "common/repository/model/TextbookUnitData.h"
#include "common/repository/model/UserNewWord.h"
#include "common/repository/model/WordDetailBean.h"
#include "common/repository/model/WordDetailListBean.h"
#include "common/repository/model/WordDetailTopBean.h"

#include <cstddef>
#include <cstdint>

using namespace model;

namespace {

// A bean that decodes must write itself and decode again from what it wrote.
template<JsonBean T>
void decodeBean(const Json &payload)
{
    try {
        const Json written = T::fromJson(payload).toJson();
        (void)written.dump();
        (void)T::fromJson(written);
    } catch (const BeanError &) {
    }
}

// For answers whose root is a list of beans. The list is read and written once; unlike decodeBean,
// the written form is not read again.
template<JsonBean T>
void decodeList(const Json &payload)
{
    try {
        (void)listToJson(listFromJson<T>(payload)).dump();
    } catch (const BeanError &) {
    }
}

// Both types are only read here, with no toJson step. Each has its own try block, so a BeanError
// from the unit info does not keep the page data from being read.
void decodeTextbookContent(const Json &payload)
{
    try {
        (void)textbook_book_unit_info::TextbookBookUnitInfo::fromJson(payload);
    } catch (const BeanError &) {
    }
    try {
        for (const auto &page : textbook_unit_data::TextbookUnitPageData::listFromJson(payload)) {
            // The display texts are worked out from a sentence after it has been decoded, so
            // decoding alone would not run that code. Pages without sentences make no calls.
            for (const auto &sentence : page.sentenceList) {
                (void)sentence.displayEnglish();
                (void)sentence.displayChinese();
            }
        }
    } catch (const BeanError &) {
    }
}

// Offers one JSON value to every bean whatever its shape. The helpers catch BeanError themselves,
// so a rejection by one bean does not stop the next. One input can come through here up to three
// times.
void decodeEverything(const Json &payload)
{
    decodeBean<book_detail_data::BookDetailData>(payload);
    decodeBean<catalogue_detail_data::CatalogueDetailData>(payload);
    decodeList<catalogue_word_kind_and_words::WordBeanList>(payload);
    decodeBean<text_book_home_data::TextBookHomeData>(payload);
    decodeList<textbook_grade_data::TextbookGradeItem>(payload);
    decodeBean<textbook_kind_by_grade_data::TextbookKindByGradeData>(payload);
    decodeBean<textbook_list::TextbookListData>(payload);
    decodeTextbookContent(payload);
    decodeBean<book_course_words::BookCourseWords>(payload);
    decodeBean<user_new_word::UserNewWord>(payload);
    decodeBean<word_detail_bean::WordDetailBean>(payload);
    decodeBean<click_word_detail::WordClickData>(payload);
    decodeBean<word_detail_list_bean::WordDetailListBean>(payload);
    decodeBean<word_detail_top_bean::WordDetailTopBean>(payload);
    decodeList<book_course_words_detail::BookCourseWordsDetail>(payload);
    decodeBean<sw_study_record_bean::StudyRecordBean>(payload);
    decodeBean<sw_study_book_detail::SwStudyBookDetail>(payload);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The bytes carry no terminating zero, so the size is passed along. Invalid UTF-8 becomes
    // replacement characters, and the two text readers below run on every input, even one that is
    // not JSON.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)media_image::MediaImage::fromJsonList(text);
    (void)word_detail_bean::phoneticSoundAsset(text);

    // With exceptions off, a syntax error gives a discarded value, which the next check turns into
    // a normal end of the run.
    const Json answer = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (answer.is_discarded())
        return 0;
    // The envelope {code, data, encrypt, msg}: its "data" is the bean's JSON, or a text of JSON
    // once decrypted.
    decodeEverything(answer);
    // The answer is const, and operator[] on a const object requires the key to exist, so
    // contains() has to come first. An answer that is an array or a number skips this block.
    if (answer.is_object() && answer.contains("data")) {
        const Json &payload = answer["data"];
        decodeEverything(payload);
        // For {"data":"[1]"} the beans see the whole object, then the string "[1]", then the array
        // [1]. With "data":"hello" the inner parse is discarded and only the first two passes
        // happen. The type check must precede get_ref, which throws when the value is not a
        // string.
        if (payload.is_string()) {
            const Json inner = Json::parse(payload.get_ref<const std::string &>(), nullptr, false);
            if (!inner.is_discarded())
                decodeEverything(inner);
        }
    }
    return 0;
}
