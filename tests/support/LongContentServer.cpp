/*
 * Answers the app's requests in a test from memory, with long texts and long lists in place of
 * short sample data. The constructor makes the pictures, the sound and the PDF once; listen()
 * starts the server, points the network layer at it and then fills m_answers, a table from request
 * path to JSON. From then on replyFor() settles each request: media files first, then the failure
 * mode, then the tutor's stream, and last the table, whose JSON leaves encrypted. listen() has to
 * succeed before a page asks for anything, because the answers carry urls on this same server.
 * m_failing and m_holding are read as each request comes in, so a test can change them between
 * requests.
 */
#include "LongContentServer.h"

#include "FixtureContent.h"
#include "WholeProgramSupport.h"

#include "../net/NetTestSupport.h"

#include <QBuffer>
#include <QDateTime>
#include <QPainter>
#include <QPdfWriter>
#include <QUrlQuery>

namespace testsupport {

namespace {

using Json = nlohmann::ordered_json;

// The JSON library takes std::string and expects UTF-8, which is what toStdString() gives, so
// Chinese text and phonetic signs come through whole.
std::string s(const QString &text) { return text.toStdString(); }

// Cuts a sentence at its spaces into the word objects that the "textList" fields hold. Punctuation
// stays on its word: "Take it, now" gives "Take", "it," and "now". A doubled space adds no empty
// word.
Json tokens(const QString &sentence)
{
    // Started as an array because a default Json is null: an empty sentence then gives [] and the
    // reader still finds a list.
    Json list = Json::array();
    for (const QString &word : sentence.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.push_back(Json{{"words", s(word)}});
    return list;
}

// `count` rows made by `row(i)`.
template <typename Row>
Json rows(int count, Row row)
{
    // As in tokens(), a count of 0 must give [] and not null. `row` is called at once, with i from
    // 0 to count - 1, so lambdas that capture the caller's locals by reference are fine here;
    // callers that want ids from 1 add it themselves.
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(row(i));
    return list;
}

// A document of a few pages of the long sentence, as the book and article files are served.
QByteArray pdfDocument()
{
    // The PDF is written to memory, so no temporary file has to be found or removed.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block matters: the painter is destroyed first and then the writer, and ending
        // the painting is what completes the PDF. Reading the buffer before that would give a file
        // without its end.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        // The writer begins with a page already open, so newPage() is called only before the
        // second and third; calling it on every turn would put a blank page in front.
        for (int page = 0; page < 3; ++page) {
            if (page > 0)
                writer.newPage();
            // The box is in the writer's own units, by default 1200 to the inch, so it is about
            // 6.7 by 3.3 inches: narrower than an A4 page, with the sentence wrapped inside it.
            painter.drawText(QRect(200, 200, 8000, 4000), Qt::TextWordWrap, kLongSentence);
        }
    }
    // Returned by value, so the bytes outlive the local buffer.
    return buffer.data();
}

// bookRow() reads these four by index, so an entry can't be removed here without changing it there
// too.
const char *const kTags[] = {"Reading", "Grammar", "Vocabulary", "Listening"};

} // namespace

// The files are made once and shared by all replies that need them. The handler is set here,
// before listen(), so no request can arrive without one. It captures `this`, so the object has to
// stay at its address for as long as the server may call it.
LongContentServer::LongContentServer()
{
    // An upright picture, as a book cover is, and a broad one for banners; replyFor() picks
    // between the two by the name in the url.
    m_picture = fixturePng(QColor(0x4A, 0x90, 0xE2), QSize(240, 320));
    m_widepicture = fixturePng(QColor(0x2D, 0xB8, 0x7D), QSize(640, 240));
    m_audio = silentWav(60);
    m_pdf = pdfDocument();
    m_server.setHandler([this](const RecordedRequest &request) { return replyFor(request); });
}

// Returns false when the server can't start, and then neither the network settings nor the answers
// have been touched.
bool LongContentServer::listen()
{
    if (!m_server.listen())
        return false;
    // Both steps come after the server has started because both use its address: configure() is
    // given it, and installAnswers() writes it into the picture and sound urls.
    nettest::configure(m_server.url().toString());
    installAnswers();
    return true;
}

// The name only shapes the path: "wide" gives /pictures/wide.png. A name needs no registration,
// since replyFor() serves a picture for whatever stands under /pictures/, the broad one when the
// path contains "wide".
QString LongContentServer::pictureUrl(const QString &name) const
{
    return m_server.url(QStringLiteral("/pictures/%1.png").arg(name)).toString();
}

// Different names give different urls but the same sound, as replyFor() looks only at the /audio/
// prefix.
QString LongContentServer::audioUrl(const QString &name) const
{
    return m_server.url(QStringLiteral("/audio/%1.wav").arg(name)).toString();
}

namespace {

// Defined by exclusion, so a path with no entry in m_answers counts as an API path too. The three
// prefixes are the ones replyFor() serves files from; a new file folder has to be added in both
// places, or its downloads would be counted as API requests.
bool isApiPath(const QString &path)
{
    return !path.startsWith(QLatin1String("/pictures/")) && !path.startsWith(QLatin1String("/audio/"))
           && !path.startsWith(QLatin1String("/files/"));
}

} // namespace

// Counts requests, not paths: the same path asked for twice counts as 2, while pictures, sounds
// and files count as nothing. `leaveOut` holds whole paths, compared exactly, so a prefix in it
// leaves nothing out.
int LongContentServer::apiRequestCount(const QSet<QString> &leaveOut) const
{
    int count = 0;
    for (const RecordedRequest &request : m_server.requests())
        if (isApiPath(request.path) && !leaveOut.contains(request.path))
            ++count;
    return count;
}

// The distinct paths behind apiRequestCount(): a path asked for three times is here once, so the
// set can be smaller than that count.
QSet<QString> LongContentServer::apiPaths() const
{
    QSet<QString> paths;
    for (const RecordedRequest &request : m_server.requests())
        if (isApiPath(request.path))
            paths.insert(request.path);
    return paths;
}

// The order of the tests is the rule here: the first that matches decides, and what none of them
// claims ends at the table of answers.
FakeReply LongContentServer::replyFor(const RecordedRequest &request)
{
    // Files are served before m_failing and m_holding are looked at, so a page whose data fails or
    // waits can still load its pictures and sounds.
    if (request.path.startsWith(QLatin1String("/pictures/")))
        return FakeReply::withStatus(200, request.path.contains(QLatin1String("wide")) ? m_widepicture : m_picture,
                                     "image/png");
    if (request.path.startsWith(QLatin1String("/audio/")))
        return FakeReply::withStatus(200, m_audio, "audio/wav");
    // Any .pdf name under /files/ gets the one document made in the constructor.
    if (request.path.startsWith(QLatin1String("/files/")) && request.path.endsWith(QLatin1String(".pdf")))
        return FakeReply::withStatus(200, m_pdf, "application/pdf");
    // The failure covers what is left after the files, the tutor's stream included. Holding
    // combines with it: with both set, the failure itself is held back, so a page can be seen
    // waiting first and failing afterwards.
    if (m_failing) {
        FakeReply reply = failureReply(*m_failing);
        if (m_holding)
            reply.held();
        return reply;
    }
    // Has to come before the table: this reply is a plain event stream, while the table's answers
    // are sent as an encrypted envelope.
    if (request.path == kReasoningStreamPath) {
        // The tutor's answer, streamed as the reasoning service sends it: a question is a
        // request like any other, held with them.
        QByteArray stream;
        // Each word goes out as its own event with a space after it, so the pieces join up without
        // further work: "take it" is sent as "take " and "it ", and the whole answer ends in one
        // space.
        for (const QString &word : kLongSentence.split(QLatin1Char(' '))) {
            // dump() without an indent writes one line and escapes quotes, so an event can't be
            // broken by the text it carries.
            const Json delta{{"type", "response.output_text.delta"}, {"delta", s(word + QLatin1Char(' '))}};
            stream += "data: " + QByteArray::fromStdString(delta.dump()) + "\n";
        }
        // Closes the stream after the last word: first the event that reports the answer complete,
        // then the [DONE] line.
        stream += "data: {\"type\":\"response.completed\"}\ndata: [DONE]\n";
        FakeReply reply = FakeReply::withStatus(200, stream, "text/event-stream");
        if (m_holding)
            reply.held();
        return reply;
    }
    // Encrypted as the server sends its data, with the test secrets the channel is given.
    const QByteArray plain = QByteArray::fromStdString(m_answers.value(request.path, Json::object()).dump());
    // The encrypted text travels as a JSON string in hex. A path with no entry in the table has
    // been given {} above, so it gets a well-formed, empty answer and not an error; a page that
    // stays empty in a test may simply lack its entry in installAnswers().
    FakeReply reply = FakeReply::envelope(Json(nettest::encryptToHex(plain)), 200, 2);
    if (m_holding)
        reply.held();
    return reply;
}

// One word of a list, at its longest. Id 1 bears kLongWord alone, the same name the word detail
// answer gives; other ids have their number added, so id 12 ends in "12" and rows can be told
// apart.
Json LongContentServer::word(qint64 id, const QString &audio, const QString &picture)
{
    Json word{{"wordsBasicId", id},
              {"wordId", id},
              {"wordName", s(id == 1 ? kLongWord : kLongWord + QString::number(id))},
              {"wordSymbolEn", s(kLongPhonetic)},
              {"wordSymbolUs", s(kLongPhonetic)},
              {"wordTranslate", s(QStringLiteral("n. ") + kLongMeaning)},
              {"showDateStr", "2026年12月18日"},
              {"newWordStatus", 1}};
    // Without a url the voice keys are left out altogether, not sent empty; the picture key below
    // follows the same rule.
    if (!audio.isEmpty()) {
        word["wordVoiceEn"] = s(audio);
        word["wordVoiceUs"] = s(audio);
    }
    if (!picture.isEmpty())
        word["wordImg"] = s(picture);
    return word;
}

// One row serves many lists, so it carries the fields of all of them, the title and the cover
// under several keys. Rows differ only in bookId. Note that "bookUrl" is a picture here, while in
// articleDetail() the same key holds the sound.
Json LongContentServer::bookRow(qint64 id, const QString &picture)
{
    return Json{{"bookId", id},
                {"bookName", s(kLongChineseTitle)},
                {"bookCnName", s(kLongChineseTitle)},
                {"bookEnName", s(kLongSentence.left(60))},
                {"bookUrl", s(picture)},
                {"bookImg", s(picture)},
                {"bookCover", s(picture)},
                {"bookDesc", s(kLongMeaning + kLongMeaning)},
                {"bookType", 1},
                {"wordNum", kLongCount},
                {"startNums", 5},
                {"clickNum", kLongCount},
                {"collectNum", kLongCount},
                {"collectStatus", 1},
                {"kindParentName", s(kLongName)},
                {"kindName", s(kLongName)},
                {"createTime", "2026-12-18"},
                {"studyStatus", 1},
                {"bookTagList", Json::array({kTags[0], kTags[1], kTags[2], kTags[3]})}};
}

// The two durations state the same length, 3600 seconds being 60:00, and should be changed
// together.
Json LongContentServer::chapter(qint64 id, const QString &audio)
{
    return Json{{"catalogueId", id},
                {"catalogueName", s(kLongChineseTitle)},
                {"title", s(kLongChineseTitle)},
                {"duration", 3600},
                {"durationStr", "60:00"},
                {"voiceUrl", s(audio)},
                {"wordNum", kLongCount}};
}

// Three stages of six grades, each stage with its own icon and text picture.
Json LongContentServer::gradeList(const QString &picture)
{
    return rows(3, [&](int stage) {
        return Json{{"iconImg", s(picture)}, {"textImg", s(picture)},
                    {"list", rows(6, [&](int i) {
                         // The keys run on through the stages, so none repeats: stage 0 has 1 to
                         // 6, and the last grade of stage 2 is 2 * 6 + 5 + 1 = 18. They are sent
                         // as text, not as numbers.
                         return Json{{"key", std::to_string(stage * 6 + i + 1)}, {"value", s(kLongName)}};
                     })}};
    });
}

// Eight kinds, each with two types of four books and four more books of its own: 8 * (8 + 4) = 96
// books in one answer.
Json LongContentServer::kindsByGrade(const QString &picture)
{
    // Only the id differs from book to book, so the callers have to keep the ids apart.
    const auto book = [&](int id) {
        return Json{{"autoId", id}, {"bookCover", s(picture)}, {"bookDesc", s(kLongChineseTitle)},
                    {"bookName", s(kLongChineseTitle)}, {"bookTypeName", s(kLongName)}, {"typeName", s(kLongName)},
                    {"grade", 3}, {"wordsNum", kLongCount}, {"chapterNum", 48}};
    };
    return Json{{"id", 1}, {"name", s(kLongName)}, {"showStatus", 1}, {"stageType", 1},
                {"bookStageResults", rows(8, [&](int i) {
                     // The kinds have ids 5 to 12; the first is the kindId of the textbook in
                     // installAnswers().
                     return Json{{"id", 5 + i}, {"name", s(kLongChineseTitle)}, {"showStatus", 1}, {"stageType", 1}, {"type", 1},
                                 {"bookTypeList", rows(2, [&](int t) {
                                      // The id is built from the three positions: kind 3, type 1,
                                      // book 2 gives 312. The highest is 713, below the 900 at
                                      // which the ids of "sefBookList" start, so the two groups
                                      // never share one.
                                      return Json{{"autoId", t + 1}, {"typeName", s(kLongName)},
                                                  {"bookList", rows(4, [&](int b) { return book(i * 100 + t * 10 + b); })}};
                                  })},
                                 {"sefBookList", rows(4, [&](int b) { return book(900 + i * 10 + b); })}};
                 })}};
}

// Used for articles and for real exams alike. The same sound stands behind every voice, so
// whichever voice a page picks there is something to play.
Json LongContentServer::articleDetail(const QString &audio)
{
    // Twelve sentences, each with the long text in both languages and split into words.
    Json sentences = rows(12, [&](int i) {
        // Sentences start four seconds apart, from 0 for the first to 44000 for the twelfth.
        const qint64 start = i * 4000;
        return Json{{"sentenceId", 500 + i},
                    {"sentenceEn", s(kLongSentence)},
                    {"sentenceCn", s(kLongMeaning + kLongMeaning)},
                    {"startMillisecond", start},
                    {"enMaleTime", "00:00.000"},
                    {"enFemaleTime", "00:00.000"},
                    {"usMaleTime", "00:00.000"},
                    {"usFemaleTime", "00:00.000"},
                    {"textList", tokens(kLongSentence)}};
    });
    // The English title and its word list are cut at the same 80 characters, so the words add up
    // to the title. A cut inside a word leaves a shortened last word in both.
    return Json{{"bookId", 42},
                {"bookCnName", s(kLongChineseTitle)},
                {"bookEnName", s(kLongSentence.left(80))},
                {"bookImg", ""},
                {"kindName", s(kLongName)},
                {"kindParentName", s(kLongName)},
                {"wordNum", kLongCount},
                {"createTime", "2026-12-18"},
                {"collectStatus", 1},
                {"bookEnNameWordList", tokens(kLongSentence.left(80))},
                {"previewWordList", rows(6, [](int i) { return Json{{"wordName", s(kLongWord + QString::number(i))}}; })},
                {"extensiveList", rows(6, [](int i) {
                     // These ids run from 1 to 6 and stay clear of the main sentences, which start
                     // at 500.
                     return Json{{"sentenceId", i + 1}, {"sentenceCn", s(kLongMeaning)}, {"textList", tokens(kLongSentence)}};
                 })},
                {"specialWords", Json::array({Json{{"words", s(kLongPhrase)},
                                                   {"wordsList", Json::array({"take", "something", "into", "consideration"})},
                                                   {"translation", s(kLongMeaning)}}})},
                {"senList", sentences},
                {"bookUrl", s(audio)},
                {"voiceEnMale", s(audio)},
                {"voiceEnFemale", s(audio)},
                {"voiceUsMale", s(audio)},
                {"voiceUsFemale", s(audio)},
                {"titleEnMale", s(audio)},
                {"titleUsMale", s(audio)}};
}

// Fills the table that replyFor() reads. Lookup is by exact path and nothing else of the request
// is considered, so a list gives the same rows whichever page is asked for. Lists used by several
// answers are built once at the top. Fields that refer to each other, such as a total and the
// length of its list, are kept in step by hand.
void LongContentServer::installAnswers()
{
    const QString picture = pictureUrl();
    // The name is what makes replyFor() send the broad picture.
    const QString wide = pictureUrl(QStringLiteral("wide"));
    const QString audio = audioUrl();
    const Json books = rows(kLongListRows, [&](int i) { return bookRow(i + 1, picture); });
    // A short list for places that hold several lists at once, such as the day groups; its 12 is
    // repeated there as "totalNum".
    const Json someBooks = rows(12, [&](int i) { return bookRow(i + 1, picture); });
    // No picture is passed, so these words have no "wordImg" key at all.
    const Json words = rows(kLongListRows, [&](int i) { return word(i + 1, audio); });
    // Top kinds have ids 100 to 111. Their children are given twice, under "kindChildList" with
    // the parent's id and under "childKindList" with a picture, so that readers of either form
    // find them.
    const Json kinds = rows(12, [&](int i) {
        return Json{{"kindId", 100 + i}, {"kindName", s(kLongName)}, {"kindImage", s(picture)}, {"kindImg", s(picture)},
                    {"parentId", 0},
                    {"kindChildList", rows(4, [&](int c) {
                         // Ten ids are set aside per parent: child 3 of parent 11 is 1000 + 110 +
                         // 3 = 1113. More than ten children would run into the next parent's ids.
                         return Json{{"kindId", 1000 + i * 10 + c}, {"kindName", s(kLongName)}, {"parentId", 100 + i}};
                     })},
                    {"childKindList", rows(4, [&](int c) {
                         return Json{{"kindId", 1000 + i * 10 + c}, {"kindName", s(kLongName)}, {"kindImg", s(picture)}};
                     })}};
    });
    const Json articles = rows(kLongListRows, [&](int i) { return bookRow(i + 1, picture); });

    // The user and the shell.
    answer(QStringLiteral("/user-info/getUserDetail"),
           Json{{"domainId", "42"}, {"nickName", s(kLongNickname)}, {"avatarUrl", s(picture)}, {"token", "tk-42"},
                {"userPhone", "138****0000"}, {"chooseGradeFlg", 1}});
    // A fixed time, so this answer is the same on every run.
    answer(QStringLiteral("/ability/getNowTimestamp"), Json{{"timestamp", 1766016000}});
    // The same {} that a path without an entry would get, written down so that the path is seen to
    // be answered on purpose.
    answer(QStringLiteral("/app-version/judgeAppBrandUpdate"), Json::object());

    // Reading home, kinds, lists and search.
    Json blocks = Json::array();
    // One block for each of the four types, alike in everything else, so the home page shows its
    // four kinds of block with the same long content.
    for (int type : {1, 2, 3, 4})
        blocks.push_back(Json{{"type", type},
                              {"kindName", s(kLongChineseTitle)},
                              {"bookType", 1},
                              {"kindId", 100},
                              {"bookId", 900},
                              {"logoUrl", s(picture)},
                              {"bookInfoList", rows(6, [&](int i) {
                                   // The ids 500 to 505 come back in each block: they are unique
                                   // within a block, not across the page.
                                   return Json{{"dataId", 500 + i}, {"dataImage", s(picture)}, {"title", s(kLongChineseTitle)},
                                               {"secondTitle", s(kLongPhrase)}};
                               })}});
    answer(QStringLiteral("/home-info/getHomeDataInfo"), Json{{"allKindList", kinds}, {"homeKindList", blocks}});
    // Two banners, so that the list has more than one to move between.
    answer(QStringLiteral("/home-info/getBannerList"),
           Json::array({Json{{"bannerImg", s(wide)}, {"imgUrl", s(wide)}, {"title", s(kLongChineseTitle)}},
                        Json{{"bannerImg", s(wide)}, {"imgUrl", s(wide)}, {"title", s(kLongChineseTitle)}}}));
    // These three paths answer with the bare array, while getHomeDataInfo wraps the same kinds in
    // an object.
    answer(QStringLiteral("/home-info/getAllKindInfo"), kinds);
    answer(QStringLiteral("/home-info/getStudyAllKindInfo"), kinds);
    answer(QStringLiteral("/home-info/getHomeMoreKindInfo"), kinds);
    // The total equals the number of rows sent, so the first answer already holds the whole list.
    answer(QStringLiteral("/home-info/getKindBookList"), Json{{"dataList", books}, {"totalSize", kLongListRows}});
    answer(QStringLiteral("/home-info/getHomeMoreKindBookList"), Json{{"dataList", books}, {"totalSize", kLongListRows}});
    answer(QStringLiteral("/home-info/bookSearchList"), Json{{"dataList", books}, {"totalSize", kLongListRows}});
    // The lambda is called on the spot: it lets a common book row be extended before it is stored.
    // "chapterNum" and the number of rows in "catalogueDtoList" are both 48 and have to stay
    // equal.
    answer(QStringLiteral("/book-info/bookDetailData"),
           [&] {
               Json book = bookRow(7, picture);
               book["title"] = s(kLongChineseTitle);
               book["chapterNum"] = 48;
               book["catalogueDtoList"] = rows(48, [&](int i) { return chapter(i + 1, audio); });
               return book;
           }());
    answer(QStringLiteral("/book-info/catalogueWordPageList"), Json{{"dataList", words}, {"totalSize", kLongListRows}});
    answer(QStringLiteral("/word-info/findWordsMeaning"),
           [&] {
               Json meaning = word(1, audio);
               meaning["existStatus"] = 1;
               return meaning;
           }());

    // Textbooks.
    const Json textbook{{"bookCover", s(picture)}, {"bookDesc", s(kLongChineseTitle)}, {"bookId", 42},
                        {"bookName", s(kLongChineseTitle)}, {"grade", 3}, {"kindId", 5}, {"typeName", s(kLongName)},
                        {"gradeName", s(kLongName)}, {"unitNum", 12}, {"wordsNum", kLongCount}};
    answer(QStringLiteral("/textbook/loadHomeTextBook"), textbook);
    answer(QStringLiteral("/textbook/getReadHomeGradeList"), gradeList(picture));
    answer(QStringLiteral("/textbook/loadBookGradeList"), gradeList(picture));
    answer(QStringLiteral("/textbook/loadBookKindByGrade"), kindsByGrade(picture));
    // Twelve units, as the textbook above says in "unitNum", and under the same bookId 42.
    answer(QStringLiteral("/unit/getBookUnitInfo"),
           Json{{"bookId", 42}, {"bookName", s(kLongChineseTitle)}, {"bookCover", s(picture)},
                {"unitList", rows(12, [&](int i) {
                     return Json{{"unitId", i + 1}, {"unitName", s(kLongChineseTitle)}, {"unitTitle", s(kLongChineseTitle)},
                                 {"wordNum", kLongCount}};
                 })}});
    // A unit's pages: the long sentence with its words, their timings and a grammar mark.
    answer(QStringLiteral("/unit/getBookUnitPageAllList"), rows(3, [&](int page) {
               return Json{{"pageName", s(kLongChineseTitle)},
                           {"sentenceList", rows(4, [&](int i) {
                                // Built anew for each sentence, with the same split as tokens(),
                                // so the nth timing belongs to the nth word of "textList".
                                Json timings = Json::array();
                                int at = 0;
                                for (const QString &word : kLongSentence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                                    timings.push_back(Json{{"beginTime", at}, {"endTime", at + 300}, {"word", s(word)}});
                                    // A word begins where the one before it ends: the first runs
                                    // from 0 to 300, the third from 600 to 900.
                                    at += 300;
                                }
                                // Ten ids are set aside per page, so the last sentence of the last
                                // page is 900 + 20 + 3 = 923. The word attached here is the one
                                // place where word() is given a picture.
                                return Json{{"sentenceId", 900 + page * 10 + i},
                                            {"nameEn", s(kLongSentence)},
                                            {"nameCn", s(kLongMeaning + kLongMeaning)},
                                            {"voiceUsUrl", s(audio)},
                                            {"textList", tokens(kLongSentence)},
                                            {"sentenceWordsTimeData", timings},
                                            {"grammarList", Json::array({Json{{"backgroundColor", "#FFE4B5"},
                                                                              {"tagName", s(kLongName)},
                                                                              {"text", "internationalization"}}})},
                                            {"wordList", Json::array({word(1, audio, picture)})}};
                            })}};
           }));
    answer(QStringLiteral("/textbook/getBookCourseWordsListByPage"), Json{{"dataList", words}, {"totalSize", kLongListRows}});

    // Articles.
    answer(QStringLiteral("/swHome/swHomeData"),
           Json{{"kindList", rows(4, [&](int i) {
                     return Json{{"kindId", i + 1}, {"kindName", s(kLongName)}, {"kindImg", s(picture)},
                                 {"childKindList", rows(6, [&](int c) {
                                      // Children are numbered from ten times their parent's id:
                                      // parent 4 has 40 to 45, clear of the parents' own 1 to 4.
                                      return Json{{"kindId", (i + 1) * 10 + c}, {"kindName", s(kLongName)}, {"kindImg", s(picture)}};
                                  })}};
                 })},
                {"realExamBannerUrl", s(wide)},
                {"realExamBannerPadUrl", s(wide)},
                {"realExamBannerLandscapeUrl", s(wide)}});
    answer(QStringLiteral("/swHome/swBookListByTime"), Json{{"dateTime", "2026-12-18"}, {"bookInfoList", someBooks}});
    answer(QStringLiteral("/swHome/swBookListByKind"), Json{{"dataList", articles}, {"totalSize", kLongListRows}});
    // The daily update's day groups: the latest days, then older articles page by page.
    const Json dayGroups{{"dataList", rows(3, [&](int d) {
                              // Counts back from the 18th: 2026-12-18, then 17, then 16, the
                              // latest day first. The date is put together from text, so 8 - d has
                              // to stay a single digit.
                              return Json{{"dateTime", "2026-12-1" + std::to_string(8 - d)}, {"totalNum", 12},
                                          {"bookInfoList", someBooks}};
                          })}};
    // The latest days and the older ones get the same three groups, so dates repeat once a page
    // has loaded both.
    answer(QStringLiteral("/swHome/swBookTimeList"), dayGroups);
    answer(QStringLiteral("/swHome/swBookHistoryTimeList"), dayGroups);
    answer(QStringLiteral("/real-exam-info/realExamListByKind"), Json{{"dataList", articles}, {"totalSize", kLongListRows}});
    answer(QStringLiteral("/swBook/swSearchBook"), Json{{"dataList", articles}, {"totalSize", kLongListRows}});
    answer(QStringLiteral("/swBook/swBookReadDetail"), articleDetail(audio));
    answer(QStringLiteral("/real-exam-info/realExamReadDetail"), articleDetail(audio));
    // Option C has only Chinese text and the others only English, so both forms of an option are
    // drawn in one question.
    const Json opts = Json::array({Json{{"k", "A"}, {"en", s(kLongOption)}}, Json{{"k", "B"}, {"en", s(kLongSentence)}},
                                   Json{{"k", "C"}, {"cn", s(kLongMeaning)}}, Json{{"k", "D"}, {"en", s(kLongPhrase)}}});
    // The right answer, "B", is the option that holds the whole long sentence. "orderNum" counts
    // from 1 to 5, and the last exercise in the study record refers to questions by the same
    // numbers.
    const Json exercises = rows(5, [&](int i) {
        return Json{{"ans", "B"}, {"desc", s(kLongMeaning + kLongMeaning)}, {"q_en", s(kLongSentence)},
                    {"loc_en", s(kLongSentence)}, {"loc_cn", s(kLongMeaning)}, {"orderNum", i + 1}, {"opts", opts}};
    });
    // What belongs to an article beside its text: words, exercises, phrases and sentence patterns.
    // The words have ids from 70 to 89, so none of them gets the bare name that id 1 has.
    const Json other{{"wordList", rows(20, [&](int i) { return word(70 + i, audio); })},
                     {"exercisesList", exercises},
                     {"phraseList", rows(10, [&](int i) {
                          return Json{{"phrEn", s(kLongPhrase)}, {"phrCn", s(kLongMeaning)}, {"usage", s(kLongSentence)},
                                      {"orgSenEn", s(kLongSentence)}, {"orgSenCn", s(kLongMeaning)},
                                      {"exSenEn", s(kLongSentence)}, {"exSenCn", s(kLongMeaning)}, {"orderNum", i + 1},
                                      {"collectStatus", 0}, {"voiceUrl", s(audio)}};
                      })},
                     {"sentenceList", rows(10, [&](int i) {
                          return Json{{"patternSenEn", s(kLongSentence)}, {"patternSenCn", s(kLongMeaning)},
                                      {"enlightenment", s(kLongMeaning)}, {"orgSenEn", s(kLongSentence)},
                                      {"orgSenCn", s(kLongMeaning)}, {"exSenEn", s(kLongSentence)},
                                      {"exSenCn", s(kLongMeaning)}, {"orderNum", i + 1}, {"collectStatus", 0}};
                      })}};
    answer(QStringLiteral("/swBook/swBookReadOtherDetail"), other);
    answer(QStringLiteral("/real-exam-info/realExamReadOtherDetail"), other);
    answer(QStringLiteral("/shadowing/loadUserShadowingReadBook"),
           Json{{"bookId", 42}, {"senList", rows(12, [&](int) {
                                     return Json{{"sentenceEn", s(kLongSentence)}, {"sentenceCn", s(kLongMeaning)},
                                                 {"voiceUrl", s(audio)}};
                                 })}});

    // Study records.
    answer(QStringLiteral("/swStudy/studyRecord"),
           Json{{"persistingDays", kLongCount}, {"readingCount", kLongCount}, {"dubbingNum", kLongCount},
                {"answerRate", QString::number(kLongFigure).toStdString()}});
    // Thirty groups with the same date, so here the groups differ only in their books.
    answer(QStringLiteral("/swStudy/studyReadBookDaysList"),
           Json{{"dataList", rows(30, [&](int d) {
                     // Ids go up by ten a day: the fourth book of day 2 is 2 * 10 + 3 + 1 = 24, so
                     // no book comes twice.
                     return Json{{"date", "2026-12-18"}, {"bookInfoList", rows(4, [&](int i) { return bookRow(d * 10 + i + 1, picture); })}};
                 })}});
    answer(QStringLiteral("/swStudy/studyBookList"), Json{{"bookInfoList", articles}});
    answer(QStringLiteral("/swStudy/studyBookDetail"),
           [&] {
               Json detail = bookRow(1, picture);
               detail["exerciseHistory"] = rows(20, [](int) {
                   return Json{{"dateStr", "2026-12-18 10:00"}, {"rightNum", kLongCount}, {"wrongNum", kLongCount}};
               });
               // The same five questions as in the reading detail, so that the results in
               // "lastExercise" find theirs by "orderNum".
               detail["exercisesList"] = exercises;
               detail["lastExercise"] = rows(5, [](int i) {
                   // The status goes 0, 1, 0, 1, 0, so both states appear in one list.
                   return Json{{"orderNum", i + 1}, {"correctStatus", i % 2}, {"userSelectedOption", "A"}};
               });
               return detail;
           }());

    // Bookshelf, word plan and notebooks.
    answer(QStringLiteral("/user-collect-info/getUserVideoCourseList"),
           Json{{"dataList", rows(3, [&](int i) { return Json{{"courseId", 7 + i}, {"courseImageUrl", s(wide)}}; })}});
    answer(QStringLiteral("/user-collect-info/getVideoCourseListById"),
           Json{{"backTitle", s(kLongChineseTitle)}, {"title", s(kLongName)}, {"subTitle", s(kLongChineseTitle)},
                {"courseList", rows(8, [&](int i) {
                     // The data type alternates between 1 and 2, so both kinds of entry stand in
                     // the same list.
                     return Json{{"dataId", 31 + i}, {"title", s(kLongChineseTitle)}, {"dataType", 1 + i % 2},
                                 {"imageUrl", s(picture)}};
                 })}});
    answer(QStringLiteral("/user-collect-info/getVideoCourseDetail"),
           Json{{"title", s(kLongChineseTitle)}, {"subtitle", s(kLongChineseTitle)},
                {"dataInfo",
                 {{"kindList", rows(6, [&](int i) { return Json{{"kindId", i + 1}, {"kindName", s(kLongName)}}; })},
                  {"courseList", rows(6, [&](int i) {
                       // "kindId" ties these videos to the kinds listed just above, 1 to 6 in
                       // both; a kind without its match here would have no videos.
                       return Json{{"kindId", i + 1}, {"videoList", rows(8, [&](int v) {
                                        // With eight videos to a kind, i * 10 + v keeps the ids
                                        // apart: the last one is 57.
                                        return Json{{"videoId", i * 10 + v}, {"videoUrl", "https://video.test/v.mp4"},
                                                    {"videoName", s(kLongChineseTitle)}, {"videoImg", s(picture)}};
                                    })}};
                   })}}}});
    answer(QStringLiteral("/homePlan/loginPlanBookInfo"),
           Json{{"bookId", 7}, {"readTypeId", 3}, {"bookName", s(kLongChineseTitle)}, {"bookCover", s(picture)}});
    answer(QStringLiteral("/homePlan/homeTodayPlanBookInfo"),
           Json{{"planId", 55}, {"completeBook", 0}, {"todayAllNum", kLongCount}, {"todayStudyNum", kLongCount},
                {"todayReviewDataNum", kLongCount}, {"todayReviewedDataNum", kLongCount}});
    // A bare array, unlike the answers around it that wrap their rows in "dataList".
    answer(QStringLiteral("/user-collect-info/lastReadBookList"), someBooks);
    answer(QStringLiteral("/user-collect-info/lastSwReadBookDaysList"),
           Json{{"dataList", rows(10, [&](int d) {
                     // Counted from 0, so the first book of the first day has id 0 here, where the
                     // study record's days start at 1.
                     return Json{{"date", "2026-12-18"}, {"bookInfoList", rows(2, [&](int i) { return bookRow(d * 10 + i, picture); })}};
                 })}});
    // The collected books come as a bare list, as the recently read ones do, one page of the
    // 16 the app asks for at a time (more pages follow as the learner scrolls).
    answer(QStringLiteral("/user-collect-info/collectBookList"), rows(16, [&](int i) { return bookRow(i + 1, picture); }));
    answer(QStringLiteral("/swCollect/phraseCollectList"),
           Json{{"dataList", rows(kLongListRows, [&](int i) {
                     // What is shown of the phrase sits one level down in "dataJson"; bookId and
                     // orderNum beside it say which phrase it is, and only orderNum differs
                     // between rows.
                     return Json{{"bookId", 9}, {"orderNum", i + 1},
                                 {"dataJson", {{"phrEn", s(kLongPhrase)}, {"phrCn", s(kLongMeaning)}}}};
                 })}});
    answer(QStringLiteral("/swCollect/sentenceCollectList"),
           Json{{"dataList", rows(kLongListRows, [&](int i) {
                     return Json{{"bookId", 9}, {"orderNum", i + 1},
                                 {"dataJson", {{"patternSenEn", s(kLongSentence)}, {"patternSenCn", s(kLongMeaning)}}}};
                 })}});
    answer(QStringLiteral("/userSelfBook/selfBookList"),
           Json{{"dataList", rows(20, [&](int i) {
                     return Json{{"bookId", i + 1}, {"bookName", s(kLongName)}, {"bookCover", s(picture)},
                                 {"wordsNum", kLongCount}, {"wordNum", kLongCount}};
                 })},
                {"userNewNum", kLongCount}});
    // This list names its fields differently: "wordList" and "allWordNum" stand where the others
    // have "dataList" and "totalSize".
    answer(QStringLiteral("/user-new-word/userNewWordPageList"), Json{{"allWordNum", kLongListRows}, {"wordList", words}});
    answer(QStringLiteral("/userSelfBook/getSelfBookWordsList"), Json{{"dataList", words}, {"totalSize", kLongListRows}});
    answer(QStringLiteral("/userBookPlan/userBookPlanListByPage"), Json{{"dataList", words}, {"totalSize", kLongListRows}});
    answer(QStringLiteral("/userBookPlanReview/getPlanReviewList"), Json{{"dataList", words}, {"totalSize", kLongListRows}});
    answer(QStringLiteral("/userBookPlanReview/getPlanReviewDataInfo"),
           Json{{"dateBeans", rows(7, [](int i) {
                     // Seven days, from 2026-12-10 to 2026-12-16. The day's last digit is i
                     // itself, so more than ten rows would make dates that don't exist.
                     return Json{{"date", "2026-12-1" + std::to_string(i)}, {"num", kLongCount}};
                 })}});
    // Pairs in which one number grows as the other shrinks, from [10, 300] through [50, 60] to
    // [200, 15]. The division drops the remainder: the seventh pair is [70, 42].
    answer(QStringLiteral("/homePlan/selectBookPlanSettingInfo"),
           Json{{"setUpList", rows(20, [](int i) { return Json::array({10 * (i + 1), 300 / (i + 1)}); })}});
    answer(QStringLiteral("/homePlan/specialBookTypeList"),
           rows(8, [&](int i) { return Json{{"typeId", i + 1}, {"typeName", s(kLongName)}}; }));
    answer(QStringLiteral("/homePlan/specialBookList"), Json{{"dataList", books}, {"totalSize", kLongListRows}});

    // Word study: one word at its longest, in lists of a thousand.
    const Json syllables = rows(6, [&](int i) {
        // Joined together the parts spell "internationalization". There are exactly as many as the
        // rows asked for; a higher count would read past the end of the array.
        static const char *const parts[] = {"inter", "nation", "al", "i", "za", "tion"};
        // The two colours take turns, so neighbouring syllables can be told apart.
        return Json{{"wordsLetter", parts[i]}, {"wordsTopShowColor", i % 2 ? "#1B88EE" : "#FF704F"},
                    {"wordsSymbolColor", i % 2 ? "#1B88EE" : "#FF704F"}, {"letterSymbol", "ˌɪntə"}, {"letterVoice", s(audio)}};
    });
    // Takes the word list from the same text as the name, so the two can't drift apart.
    const auto sentence = [&](const QString &text, const QString &chinese) {
        return Json{{"name", s(text)}, {"textList", tokens(text)}, {"textVoiceEn", s(audio)}, {"textCh", s(chinese)}};
    };
    // The word is the one that word() gives for id 1. Exactly one of the four options is right,
    // the second, and its text is the meaning also used in the translation.
    answer(QStringLiteral("/book-info/wordsDetailInfo"),
           Json{{"autoId", 1},
                {"wordName", s(kLongWord)},
                {"wordBookTranslateList", Json::array({s(QStringLiteral("n. ") + kLongMeaning), s(kLongOption)})},
                {"wordVoiceEn", s(audio)},
                {"wordSymbolEn", s(kLongPhonetic)},
                {"enWordsStatus", 3},
                {"enSyllableSplitData", Json{{"letterSplitDataList", syllables}}},
                {"wordsImage", s(picture)},
                {"senWordColor", "#FF704F"},
                {"bookWordsSentencesDataList",
                 Json::array({sentence(kLongSentence, kLongMeaning + kLongMeaning), sentence(kLongPhrase, kLongMeaning)})},
                {"optionsList", Json::array({Json{{"chineseWordTranslate", s(kLongOption)}, {"rightFlg", false}},
                                             Json{{"chineseWordTranslate", s(kLongMeaning)}, {"rightFlg", true}},
                                             Json{{"chineseWordTranslate", "[v.] 跑；奔跑"}, {"rightFlg", false}},
                                             Json{{"chineseWordTranslate", s(kLongOption)}, {"rightFlg", false}}})}});
    // Unlike the rows from word(), these all bear the same name and only the id tells them apart.
    // Index 0 points at the first, id 1, which is the "autoId" of the detail above.
    const Json top{{"topList", rows(kLongListRows, [&](int i) {
                        return Json{{"wordsBasicId", i + 1}, {"wordName", s(kLongWord)}};
                    })},
                   {"wordsIndex", 0}};
    // Five ways into word study whose answers have the same shape, so one object serves them. The
    // paths are variables here, which QStringLiteral can't take, hence fromLatin1().
    for (const char *path : {"/user-new-word/userNewWordDetailTopWordList", "/userSelfBook/getUserSelfBookTopList",
                             "/userBookPlan/userBookPlanDetailTopWordListAndIndex",
                             "/userBookPlanReview/userPlanReviewDetailTopList", "/textbook/getBookCourseWordsDetailTopList"})
        answer(QString::fromLatin1(path), top);

    // Spoken English.
    answer(QStringLiteral("/scene/aiSceneSpoken"),
           Json{{"openSentence", s(kLongSentence)},
                {"sceneList", rows(12, [&](int i) {
                     // The scene ids are sent as text here, "3" to "14", and as numbers in the
                     // index below.
                     return Json{{"sceneId", std::to_string(3 + i)}, {"sceneName", s(kLongName)}, {"icon", s(picture)}};
                 })}});
    answer(QStringLiteral("/scene/sceneIndexListV2"),
           Json{{"sceneKindV2PojoList", rows(4, [&](int k) {
                     return Json{{"kindName", s(kLongName)},
                                 {"sceneBookInfoList", rows(8, [&](int i) {
                                      // Ten ids are set aside per kind, from 41 to 78. The first,
                                      // 41, is the bookId that the scene's sentences name.
                                      return Json{{"autoId", 41 + k * 10 + i}, {"bookName", s(kLongChineseTitle)},
                                                  {"sceneId", 3 + i}, {"bookIndexImg", s(picture)}};
                                  })}};
                 })}});
    answer(QStringLiteral("/scene/sceneBookSentenceList"),
           Json{{"bookTopImage", s(wide)},
                {"sceneBookSentenceList", rows(30, [&](int i) {
                     return Json{{"autoId", i + 1}, {"bookId", 41}, {"sentenceEn", s(kLongSentence)},
                                 {"sentenceCn", s(kLongMeaning)}, {"voiceUrl", s(audio)}};
                 })}});
    answer(QStringLiteral("/sceneBook/loadSceneBookWordList"), Json{{"dataList", words}});
    answer(QStringLiteral("/scene/aiFreeSystemDetail"), Json{{"systemInfo", s(kLongSentence)}});
    // The tutor's answers come from this server too, at the address its credential names.
    answer(QStringLiteral("/chat/getHuoShanReasoningAIToken"),
           Json{{"dashscopeUrl", s(m_server.url(kReasoningStreamPath).toString())},
                {"endModel", "reason-1"},
                {"token", "reasoning-token"},
                {"expires_at", QDateTime::currentSecsSinceEpoch() + 24 * 3600}});

    // Feedback.
    answer(QStringLiteral("/feedback/pageFeedback"),
           Json{{"dataList", rows(50, [&](int i) {
                     // Each entry has both a long message and a long reply, so the two are laid
                     // out together in every row.
                     return Json{{"id", i + 1}, {"content", s(kLongSentence)}, {"nickName", s(kLongNickname)},
                                 {"createTime", "2026-12-18 10:00"}, {"replyContent", s(kLongMeaning)}};
                 })}});
}

} // namespace testsupport
