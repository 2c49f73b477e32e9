/*
 * Serves a learning app's backend over HTTP from one folder: content.json supplies the books,
 * articles, textbook, words and tutor script, and two subfolders supply pictures and audio. load()
 * parses the content and then fills the route table, so it has to succeed before requests can be
 * answered properly. reply() takes every request: files and the tutor's stream are answered first,
 * then the signature and token are checked, and then a route handler builds plain JSON that
 * reply() encrypts. Handlers refuse a request by throwing Refusal. What the learner does
 * (collected books, recent reading, new words, notebooks, the plan) lives in members shared by all
 * tokens, and the row builders read it afresh for each answer.
 */
#include "SampleServer.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace sample {

namespace {

using wirefake::FakeReply;
using wirefake::RecordedRequest;
using Json = nlohmann::ordered_json;

// Sent in the envelope when a request carries a token that is not in m_tokens.
constexpr int kLoginInvalid = 444;
constexpr int kServerError = 500;
// Word ids are not stored in the content: a word's id is this number plus its position, so the
// first word is 1001 and the third 1003. word() and wordId() convert both ways.
constexpr qint64 kFirstWordId = 1001;
const QString kStreamPath = QStringLiteral("/llm/reasoning");
// Ends in a slash because the phone number follows it. reply() folds all such paths onto this one
// key to find the route.
const QString kCodePath = QStringLiteral("/person-info/getVerificationCode/");
const char *const kHighlight = "#FF704F";

// The JSON library does not know QString, so text goes into it as UTF-8 std::string through here.
std::string s(const QString &text) { return text.toStdString(); }
// Gives an empty string for null, numbers and other non-strings, where get<std::string>() would
// throw. The handlers lean on this for optional fields.
QString q(const Json &value) { return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString(); }

// Thrown by a route handler to answer with an error code and a message for the learner. reply()
// catches it and sends both in an envelope without data.
struct Refusal {
    int code;
    QString message;
};

// A request's parameter: from a JSON body, else from the query; `fallback` when absent.
qint64 number(const RecordedRequest &request, const char *key, qint64 fallback = 0)
{
    const Json body = request.json();
    if (body.is_object() && body.contains(key)) {
        const Json &value = body[key];
        // A fraction is cut toward zero, so 3.7 reads as 3. A boolean is not a number here, and
        // the lookup goes on to the query.
        if (value.is_number())
            return value.get<qint64>();
        // Text that is no number gives 0, not `fallback`: a body with pageNo "abc" yields 0 even
        // when the caller passes 1.
        if (value.is_string())
            return QString::fromStdString(value.get<std::string>()).toLongLong();
    }
    // `ok` tells a real 0 in the query from an absent or unreadable value; only the latter two
    // give `fallback`.
    bool ok = false;
    const qint64 fromQuery = request.queryValue(QString::fromLatin1(key)).toLongLong(&ok);
    return ok ? fromQuery : fallback;
}

// Looks in the same order as number(), body before query. A body value that is not a string is
// passed over, so a number sent where text is expected does not count.
QString text(const RecordedRequest &request, const char *key)
{
    const Json body = request.json();
    if (body.is_object() && body.contains(key) && body[key].is_string())
        return q(body[key]);
    return request.queryValue(QString::fromLatin1(key));
}

// Reads the JSON body only, never the query. Order and duplicates are kept, entries that are not
// numbers are dropped, and anything but an array gives an empty list.
QList<qint64> idList(const RecordedRequest &request, const char *key)
{
    QList<qint64> ids;
    const Json body = request.json();
    if (body.is_object() && body.contains(key) && body[key].is_array())
        for (const Json &id : body[key])
            if (id.is_number())
                ids.append(id.get<qint64>());
    return ids;
}

// The words of a sentence as the reading pages take them, one token each.
Json tokens(const QString &sentence)
{
    Json list = Json::array();
    for (const QString &word : sentence.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.push_back(Json{{"words", s(word)}});
    return list;
}

// Formats milliseconds as minutes, seconds and thousandths: 65250 gives 65250 / 60000 = 1, 65 % 60
// = 5 and 250, hence "01:05.250". Minutes do not roll over into hours, so 100 minutes reads
// "100:00.000".
QString clockText(qint64 ms)
{
    return QStringLiteral("%1:%2.%3")
        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// Joins a word's meanings into one line with a full-width semicolon, for fields that take a single
// string; the list itself is sent separately.
QString meaningText(const Json &word)
{
    QStringList parts;
    for (const Json &meaning : word["meaning"])
        parts << q(meaning);
    return parts.join(QStringLiteral("；"));
}

// Reduces a token from running text to the form in which words are looked up: "Cat," becomes
// "cat", while "don't" keeps its apostrophe. Digits, spaces and curly apostrophes are removed too.
QString bare(QString word)
{
    // Lowercasing has to come first, because the pattern keeps only small letters: "Cat" would
    // otherwise shrink to "at".
    word = word.toLower();
    word.remove(QRegularExpression(QStringLiteral("[^a-z'-]")));
    return word;
}

// One server-sent event of the reasoning service carrying `delta`.
QByteArray deltaEvent(const QString &delta)
{
    // dump() escapes line breaks inside the text, so the payload stays on one "data:" line. The
    // blank line after it is what ends an event in the stream.
    const Json event{{"type", "response.output_text.delta"}, {"delta", s(delta)}};
    return "data: " + QByteArray::fromStdString(event.dump()) + "\n\n";
}

} // namespace

// The handler captures this, so the object must stay at one address for as long as m_http serves
// requests. It is installed before load(), when the route table is still empty.
SampleServer::SampleServer(QString contentFolder, wirefake::WireSecrets secrets)
    : m_folder(std::move(contentFolder)), m_secrets(std::move(secrets))
{
    m_http.setHandler([this](const RecordedRequest &request) { return reply(request); });
}

// Returns false with a message in *error when the file cannot be read or lacks a part. `error` is
// written without a null check, so the caller has to pass a valid pointer.
bool SampleServer::load(QString *error)
{
    QFile file(QDir(m_folder).filePath(QStringLiteral("content.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // With exceptions turned off, broken JSON comes back as a discarded value, which the loop
    // below reports in the same way as a missing part.
    m_content = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    // Only these five top-level names are checked. Fields inside an entry are read later through
    // operator[] on const values, which requires the key to exist, so each entry has to carry all
    // the fields its row builder reads. For broken JSON the message names "books", the first of
    // the list.
    for (const char *part : {"books", "articles", "textbook", "words", "tutor"}) {
        if (m_content.is_discarded() || !m_content.is_object() || !m_content.contains(part)) {
            *error = QStringLiteral("%1 is not the sample content (no \"%2\")").arg(file.fileName(), QLatin1String(part));
            return false;
        }
    }
    // Comes last so that no route exists for content that failed the check.
    installRoutes();
    return true;
}

bool SampleServer::listen(quint16 port) { return m_http.listen(port); }

// Builds an absolute link back to this server, where reply() serves the path from the pictures
// folder. The link carries neither signature nor token.
QString SampleServer::pictureUrl(const QString &name) const { return m_http.url(QStringLiteral("/pictures/") + name).toString(); }

QString SampleServer::mediaUrl(const QString &name) const { return m_http.url(QStringLiteral("/media/") + name).toString(); }

// Reads one file directly inside `folder`. The name must be a bare file name: a slash or two dots
// anywhere in it, even in "a..b.png", gives 404, as does a file that cannot be opened.
FakeReply SampleServer::fileReply(const QString &folder, const QString &name) const
{
    if (name.contains(QLatin1String("..")) || name.contains(QLatin1Char('/')))
        return FakeReply::withStatus(404);
    QFile file(QDir(m_folder).filePath(folder + QLatin1Char('/') + name));
    if (!file.open(QIODevice::ReadOnly))
        return FakeReply::withStatus(404);
    // The type follows from the ending, compared with case: "cover.PNG" goes out as
    // application/octet-stream.
    const QByteArray type = name.endsWith(QLatin1String(".png"))   ? "image/png"
                            : name.endsWith(QLatin1String(".mp3")) ? "audio/mpeg"
                            : name.endsWith(QLatin1String(".wav")) ? "audio/wav"
                                                                   : "application/octet-stream";
    // Byte ranges are cut by the server from the whole file: players seek that way.
    return FakeReply::withStatus(200, file.readAll(), type).withHeader("Accept-Ranges", "bytes");
}

FakeReply SampleServer::reply(const RecordedRequest &request)
{
    // Files come before the signature and token checks because their links are plain URLs that
    // carry neither. The 10 is the length of "/pictures/", as the 7 below is that of "/media/";
    // change the prefix and the number together.
    if (request.path.startsWith(QLatin1String("/pictures/")))
        return fileReply(QStringLiteral("pictures"), request.path.mid(10));
    if (request.path.startsWith(QLatin1String("/media/")))
        return fileReply(QStringLiteral("media"), request.path.mid(7));
    // Also ahead of the checks: the tutor's answer is an event stream or plain JSON, not an
    // encrypted envelope.
    if (request.path == kStreamPath)
        return tutorReply(request);

    // An empty text means that the signature holds; otherwise the text says what is wrong, and it
    // is kept in m_refusals as well as printed.
    const QString problem = wirefake::signatureProblem(request, m_secrets.salt);
    if (!problem.isEmpty()) {
        m_refusals << request.path + QStringLiteral(": ") + problem;
        QTextStream(stderr) << "sample server: refused " << request.path << ": " << problem << Qt::endl;
        return FakeReply::withStatus(403, "bad signature", "text/plain");
    }
    // A request without a token passes, since a client asking for a code or logging in has none
    // yet. A token that is sent must be in m_tokens, which phoneLogin fills.
    const QString token = QString::fromUtf8(request.header("token"));
    if (!token.isEmpty() && !m_tokens.contains(token)) {
        m_refusals << request.path + QStringLiteral(": unknown token");
        return FakeReply::envelope(std::nullopt, kLoginInvalid, std::nullopt, QStringLiteral("登录已失效，请重新登录"));
    }
    // The code request names the phone in its path.
    const QString path = request.path.startsWith(kCodePath) ? kCodePath : request.path;
    // The handler is called through this iterator into the route table, so a handler must not add
    // or remove routes.
    const auto handler = m_routes.constFind(path);
    // An unknown path still gets a successful envelope with an empty object. It is printed only
    // the first time, so a client that polls does not flood the log.
    if (handler == m_routes.cend()) {
        if (!m_unknown.contains(request.path)) {
            m_unknown.insert(request.path);
            QTextStream(stderr) << "sample server: nothing for " << request.path << Qt::endl;
        }
        return wirefake::encryptedEnvelope(Json::object(), m_secrets);
    }
    // Refusal is the only exception caught here, so a handler has to turn an expected failure into
    // one. The encryption stays in this one place, and handlers return plain JSON.
    try {
        return wirefake::encryptedEnvelope((*handler)(request), m_secrets);
    } catch (const Refusal &refusal) {
        return FakeReply::envelope(std::nullopt, refusal.code, std::nullopt, refusal.message);
    }
}

// The reasoning service: the tutor's answer to the learner's n-th message is the script's n-th
// reply (round again after the last), streamed a word at a time, or whole when not streamed.
FakeReply SampleServer::tutorReply(const RecordedRequest &request)
{
    const Json body = request.json();
    // The client sends the whole conversation each time, so the number of user messages in `input`
    // tells the turn and nothing has to be remembered between calls.
    int turns = 0;
    if (body.is_object() && body.contains("input") && body["input"].is_array())
        for (const Json &message : body["input"])
            if (message.is_object() && message.value("role", "") == "user")
                ++turns;
    const Json &replies = m_content["tutor"]["replies"];
    // Turns count from one and the script from zero. With three replies, the second message gives
    // index 1 and the fourth gives 3 % 3 = 0, the first reply again. max() covers a request
    // without a user message, and the empty check keeps the remainder from dividing by zero.
    const QString answer = replies.empty() ? QString() : q(replies[std::max(turns - 1, 0) % int(replies.size())]);
    // An absent `stream` means a whole answer. The object test has to come first, because value()
    // throws on anything that is not an object.
    if (!(body.is_object() && body.value("stream", false))) {
        return FakeReply::json(Json{{"output", Json::array({Json{{"type", "message"},
                                                                 {"content", Json::array({Json{{"type", "output_text"},
                                                                                               {"text", s(answer)}}})}}})}});
    }
    QList<QByteArray> events;
    // Each word but the last carries its following space, so a client that joins the deltas gets
    // the sentence back, with runs of spaces reduced to one.
    const QStringList words = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < words.size(); ++i)
        events << deltaEvent(words[i] + (i + 1 < words.size() ? QStringLiteral(" ") : QString()));
    // These two closing events are sent even for an empty answer, so the client still sees the
    // stream end.
    events << "data: {\"type\":\"response.completed\"}\n\n" << "data: [DONE]\n\n";
    return FakeReply::text({}, "text/event-stream").streamed(events, 120);
}

// Returns a pointer into m_content, or null when no book has the id. It stays valid until the
// content is loaded again; article(), chapter(), word() and wordNamed() work alike.
const Json *SampleServer::book(qint64 id) const
{
    for (const Json &b : m_content["books"])
        if (b["id"].get<qint64>() == id)
            return &b;
    return nullptr;
}

// A bookId of 0, which number() gives for an absent parameter, searches every book and takes the
// first chapter that matches. `owner` may be null; it is set only when a chapter is found and left
// untouched otherwise.
const Json *SampleServer::chapter(qint64 bookId, qint64 chapterId, const Json **owner) const
{
    for (const Json &b : m_content["books"]) {
        if (bookId != 0 && b["id"].get<qint64>() != bookId)
            continue;
        for (const Json &c : b["chapters"]) {
            if (c["id"].get<qint64>() == chapterId) {
                if (owner)
                    *owner = &b;
                return &c;
            }
        }
    }
    return nullptr;
}

const Json *SampleServer::article(qint64 id) const
{
    for (const Json &a : m_content["articles"])
        if (a["id"].get<qint64>() == id)
            return &a;
    return nullptr;
}

// The reverse of wordId(): 1003 - 1001 gives index 2. An id below 1001, such as the 0 of an absent
// parameter, or one past the end gives null. Reordering the words in content.json therefore
// changes their ids.
const Json *SampleServer::word(qint64 id) const
{
    const qint64 index = id - kFirstWordId;
    const Json &words = m_content["words"];
    return index >= 0 && index < qint64(words.size()) ? &words[size_t(index)] : nullptr;
}

// Cleans `name` with bare() but compares it with the entry as written, so entries must be stored
// in small letters without spaces or other signs. A name that cleans to nothing matches no entry
// that has text.
const Json *SampleServer::wordNamed(const QString &name) const
{
    const QString wanted = bare(name);
    for (const Json &w : m_content["words"])
        if (q(w["word"]) == wanted)
            return &w;
    return nullptr;
}

// Finds the word by address, not by spelling, so `w` must be a reference to an element of
// m_content["words"]. A copy of the word gives 0.
qint64 SampleServer::wordId(const Json &w) const
{
    const Json &words = m_content["words"];
    for (size_t i = 0; i < words.size(); ++i)
        if (&words[i] == &w)
            return kFirstWordId + qint64(i);
    return 0;
}

// Collects the words of the units whose id or courseId equals unitId; 0 takes the whole textbook.
// The two kinds of id share one parameter, so one unit's id should not equal another's courseId.
QList<qint64> SampleServer::unitWordIds(qint64 unitId) const
{
    QList<qint64> ids;
    for (const Json &unit : m_content["textbook"]["units"]) {
        if (unitId != 0 && unit["id"].get<qint64>() != unitId && unit["courseId"].get<qint64>() != unitId)
            continue;
        // A name without an entry is left out, so each id returned resolves in word(), and callers
        // dereference its result without a check. A word named in two units appears twice.
        for (const Json &name : unit["words"])
            if (const Json *w = wordNamed(q(name)))
                ids << wordId(*w);
    }
    return ids;
}

// Builds the listing row of a story. The collect and study marks are read from the members at each
// call, so a row must not be kept across requests.
Json SampleServer::bookRow(const Json &b) const
{
    const QString cover = pictureUrl(q(b["cover"]));
    // The cover goes out under three names. wordNum is not counted but set at 60 per chapter, so
    // four chapters give 240. The tags use Json::array because a bare pair of strings in braces
    // could be taken for an object's key and value.
    return Json{{"bookId", b["id"]},
                {"bookName", b["title"]},
                {"bookCnName", b["titleCn"]},
                {"bookEnName", b["title"]},
                {"bookUrl", s(cover)},
                {"bookImg", s(cover)},
                {"bookCover", s(cover)},
                {"bookDesc", b["desc"]},
                {"bookType", 1},
                {"wordNum", 60 * int(b["chapters"].size())},
                {"startNums", 5},
                {"clickNum", 128},
                {"collectNum", m_collected.contains(b["id"].get<qint64>()) ? 1 : 0},
                {"collectStatus", m_collected.contains(b["id"].get<qint64>()) ? 1 : 0},
                {"kindParentName", "分级故事"},
                {"kindName", b["level"]},
                {"createTime", s(QDate::currentDate().toString(Qt::ISODate))},
                {"studyStatus", m_recentBooks.contains(b["id"].get<qint64>()) ? 1 : 0},
                {"bookTagList", Json::array({b["level"], "故事"})}};
}

// The counterpart of bookRow() for an article, with the article's id sent as bookId. Both look
// into the same m_collected, so article ids and book ids must not overlap.
Json SampleServer::articleRow(const Json &a) const
{
    // Here the words really are counted: pieces between spaces, over each sentence of each
    // paragraph, where a paragraph is an array of sentences.
    int words = 0;
    for (const Json &paragraph : a["paragraphs"])
        for (const Json &sentence : paragraph)
            words += int(q(sentence["en"]).split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    const qint64 id = a["id"].get<qint64>();
    return Json{{"bookId", id},
                {"bookCnName", a["titleCn"]},
                {"bookEnName", a["title"]},
                {"bookImg", s(pictureUrl(q(a["picture"])))},
                {"bookType", 1},
                {"clickNum", 64},
                {"collectStatus", m_collected.contains(id) ? 1 : 0},
                {"createTime", s(QDate::currentDate().toString(Qt::ISODate))},
                {"kindName", a["kind"]},
                {"kindParentName", "时文阅读"},
                {"wordNum", words},
                {"studyStatus", m_recentArticles.contains(id) ? 1 : 0}};
}

// The listing row of a word. `w` must be an element of the content, because the id comes from
// wordId(). That one id is sent under four names, and a word counts as collected exactly when it
// is in m_newWords.
Json SampleServer::wordRow(const Json &w) const
{
    const qint64 id = wordId(w);
    const QString audio = mediaUrl(q(w["audio"]));
    return Json{{"wordsBasicId", id},
                {"wordId", id},
                {"autoId", id},
                {"bookWordId", id},
                {"wordName", w["word"]},
                {"wordSymbolEn", w["phonetic"]},
                {"wordSymbolUs", w["phonetic"]},
                {"wordTranslate", s(meaningText(w))},
                {"wordTranslateList", w["meaning"]},
                {"wordVoiceEn", s(audio)},
                {"wordVoiceUs", s(audio)},
                {"wordImg", s(pictureUrl(q(w["picture"])))},
                {"newWordStatus", m_newWords.contains(id) ? 1 : 0},
                {"collectStatus", m_newWords.contains(id) ? 1 : 0},
                {"studyStatus", m_plan && m_plan->learned.contains(id) ? 1 : 0},
                {"masterStatus", 0},
                {"showDateStr", s(QDate::currentDate().toString(QStringLiteral("yyyy年M月d日")))}};
}

// The full card of a word: sounds, picture, example sentence and a quiz on its meaning. As with
// wordRow(), `w` must be an element of the content and not a copy.
Json SampleServer::wordDetail(const Json &w) const
{
    const qint64 id = wordId(w);
    const QString audio = mediaUrl(q(w["audio"]));
    // The right answer goes in first and the wrong ones after it; the rotation by id % 4 then
    // moves it. For 1001 the remainder is 1 and the right answer ends up last, for 1002 it comes
    // third, and for 1004 it stays first. The same word always shows the same order.
    Json options = Json::array({Json{{"chineseWordTranslate", s(meaningText(w))}, {"rightFlg", true}}});
    const Json &words = m_content["words"];
    // Wrong answers come from every seventh word onward, wrapping at the end. With 30 words, word
    // 1001 takes indexes 7, 14 and 21, and word 1030 takes 6, 13 and 20. The address test skips
    // the word itself when a step lands on it. The rotation counts on a full set of four.
    for (size_t k = 1; options.size() < 4 && k < words.size(); ++k) {
        const Json &other = words[(size_t(id - kFirstWordId) + k * 7) % words.size()];
        if (&other != &w)
            options.push_back(Json{{"chineseWordTranslate", s(meaningText(other))}, {"rightFlg", false}});
    }
    // The right answer stands at a place of its own for each word.
    std::rotate(options.begin(), options.begin() + (id % 4), options.end());
    // The word is sent as a single syllable, so the highlight colour covers all of it.
    const Json syllable{{"wordsLetter", w["word"]}, {"wordsTopShowColor", kHighlight}, {"wordsSymbolColor", kHighlight},
                        {"letterSymbol", w["phonetic"]}, {"letterVoice", s(audio)}};
    // A word's `sentence` is a pair, English at 0 and Chinese at 1.
    return Json{{"autoId", id},
                {"wordsBasicId", id},
                {"wordName", w["word"]},
                {"wordBookTranslateList", w["meaning"]},
                {"wordVoiceEn", s(audio)},
                {"wordVoiceUs", s(audio)},
                {"wordSymbolEn", w["phonetic"]},
                {"wordSymbolUs", w["phonetic"]},
                {"newWordStatus", m_newWords.contains(id) ? 1 : 0},
                {"studyStatus", m_plan && m_plan->learned.contains(id) ? 1 : 0},
                {"enWordsStatus", 3},
                {"enSyllableSplitData", Json{{"letterSplitDataList", Json::array({syllable})}}},
                {"wordsImage", s(pictureUrl(q(w["picture"])))},
                {"senWordColor", kHighlight},
                {"bookWordsSentencesDataList",
                 Json::array({Json{{"name", w["sentence"][0]},
                                   {"textList", tokens(q(w["sentence"][0]))},
                                   {"textVoiceEn", s(mediaUrl(q(w["sentenceAudio"])))},
                                   {"textCh", w["sentence"][1]}}})},
                {"optionsList", options}};
}

// Cards for a list of ids plus the place of the word to open. An id that is not in the list gives
// -1 from indexOf, which is raised to 0, so the first card opens.
Json SampleServer::wordDetails(const QList<qint64> &ids, qint64 current) const
{
    Json list = Json::array();
    for (qint64 id : ids)
        if (const Json *w = word(id))
            list.push_back(wordDetail(*w));
    // The index is a position in `ids`, not in the cards, and the two agree only while each id
    // resolves. The lists passed in keep to that: they hold ids from wordId() or ids checked with
    // word().
    return Json{{"data", list}, {"wordIndex", std::max<qsizetype>(ids.indexOf(current), 0)}};
}

// The short form of wordDetails(), with names only, for the same ids and the same index. Note the
// other key, wordsIndex with an s.
Json SampleServer::topList(const QList<qint64> &ids, qint64 current) const
{
    Json list = Json::array();
    for (qint64 id : ids)
        if (const Json *w = word(id))
            list.push_back(Json{{"wordsBasicId", id}, {"bookWordId", id}, {"wordName", (*w)["word"]}});
    return Json{{"topList", list}, {"wordsIndex", std::max<qsizetype>(ids.indexOf(current), 0)}};
}

// The one textbook, under the names that several routes expect; planBook() picks its fields from
// here. wordsNum counts the content's whole word list, not the words named by the units.
Json SampleServer::textbookJson() const
{
    const Json &t = m_content["textbook"];
    return Json{{"bookId", t["id"]},
                {"autoId", t["id"]},
                {"bookName", t["name"]},
                {"bookCover", s(pictureUrl(q(t["cover"])))},
                {"bookDesc", "两个单元，三十个单词"},
                {"bookTypeName", t["typeName"]},
                {"typeName", t["typeName"]},
                {"grade", t["grade"]},
                {"gradeName", t["gradeName"]},
                {"kindId", 1},
                {"unitNum", t["units"].size()},
                {"wordsNum", m_content["words"].size()},
                {"chapterNum", t["units"].size()}};
}

// The caller chooses the id, since sentences have none in the content.
Json SampleServer::sentenceJson(qint64 id, const Json &sentence) const
{
    const QString english = q(sentence["en"]);
    return Json{{"sentenceId", id},
                {"sentenceEn", s(english)},
                {"sentenceCn", sentence["cn"]},
                {"startMillisecond", sentence["startMs"]},
                {"textList", tokens(english)}};
}

Json SampleServer::articleDetail(const Json &a) const
{
    const QString audio = mediaUrl(q(a["audio"]));
    Json sentences = Json::array();
    Json paragraphs = Json::array();
    // Sentence ids are made from the article's: article 7 numbers its sentences 701, 702 and so
    // on. A hundred fit before they would run into those of article 8.
    qint64 sentenceId = a["id"].get<qint64>() * 100;
    // Paragraphs count from 1 by themselves, although they too are sent as sentenceId.
    qint64 paragraphId = 0;
    for (const Json &paragraph : a["paragraphs"]) {
        QStringList english, chinese;
        for (const Json &sentence : paragraph) {
            const qint64 start = sentence["startMs"].get<qint64>();
            Json row = sentenceJson(++sentenceId, sentence);
            // There is one recording, so all four voices get the same start, in milliseconds as
            // enMaleMs and as clock text as enMaleTime, and likewise for the others.
            for (const char *voice : {"enMale", "enFemale", "usMale", "usFemale"}) {
                row[std::string(voice) + "Ms"] = start;
                row[std::string(voice) + "Time"] = s(clockText(start));
            }
            row["startMillisecondEn"] = start;
            sentences.push_back(row);
            english << q(sentence["en"]);
            chinese << q(sentence["cn"]);
        }
        // English sentences are joined with a space, Chinese ones directly, as Chinese text puts
        // none between sentences.
        paragraphs.push_back(Json{{"sentenceId", ++paragraphId},
                                  {"sentenceEn", s(english.join(QLatin1Char(' ')))},
                                  {"sentenceCn", s(chinese.join(QString()))},
                                  {"textList", tokens(english.join(QLatin1Char(' ')))}});
    }
    Json preview = Json::array();
    for (const Json &name : a["keyWords"])
        preview.push_back(Json{{"wordName", name}});
    Json phrases = Json::array();
    // A phrase is a pair, English at 0 and Chinese at 1.
    for (const Json &phrase : a["phrases"]) {
        Json parts = Json::array();
        for (const QString &part : q(phrase[0]).split(QLatin1Char(' ')))
            parts.push_back(s(part));
        phrases.push_back(Json{{"words", phrase[0]}, {"wordsList", parts}, {"translation", phrase[1]}});
    }
    // The detail starts as the listing row and update() adds the rest; a key present in both would
    // take the later value.
    Json detail = articleRow(a);
    detail.update(Json{{"bookEnNameWordList", tokens(q(a["title"]))},
                       {"previewWordList", preview},
                       {"extensiveList", paragraphs},
                       {"specialWords", phrases},
                       {"senList", sentences},
                       {"bookUrl", s(audio)},
                       {"voiceEnMale", s(audio)},
                       {"voiceEnFemale", s(audio)},
                       {"voiceUsMale", s(audio)},
                       {"voiceUsFemale", s(audio)},
                       {"titleEnMale", s(audio)},
                       {"titleUsMale", s(audio)}});
    return detail;
}

// The exercises and word list that go with an article. A key word without an entry in the words is
// left out here, though articleDetail() still names it in its preview.
Json SampleServer::articleOther(const Json &a) const
{
    Json words = Json::array();
    for (const Json &name : a["keyWords"])
        if (const Json *w = wordNamed(q(name)))
            words.push_back(wordRow(*w));
    Json exercises = Json::array();
    int order = 0;
    for (const Json &question : a["questions"]) {
        Json options = Json::array();
        // Options get their letters by position, "A" for the first and "B" for the second, while
        // `ans` is passed on just as the content has it.
        char key = 'A';
        for (const Json &option : question["opts"])
            options.push_back(Json{{"k", std::string(1, key++)}, {"en", option}});
        exercises.push_back(Json{{"orderNum", ++order},
                                 {"q_en", question["q"]},
                                 {"opts", options},
                                 {"ans", question["ans"]},
                                 {"desc", question["desc"]}});
    }
    Json phrases = Json::array();
    // The counter is used a second time, so it has to go back to 0 for the phrases to start at 1
    // again.
    order = 0;
    for (const Json &phrase : a["phrases"])
        phrases.push_back(Json{{"orderNum", ++order}, {"phrEn", phrase[0]}, {"phrCn", phrase[1]}, {"collectStatus", 0}});
    return Json{{"wordList", words}, {"exercisesList", exercises}, {"phraseList", phrases}, {"sentenceList", Json::array()}};
}

// The textbook as the plan pages name it: the count that textbookJson() calls wordsNum is
// bookWordsNum here, and loginPlanBookInfo reads it back under that name.
Json SampleServer::planBook() const
{
    const Json book = textbookJson();
    return Json{{"bookId", book["bookId"]},
                {"bookName", book["bookName"]},
                {"bookCover", book["bookCover"]},
                {"bookTypeName", book["bookTypeName"]},
                {"bookWordsNum", book["wordsNum"]},
                {"showStatus", 1},
                {"typeId", 1},
                {"stageId", 1}};
}

// Fills the route table. Handlers read m_content and the members when they run, not now, so each
// answer shows the current state. Helper lambdas such as `kinds` or `notebook` are captured by
// copy, because the locals are gone by the time a request arrives.
void SampleServer::installRoutes()
{
    // Acknowledges a call without storing anything.
    const auto ok = [](const RecordedRequest &) { return Json(true); };
    const auto emptyList = [](const RecordedRequest &) { return Json{{"dataList", Json::array()}, {"totalSize", 0}}; };

    // Login by SMS code and the learner.
    route(kCodePath, [](const RecordedRequest &request) {
        // Nothing is sent to a phone: the code is printed on standard output. The handler reads
        // request.path, which still has the number at its end, as reply() shortens only its lookup
        // key.
        QTextStream(stdout) << "sample server: SMS code for " << request.path.mid(kCodePath.size()) << ": " << kCode << Qt::endl;
        return Json(true);
    });
    route(QStringLiteral("/person-info/phoneLogin"), [this](const RecordedRequest &request) {
        const Json body = request.json();
        // An absent code becomes a null value and then empty text. A code sent as a JSON number
        // reads as empty as well, so it has to be a string.
        if (!body.is_object() || q(body.value("code", Json())) != kCode)
            throw Refusal{kServerError, QStringLiteral("验证码不正确（样例服务器的验证码是 %1）").arg(kCode)};
        // Random key bytes serve as the token. Hex keeps it plain ASCII, fit for the header in
        // which the client sends it back.
        const QString token = QString::fromLatin1(wirefake::WireSecrets::random().key.toHex());
        // Stored before the answer goes out, so the client's next request passes the check in
        // reply(). Earlier tokens are kept, and several logins can be in use at once.
        m_tokens.insert(token);
        const QString phone = q(body.value("phone", Json()));
        // Only the ends of the number are shown: 12345678901 becomes 123****8901.
        return Json{{"domainId", "sample-learner"}, {"token", s(token)}, {"nickName", "样例同学"},
                    {"userPhone", s(phone.left(3) + QStringLiteral("****") + phone.right(4))},
                    {"avatarUrl", s(pictureUrl(QStringLiteral("avatar.png")))}};
    });
    // The learner is the same whatever the token; the token itself is echoed from the request's
    // header.
    route(QStringLiteral("/user-info/getUserDetail"), [this](const RecordedRequest &request) {
        return Json{{"domainId", "sample-learner"}, {"token", s(QString::fromUtf8(request.header("token")))},
                    {"nickName", "样例同学"}, {"userPhone", "138****8000"},
                    {"avatarUrl", s(pictureUrl(QStringLiteral("avatar.png")))}};
    });
    route(QStringLiteral("/person-info/userMenu"), [](const RecordedRequest &) { return Json::array(); });
    route(QStringLiteral("/user-info/judgeUserJumpWx"), [](const RecordedRequest &) { return Json{{"addReal", 0}}; });
    route(QStringLiteral("/person-info/getAddClassListData"), [](const RecordedRequest &) {
        Json grades = Json::array();
        const char *names[] = {"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"};
        for (int i = 0; i < 6; ++i)
            grades.push_back(Json{{"index", i + 1}, {"gradeType", std::to_string(i + 1)}, {"gradeName", names[i]}});
        // The doubled braces around "data" make an object with that single key, which wraps the
        // list of grades.
        return Json{{"title", "选择年级"},
                    {"data", Json::array({Json{{"typeKind", 1}, {"name", "小学"}, {"icon", ""}, {"gradeData", {{"data", grades}}}}})}};
    });
    // These calls get a plain true, and what they send is not kept.
    for (const char *path : {"/user-info/addSimpleKfRecode", "/user-info/updateUserInfo", "/user-info/userLogOffAccount",
                             "/user-info/addUserReport", "/feedback/addFeedBack", "/textbook/addChoice",
                             "/book-info/addBookInfoWrong", "/swStudy/studyExerciseCompleted",
                             "/shadowing/saveUserReadShadowing"})
        route(QString::fromLatin1(path), ok);
    route(QStringLiteral("/ability/getNowTimestamp"),
          [](const RecordedRequest &) { return Json{{"timestamp", QDateTime::currentSecsSinceEpoch()}}; });
    route(QStringLiteral("/app-version/judgeAppBrandUpdate"), [](const RecordedRequest &) { return Json::object(); });
    route(QStringLiteral("/feedback/findFeedBack"), [](const RecordedRequest &) { return Json(0); });
    route(QStringLiteral("/feedback/pageFeedback"), emptyList);

    // The reading home: the stories as a block and as kinds, and the first story's chapters.
    const auto books = [this]() {
        // Rebuilt at each call, so that collecting a book shows at once in the next list.
        Json rows = Json::array();
        for (const Json &b : m_content["books"])
            rows.push_back(bookRow(b));
        return rows;
    };
    const auto kinds = [this]() {
        Json list = Json::array();
        // Ids run from 1 to 4. Braced initialisers are evaluated from left to right, so the
        // pictures already see the raised id: kinds 1 to 4 take pictures 1, 1, 2 and 3.
        qint64 id = 0;
        for (const char *name : {"分级故事", "一级", "二级", "三级"}) {
            list.push_back(Json{{"kindId", ++id}, {"kindName", name}, {"parentId", 0},
                                {"kindImage", s(pictureUrl(QStringLiteral("book-%1.png").arg(std::max<qint64>(id - 1, 1))))},
                                {"kindImg", s(pictureUrl(QStringLiteral("book-%1.png").arg(std::max<qint64>(id - 1, 1))))},
                                {"kindChildList", Json::array()}, {"childKindList", Json::array()}});
        }
        return list;
    };
    route(QStringLiteral("/home-info/getHomeDataInfo"), [this, kinds](const RecordedRequest &) {
        Json stories = Json::array();
        for (const Json &b : m_content["books"])
            stories.push_back(Json{{"dataId", b["id"]}, {"dataImage", s(pictureUrl(q(b["cover"])))}, {"title", b["title"]},
                                   {"secondTitle", b["titleCn"]}});
        // The first story fills the second block and the banner, so the content needs at least one
        // book. Its chapters are shown with the book's cover.
        const Json &first = m_content["books"][0];
        Json chapters = Json::array();
        for (const Json &c : first["chapters"])
            chapters.push_back(Json{{"dataId", c["id"]}, {"dataImage", s(pictureUrl(q(first["cover"])))}, {"title", c["title"]},
                                    {"secondTitle", first["title"]}});
        return Json{{"allKindList", kinds()},
                    {"homeKindList", Json::array({Json{{"type", 3}, {"kindName", "分级故事"}, {"bookType", 1}, {"kindId", 1},
                                                       {"bookInfoList", stories}},
                                                  Json{{"type", 1}, {"kindName", "本周热读"}, {"bookType", 2}, {"kindId", 1},
                                                       {"bookId", first["id"]}, {"bookInfoList", chapters}}})}};
    });
    route(QStringLiteral("/home-info/getBannerList"), [this](const RecordedRequest &) {
        return Json::array({Json{{"bannerImg", s(pictureUrl(QStringLiteral("banner.png")))}, {"type", 2},
                                 {"bookId", m_content["books"][0]["id"]}}});
    });
    for (const char *path : {"/home-info/getAllKindInfo", "/home-info/getStudyAllKindInfo", "/home-info/getHomeMoreKindInfo"})
        route(QString::fromLatin1(path), [kinds](const RecordedRequest &) { return kinds(); });
    for (const char *path : {"/home-info/getKindBookList", "/home-info/getHomeMoreKindBookList"}) {
        route(QString::fromLatin1(path), [this, books](const RecordedRequest &request) {
            // Everything fits on page one. Later pages are empty, which tells a client that loads
            // on scrolling to stop, but still give the full number of books.
            if (number(request, "pageNo", 1) > 1)
                return Json{{"dataList", Json::array()}, {"totalSize", m_content["books"].size()}};
            // Kind 1, or none, lists all stories. A higher kind stands for the one book whose id
            // is one less, so kind 3 gives book 2. This ties the ids in `kinds` to the book ids in
            // the content.
            const qint64 kind = number(request, "kindId", 1);
            Json rows = Json::array();
            for (const Json &row : books())
                if (kind <= 1 || row["bookId"].get<qint64>() == kind - 1)
                    rows.push_back(row);
            return Json{{"dataList", rows}, {"totalSize", rows.size()}};
        });
    }
    route(QStringLiteral("/home-info/bookSearchList"), [this](const RecordedRequest &request) {
        // An empty search matches every story. English titles are compared without regard to case.
        // From page two on, the rows and so totalSize too are empty.
        const QString wanted = text(request, "bookName").trimmed();
        Json rows = Json::array();
        if (number(request, "pageNo", 1) <= 1)
            for (const Json &b : m_content["books"])
                if (wanted.isEmpty() || q(b["title"]).contains(wanted, Qt::CaseInsensitive) || q(b["titleCn"]).contains(wanted))
                    rows.push_back(bookRow(b));
        return Json{{"dataList", rows}, {"totalSize", rows.size()}};
    });

    // Books and chapters.
    route(QStringLiteral("/book-info/bookDetailData"), [this](const RecordedRequest &request) {
        // An absent bookId reads as 0; if no book has the id, the request is refused.
        const Json *b = book(number(request, "bookId"));
        if (!b)
            throw Refusal{kServerError, QStringLiteral("没有这本书")};
        Json detail = bookRow(*b);
        Json chapters = Json::array();
        // A length goes out in whole seconds and as clock text cut to five characters: 65250 ms
        // gives 65 and "01:05", which holds for chapters under 100 minutes.
        for (const Json &c : (*b)["chapters"])
            chapters.push_back(Json{{"catalogueId", c["id"]}, {"catalogueName", c["title"]},
                                    {"duration", c["durationMs"].get<qint64>() / 1000},
                                    {"durationStr", s(clockText(c["durationMs"].get<qint64>()).left(5))},
                                    {"clickNum", 32}});
        detail["title"] = (*b)["title"];
        detail["chapterNum"] = chapters.size();
        detail["catalogueDtoList"] = chapters;
        return detail;
    });
    route(QStringLiteral("/book-info/catalogueDetailData"), [this](const RecordedRequest &request) {
        // chapter() sets `owner` whenever it finds one, so after the null check on `c` it can be
        // dereferenced too.
        const Json *owner = nullptr;
        const Json *c = chapter(number(request, "bookId"), number(request, "catalogueId"), &owner);
        if (!c)
            throw Refusal{kServerError, QStringLiteral("没有这一章")};
        const qint64 bookId = (*owner)["id"].get<qint64>();
        // Removing before prepending moves the book to the front without a second entry, so the
        // list runs from the latest read to the oldest. Opening a chapter does this; viewing the
        // book's details does not.
        m_recentBooks.removeAll(bookId);
        m_recentBooks.prepend(bookId);
        Json sentences = Json::array();
        // The same numbering as in articleDetail(): chapter 12 has sentences 1201, 1202 and so on.
        qint64 id = (*c)["id"].get<qint64>() * 100;
        for (const Json &sentence : (*c)["sentences"])
            sentences.push_back(sentenceJson(++id, sentence));
        return Json{{"catalogueId", (*c)["id"]},
                    {"catalogueName", (*c)["title"]},
                    {"catalogueTitle", (*c)["title"]},
                    {"duration", (*c)["durationMs"].get<qint64>() / 1000},
                    {"mediaType", 1},
                    {"mediaUrl", s(mediaUrl(q((*c)["audio"])))},
                    {"mediaImage", s(pictureUrl(q((*owner)["cover"])))},
                    {"sentenceDtoList", sentences}};
    });
    route(QStringLiteral("/book-info/catalogueWordPageList"), [this](const RecordedRequest &request) {
        Json rows = Json::array();
        const Json *c = chapter(number(request, "bookId"), number(request, "catalogueId"));
        if (c && number(request, "pageNo", 1) <= 1) {
            // Lists each known word of the chapter once, in the order of first appearance. Tokens
            // still carry punctuation, which wordNamed() strips, so "Cat," and "cat" lead to the
            // same entry.
            QList<qint64> seen;
            for (const Json &sentence : (*c)["sentences"])
                for (const QString &token : q(sentence["en"]).split(QLatin1Char(' ')))
                    if (const Json *w = wordNamed(token); w && !seen.contains(wordId(*w))) {
                        seen << wordId(*w);
                        rows.push_back(wordRow(*w));
                    }
        }
        return Json{{"dataList", rows}, {"totalSize", rows.size()}};
    });
    route(QStringLiteral("/word-info/findWordsMeaning"), [this](const RecordedRequest &request) {
        // A word without an entry is a normal answer with existStatus 0 and not a refusal, so the
        // client can show the message in place.
        const Json *w = wordNamed(text(request, "wordsName"));
        if (!w)
            return Json{{"wordName", s(bare(text(request, "wordsName")))}, {"existStatus", 0},
                        {"existMessage", "样例内容里没有这个词"}};
        Json row = wordRow(*w);
        Json meanings = Json::array();
        for (const Json &meaning : (*w)["meaning"]) {
            const QString m = q(meaning);
            // A meaning such as "n. 猫" is split at its first space into "n." and "猫". Without a
            // space indexOf gives -1, and then both left(-1) and mid(0) return the whole text.
            const qsizetype space = m.indexOf(QLatin1Char(' '));
            meanings.push_back(Json{{"wordPos", s(m.left(space))}, {"wordMeaning", s(m.mid(space + 1))}});
        }
        row["wordMeaningsList"] = meanings;
        row["existStatus"] = 1;
        return row;
    });
    route(QStringLiteral("/book-info/wordsDetailInfo"), [this](const RecordedRequest &request) {
        const Json *w = word(number(request, "wordsBasicId"));
        return w ? wordDetail(*w) : Json::object();
    });

    // Collected and recent books.
    route(QStringLiteral("/user-collect-info/collectBook"), [this](const RecordedRequest &request) {
        // Takes the id of a book or of an article. It is not checked against the content; an id
        // that fits neither stays in the set but never shows, because the list below walks the
        // content.
        m_collected.insert(number(request, "bookId"));
        return Json(true);
    });
    route(QStringLiteral("/user-collect-info/cancelCollectBook"), [this](const RecordedRequest &request) {
        m_collected.remove(number(request, "bookId"));
        return Json(true);
    });
    route(QStringLiteral("/user-collect-info/collectBookList"), [this](const RecordedRequest &request) {
        Json rows = Json::array();
        if (number(request, "pageNo", 1) <= 1) {
            // The order is that of the content, stories before articles, not the order of
            // collecting.
            for (const Json &b : m_content["books"])
                if (m_collected.contains(b["id"].get<qint64>()))
                    rows.push_back(bookRow(b));
            for (const Json &a : m_content["articles"])
                if (m_collected.contains(a["id"].get<qint64>()))
                    rows.push_back(articleRow(a));
        }
        return Json{{"dataList", rows}, {"totalSize", rows.size()}};
    });
    route(QStringLiteral("/user-collect-info/lastReadBookList"), [this](const RecordedRequest &request) {
        Json rows = Json::array();
        if (number(request, "pageNo", 1) <= 1)
            for (qint64 id : m_recentBooks)
                if (const Json *b = book(id))
                    rows.push_back(bookRow(*b));
        return Json{{"dataList", rows}, {"totalSize", rows.size()}};
    });
    route(QStringLiteral("/user-collect-info/lastSwReadBookDaysList"), [this](const RecordedRequest &request) {
        Json rows = Json::array();
        if (number(request, "pageNo", 1) <= 1)
            for (qint64 id : m_recentArticles)
                if (const Json *a = article(id))
                    rows.push_back(articleRow(*a));
        Json days = Json::array();
        // No reading dates are kept, so all recent articles are listed under today. With none
        // there is no day at all, rather than a day with an empty list.
        if (!rows.empty())
            days.push_back(Json{{"date", s(QDate::currentDate().toString(Qt::ISODate))}, {"bookInfoList", rows}});
        return Json{{"dataList", days}};
    });
    route(QStringLiteral("/user-collect-info/getUserVideoCourseList"), emptyList);

    // Articles.
    const auto articles = [this]() {
        Json rows = Json::array();
        for (const Json &a : m_content["articles"])
            rows.push_back(articleRow(a));
        return rows;
    };
    route(QStringLiteral("/swHome/swHomeData"), [this](const RecordedRequest &) {
        Json list = Json::array();
        // Each article is a kind of its own, numbered from 21 in content order. swBookListByKind
        // counts in the same way to find it again, so the two starting numbers must stay equal.
        qint64 id = 20;
        for (const Json &a : m_content["articles"])
            list.push_back(Json{{"kindId", ++id}, {"kindName", a["kind"]}, {"kindImg", s(pictureUrl(q(a["picture"])))},
                                {"childKindList", Json::array()}});
        const std::string banner = s(pictureUrl(QStringLiteral("banner.png")));
        return Json{{"kindList", list}, {"realExamBannerUrl", banner}, {"realExamBannerPadUrl", banner},
                    {"realExamBannerLandscapeUrl", banner}};
    });
    route(QStringLiteral("/swHome/swBookListByTime"), [articles](const RecordedRequest &) {
        return Json{{"dateTime", s(QDate::currentDate().toString(Qt::ISODate))}, {"bookInfoList", articles()}};
    });
    route(QStringLiteral("/swHome/swBookListByKind"), [this](const RecordedRequest &request) {
        const qint64 kind = number(request, "kindId");
        Json rows = Json::array();
        qint64 id = 20;
        // The increment stands left of the || so that it happens for each article, whatever the
        // kind. Kind 22 gives the second article, and 0 or none gives all.
        if (number(request, "pageNo", 1) <= 1)
            for (const Json &a : m_content["articles"])
                if (++id == kind || kind == 0)
                    rows.push_back(articleRow(a));
        return Json{{"bookInfoList", rows}, {"totalNum", rows.size()}, {"dataList", rows}, {"totalSize", rows.size()}};
    });
    route(QStringLiteral("/swHome/swBookTimeList"),
          [](const RecordedRequest &) { return Json::array({s(QDate::currentDate().toString(Qt::ISODate))}); });
    route(QStringLiteral("/swHome/swBookHistoryTimeList"), [](const RecordedRequest &) { return Json{{"dataList", Json::array()}}; });
    route(QStringLiteral("/swBook/swSearchBook"), [this](const RecordedRequest &request) {
        const QString wanted = text(request, "bookName").trimmed();
        Json rows = Json::array();
        if (number(request, "pageNo", 1) <= 1)
            for (const Json &a : m_content["articles"])
                if (wanted.isEmpty() || q(a["title"]).contains(wanted, Qt::CaseInsensitive) || q(a["titleCn"]).contains(wanted))
                    rows.push_back(articleRow(a));
        return Json{{"bookInfoList", rows}, {"totalNum", rows.size()}, {"dataList", rows}, {"totalSize", rows.size()}};
    });
    route(QStringLiteral("/swBook/swBookReadDetail"), [this](const RecordedRequest &request) {
        const Json *a = article(number(request, "bookId"));
        if (!a)
            throw Refusal{kServerError, QStringLiteral("没有这篇文章")};
        const qint64 id = (*a)["id"].get<qint64>();
        // Moves the article to the front before the detail is built, so the answer already has
        // studyStatus 1.
        m_recentArticles.removeAll(id);
        m_recentArticles.prepend(id);
        return articleDetail(*a);
    });
    route(QStringLiteral("/swBook/swBookReadOtherDetail"), [this](const RecordedRequest &request) {
        const Json *a = article(number(request, "bookId"));
        // An unknown article gives an empty object here, while swBookReadDetail refuses it.
        return a ? articleOther(*a) : Json::object();
    });
    route(QStringLiteral("/real-exam-info/realExamListByKind"),
          [](const RecordedRequest &) { return Json{{"bookInfoList", Json::array()}, {"totalNum", 0}}; });
    route(QStringLiteral("/swStudy/studyRecord"), [this](const RecordedRequest &) {
        // readingCount is the number of different articles opened, since the list holds no article
        // twice.
        return Json{{"persistingDays", 1}, {"readingCount", m_recentArticles.size()}, {"dubbingNum", 0}, {"answerRate", "0"}};
    });
    route(QStringLiteral("/swStudy/studyReadBookDaysList"), [](const RecordedRequest &) { return Json{{"dataList", Json::array()}}; });
    route(QStringLiteral("/swStudy/studyBookList"), [](const RecordedRequest &) { return Json{{"bookInfoList", Json::array()}}; });

    // The textbook.
    route(QStringLiteral("/textbook/loadHomeTextBook"), [this](const RecordedRequest &) { return textbookJson(); });
    const auto grades = [this](const RecordedRequest &) {
        // Both grade routes share this. The keys are the numbers 1 to 6 as text, and the
        // textbook's cover serves as the icon.
        Json list = Json::array();
        const char *names[] = {"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"};
        for (int i = 0; i < 6; ++i)
            list.push_back(Json{{"key", std::to_string(i + 1)}, {"value", names[i]}});
        const std::string icon = s(pictureUrl(q(m_content["textbook"]["cover"])));
        return Json::array({Json{{"iconImg", icon}, {"textImg", icon}, {"list", list}}});
    };
    route(QStringLiteral("/textbook/getReadHomeGradeList"), grades);
    route(QStringLiteral("/textbook/loadBookGradeList"), grades);
    route(QStringLiteral("/textbook/loadBookKindByGrade"), [this](const RecordedRequest &) {
        const Json book = textbookJson();
        // The single textbook is wrapped in the nested lists of stages, series and types that the
        // client walks through.
        return Json{{"id", 1}, {"name", "小学"}, {"showStatus", 1}, {"stageType", 1},
                    {"bookStageResults",
                     Json::array({Json{{"id", 5}, {"name", "样书"}, {"showStatus", 1}, {"stageType", 1}, {"type", 1},
                                       {"bookTypeList", Json::array({Json{{"autoId", 1}, {"typeName", book["typeName"]},
                                                                          {"bookList", Json::array({book})}}})},
                                       {"sefBookList", Json::array()}}})}};
    });
    route(QStringLiteral("/unit/getBookUnitInfo"), [this](const RecordedRequest &) {
        const Json book = textbookJson();
        Json units = Json::array();
        for (const Json &unit : m_content["textbook"]["units"])
            units.push_back(Json{{"unitId", unit["id"]}, {"courseId", unit["courseId"]}, {"unitName", unit["name"]},
                                 {"wordNum", unit["words"].size()}});
        return Json{{"bookId", book["bookId"]}, {"bookName", book["bookName"]}, {"bookCover", book["bookCover"]}, {"unitList", units}};
    });
    route(QStringLiteral("/unit/getBookUnitPageAllList"), [this](const RecordedRequest &request) {
        // Each unit reads its words' example sentences, five to a page.
        const QList<qint64> ids = unitWordIds(number(request, "unitId"));
        Json pages = Json::array();
        // Twelve words make pages of 5, 5 and 2, named "Part A", "Part B" and "Part C", the last
        // from 'A' + 10 / 5. A unit without words gives an empty list.
        for (int first = 0; first < ids.size(); first += 5) {
            Json sentences = Json::array();
            for (int k = first; k < std::min<int>(first + 5, int(ids.size())); ++k) {
                // Dereferenced without a check because unitWordIds() returns only ids that
                // resolve.
                const Json &w = *word(ids[k]);
                const QString english = q(w["sentence"][0]);
                const QStringList parts = english.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                Json timings = Json::array();
                // The times are not measured but spread evenly at 350 per word, so the third word
                // runs from 700 to 1050. The split is the same as in tokens(), which keeps one
                // timing for each entry of textList.
                for (int i = 0; i < parts.size(); ++i)
                    timings.push_back(Json{{"word", s(parts[i])}, {"beginTime", i * 350}, {"endTime", (i + 1) * 350}});
                const std::string voice = s(mediaUrl(q(w["sentenceAudio"])));
                sentences.push_back(Json{{"sentenceId", ids[k]}, {"nameEn", s(english)}, {"nameCn", w["sentence"][1]},
                                         {"voiceUrl", voice}, {"voiceUsUrl", voice}, {"textList", tokens(english)},
                                         {"sentenceWordsTimeData", timings}});
            }
            pages.push_back(Json{{"pageName", "Part " + std::string(1, char('A' + first / 5))}, {"sentenceList", sentences}});
        }
        return pages;
    });
    route(QStringLiteral("/textbook/getBookCourseWordsListByPage"), [this](const RecordedRequest &request) {
        const QList<qint64> ids = unitWordIds(number(request, "courseId"));
        // The list is paged by id, not by page number: a client that sends the last id it got, say
        // 1010, continues with 1011. This needs the units to name their words in the order of the
        // content, so that ids rise. Without the parameter it starts at the beginning.
        const qint64 after = number(request, "startWordsId");
        const qint64 size = number(request, "pageSize", 50);
        Json rows = Json::array();
        for (qint64 id : ids)
            if (id > after && qint64(rows.size()) < size)
                rows.push_back(wordRow(*word(id)));
        return Json{{"bookCourseWordsListDtoList", rows}, {"wordsTotal", ids.size()}};
    });
    route(QStringLiteral("/textbook/getBookCourseWordsDetailTopList"), [this](const RecordedRequest &request) {
        // This caller takes the bare list, so the index that topList() adds is dropped.
        return topList(unitWordIds(number(request, "courseId")), number(request, "wordsBasicId"))["topList"];
    });
    route(QStringLiteral("/unit/getBookDisclaimerData"), [](const RecordedRequest &) { return Json::object(); });

    // New words.
    route(QStringLiteral("/user-new-word/addNewWord"), [this](const RecordedRequest &request) {
        const qint64 id = number(request, "wordsBasicId");
        // Only ids that resolve get in, which is why the list route below dereferences word(id)
        // unchecked. The test for duplicates keeps each word once, and the newest stands first.
        if (word(id) && !m_newWords.contains(id))
            m_newWords.prepend(id);
        return Json(true);
    });
    route(QStringLiteral("/user-new-word/cancelNewWord"), [this](const RecordedRequest &request) {
        m_newWords.removeAll(number(request, "wordsBasicId"));
        return Json(true);
    });
    route(QStringLiteral("/user-new-word/userNewWordPageList"), [this](const RecordedRequest &request) {
        Json rows = Json::array();
        if (number(request, "pageNo", 1) <= 1)
            for (qint64 id : m_newWords)
                rows.push_back(wordRow(*word(id)));
        // allWordNum is the full count on every page, even when the rows are empty.
        return Json{{"allWordNum", m_newWords.size()}, {"wordList", rows}};
    });
    route(QStringLiteral("/user-new-word/userNewWordDetailTopWordList"), [this](const RecordedRequest &request) {
        return topList(m_newWords, number(request, "wordsBasicId"));
    });
    route(QStringLiteral("/user-new-word/userNewWordDetailList"), [this](const RecordedRequest &request) {
        return wordDetails(m_newWords, number(request, "wordsBasicId"));
    });

    // Notebooks.
    const auto notebook = [this](qint64 id) -> Notebook * {
        // Returns a pointer into the list, or null for an unknown id. It must not be kept past the
        // request or used after a notebook has been added or removed.
        for (Notebook &n : m_notebooks)
            if (n.id == id)
                return &n;
        return nullptr;
    };
    route(QStringLiteral("/userSelfBook/selfBookList"), [this](const RecordedRequest &) {
        Json rows = Json::array();
        for (const Notebook &n : m_notebooks)
            rows.push_back(Json{{"bookId", n.id}, {"bookName", s(n.name)}, {"wordsNum", n.words.size()},
                                {"bookCover", s(pictureUrl(q(m_content["textbook"]["cover"])))}});
        return Json{{"dataList", rows}, {"userNewNum", m_newWords.size()}};
    });
    route(QStringLiteral("/userSelfBook/getUserWordsBookList"), [this](const RecordedRequest &request) {
        const qint64 id = number(request, "wordId");
        Json rows = Json::array();
        // Lists all notebooks and marks those that already hold the word, so the client can show
        // where it may still be added.
        for (const Notebook &n : m_notebooks)
            rows.push_back(Json{{"bookId", n.id}, {"bookName", s(n.name)}, {"wordsNum", n.words.size()},
                                {"hasWord", n.words.contains(id) ? 1 : 0}});
        return rows;
    });
    route(QStringLiteral("/userSelfBook/addSelfBookName"), [this](const RecordedRequest &request) {
        const QString name = text(request, "bookName").trimmed();
        if (name.isEmpty())
            throw Refusal{kServerError, QStringLiteral("单词本名称不能为空")};
        // The notebook takes the current number, and the return below hands out that same number
        // before raising it. The counter only goes up, so the id of a deleted notebook is not
        // given again.
        m_notebooks.append({m_nextNotebook, name, {}});
        return Json(m_nextNotebook++);
    });
    route(QStringLiteral("/userSelfBook/updateSelfBookName"), [notebook](const RecordedRequest &request) {
        // An unknown id changes nothing and still reports success, as it does when deleting a
        // notebook or removing words from one.
        if (Notebook *n = notebook(number(request, "bookId")))
            n->name = text(request, "bookName");
        return Json("success");
    });
    route(QStringLiteral("/userSelfBook/deleteUserSelfBookById"), [this](const RecordedRequest &request) {
        const qint64 id = number(request, "bookId");
        m_notebooks.removeIf([id](const Notebook &n) { return n.id == id; });
        return Json("success");
    });
    route(QStringLiteral("/userSelfBook/addSelfBookWords"), [this, notebook](const RecordedRequest &request) {
        Notebook *n = notebook(number(request, "bookId"));
        if (!n)
            throw Refusal{kServerError, QStringLiteral("没有这个单词本")};
        Json added = Json::array(), missing = Json::array(), had = Json::array();
        // Names may be parted by a comma, a full-width comma or white space: "cat, dog，sun" gives
        // three.
        for (const QString &name : text(request, "wordsName").split(QRegularExpression(QStringLiteral("[,，\\s]+")), Qt::SkipEmptyParts)) {
            // Each name lands in one of three lists. The test runs against the notebook as it
            // grows, so "cat cat" adds the word once and reports it once as already there. Names
            // not found are returned as typed, the others as the content spells them.
            const Json *w = wordNamed(name);
            if (!w)
                missing.push_back(s(name));
            else if (n->words.contains(wordId(*w)))
                had.push_back((*w)["word"]);
            else {
                n->words.append(wordId(*w));
                added.push_back((*w)["word"]);
            }
        }
        return Json{{"successNum", added.size()}, {"successWordsList", added}, {"notFindNum", missing.size()},
                    {"notFindWordsList", missing}, {"haveNum", had.size()}, {"haveWordsList", had}};
    });
    route(QStringLiteral("/userSelfBook/getSelfBookWordsList"), [this, notebook](const RecordedRequest &request) {
        Json rows = Json::array();
        const Notebook *n = notebook(number(request, "bookId"));
        if (n && number(request, "pageNo", 1) <= 1)
            for (qint64 id : n->words)
                rows.push_back(wordRow(*word(id)));
        return Json{{"wordsNum", n ? n->words.size() : 0}, {"wordsListData", rows}};
    });
    route(QStringLiteral("/userSelfBook/removeSelfBookWords"), [notebook](const RecordedRequest &request) {
        if (Notebook *n = notebook(number(request, "bookId")))
            n->words.removeAll(number(request, "wordsBasicId"));
        return Json("success");
    });
    route(QStringLiteral("/userSelfBook/removeBatchSelfBookWords"), [notebook](const RecordedRequest &request) {
        // The ids are taken from the JSON body alone, as idList() does not read the query.
        if (Notebook *n = notebook(number(request, "bookId")))
            for (qint64 id : idList(request, "idList"))
                n->words.removeAll(id);
        return Json("success");
    });
    route(QStringLiteral("/userSelfBook/getUserSelfBookTopList"), [this, notebook](const RecordedRequest &request) {
        const Notebook *n = notebook(number(request, "bookId"));
        // An unknown notebook gives an empty list with index 0 and not a refusal.
        return topList(n ? n->words : QList<qint64>(), number(request, "wordsBasicId"));
    });
    route(QStringLiteral("/userSelfBook/getSelfBookWordsDetailList"), [this, notebook](const RecordedRequest &request) {
        const Notebook *n = notebook(number(request, "bookId"));
        return wordDetails(n ? n->words : QList<qint64>(), number(request, "wordsBasicId"));
    });

    // The word plan on the textbook's words.
    route(QStringLiteral("/homePlan/specialBookTypeList"),
          [](const RecordedRequest &) { return Json::array({Json{{"typeId", 1}, {"typeName", "课本同步"}}}); });
    route(QStringLiteral("/homePlan/specialBookList"),
          [this](const RecordedRequest &) { return Json{{"dataBeans", Json::array({planBook()})}, {"totalSize", 1}}; });
    route(QStringLiteral("/homePlan/choicePlanBook"), [this](const RecordedRequest &request) {
        const qint64 bookId = number(request, "bookId");
        // Choosing the same book again keeps the plan and its progress. Another book replaces it
        // with a new number, ten words a day and nothing learned.
        if (!m_plan || m_plan->bookId != bookId)
            m_plan = Plan{m_nextPlan++, bookId, 10, {}};
        return Json(std::to_string(m_plan->planId));
    });
    route(QStringLiteral("/homePlan/selectBookPlanSettingInfo"), [](const RecordedRequest &) {
        // Each pair is words a day and days needed, and each comes to 30 words: 5 × 6, 10 × 3, 15
        // × 2 and 30 × 1. Index 1 picks the ten a day with which a new plan starts.
        return Json{{"setUpList", Json::array({Json::array({5, 6}), Json::array({10, 3}), Json::array({15, 2}),
                                                Json::array({30, 1})})},
                    {"defaultNumIndex", 1}};
    });
    route(QStringLiteral("/homePlan/operateBookPlanInfo"), [this](const RecordedRequest &request) {
        // Without a bookId the call applies to the current plan, so changing the daily number does
        // not reset progress.
        const qint64 bookId = number(request, "bookId", m_plan ? m_plan->bookId : 0);
        if (!m_plan || m_plan->bookId != bookId)
            m_plan = Plan{m_nextPlan++, bookId, 10, {}};
        // The number is accepted under any of four names; if several are sent, the last in this
        // order wins. Zero and negative values are ignored, because loginPlanBookInfo divides by
        // the daily number.
        for (const char *key : {"dayNum", "studyNum", "planNum", "num"})
            if (const qint64 daily = number(request, key); daily > 0)
                m_plan->daily = int(daily);
        return Json(true);
    });
    route(QStringLiteral("/homePlan/resetBookPlanInfo"), [this](const RecordedRequest &) {
        // Clears only the progress; the plan keeps its number, book and daily amount.
        if (m_plan)
            m_plan->learned.clear();
        return Json(true);
    });
    route(QStringLiteral("/homePlan/loginPlanBookInfo"), [this](const RecordedRequest &) {
        if (!m_plan)
            return Json::object();
        Json book = planBook();
        const qint64 total = book["bookWordsNum"].get<qint64>();
        book["studyNum"] = m_plan->learned.size();
        // Division rounded up: with 30 words, 4 learned and 10 a day, (30 - 4 + 9) / 10 gives 3
        // days. Once all are learned it gives 0.
        book["estimateCompletionDay"] = (total - m_plan->learned.size() + m_plan->daily - 1) / m_plan->daily;
        book["readTypeId"] = 3;
        return book;
    });
    route(QStringLiteral("/homePlan/homeTodayPlanBookInfo"), [this](const RecordedRequest &) {
        if (!m_plan)
            return Json::object();
        // No dates are kept with the learned words, so the day's count is the total learned,
        // capped at the daily number: 13 learned at 10 a day shows 10.
        const qint64 today = std::min<qint64>(m_plan->daily, m_plan->learned.size());
        return Json{{"planId", m_plan->planId}, {"completeBook", m_plan->learned.size() >= unitWordIds(0).size() ? 1 : 0},
                    {"todayAllNum", m_plan->daily}, {"todayStudyNum", today}, {"todayReviewDataNum", 0},
                    {"todayReviewedDataNum", 0}};
    });
    const auto todaysWords = [this]() {
        // Takes the first words of the textbook up to the daily number, and an empty list without
        // a plan. Learned words are not skipped, so the list stays the same while wordRow() marks
        // the finished ones.
        QList<qint64> ids;
        if (!m_plan)
            return ids;
        for (qint64 id : unitWordIds(0))
            if (ids.size() < m_plan->daily)
                ids << id;
        return ids;
    };
    route(QStringLiteral("/userBookPlan/userBookPlanListByPage"), [this, todaysWords](const RecordedRequest &request) {
        Json rows = Json::array();
        if (number(request, "pageNo", 1) <= 1)
            for (qint64 id : todaysWords())
                rows.push_back(wordRow(*word(id)));
        // Here the count is all words learned, without the cap that homeTodayPlanBookInfo applies.
        const qint64 learned = m_plan ? m_plan->learned.size() : 0;
        return Json{{"dataBeans", rows}, {"todayAllNum", rows.size()}, {"todayStudyNum", learned}, {"reviewedSize", 0},
                    {"totalSize", rows.size()}};
    });
    route(QStringLiteral("/userBookPlan/addBookPlanIdList"), [this](const RecordedRequest &request) {
        // Duplicates are skipped because the size of the list serves as the count of learned
        // words. Without a plan the call is accepted and changes nothing.
        if (m_plan)
            for (qint64 id : idList(request, "wordsBasicIdList"))
                if (!m_plan->learned.contains(id))
                    m_plan->learned << id;
        return Json(true);
    });
    route(QStringLiteral("/userBookPlan/userBookPlanDetailTopWordListAndIndex"), [this, todaysWords](const RecordedRequest &request) {
        return topList(todaysWords(), number(request, "wordsBasicId"));
    });
    route(QStringLiteral("/userBookPlan/userBookPlanDetailWordList"), [this, todaysWords](const RecordedRequest &request) {
        return wordDetails(todaysWords(), number(request, "wordsBasicId"));
    });
    route(QStringLiteral("/userBookPlanReview/getPlanReviewDataInfo"),
          [](const RecordedRequest &) { return Json{{"dateBeans", Json::array()}, {"reviewList", Json::array()}}; });
    route(QStringLiteral("/userBookPlanReview/getPlanReviewList"),
          [](const RecordedRequest &) { return Json{{"dataBeans", Json::array()}, {"reviewedSize", 0}, {"totalSize", 0}}; });
    route(QStringLiteral("/userBookPlanReview/addPlanReviewedWord"), ok);

    // The tutor: one free conversation, a book of practice sentences and the reasoning service's
    // credential, which points the tutor at this server.
    route(QStringLiteral("/scene/aiSceneSpoken"), [this](const RecordedRequest &) {
        return Json{{"openSentence", m_content["tutor"]["opening"]},
                    {"sceneList", Json::array({Json{{"sceneId", "1"}, {"sceneName", "自由对话"},
                                                    {"icon", s(pictureUrl(QStringLiteral("avatar.png")))}}})}};
    });
    route(QStringLiteral("/scene/sceneIndexListV2"), [this](const RecordedRequest &) {
        const Json &first = m_content["books"][0];
        // The book's number 41 comes back as bookId in each sentence of sceneBookSentenceList, so
        // the two must stay equal.
        return Json{{"sceneKindV2PojoList",
                     Json::array({Json{{"kindName", "单词例句"},
                                       {"sceneBookInfoList", Json::array({Json{{"autoId", 41}, {"bookName", "Words in Sentences"},
                                                                               {"sceneId", 1},
                                                                               {"bookIndexImg", s(pictureUrl(q(first["cover"])))}}})}}})}};
    });
    route(QStringLiteral("/scene/sceneBookSentenceList"), [this](const RecordedRequest &) {
        Json rows = Json::array();
        qint64 id = 0;
        for (const Json &w : m_content["words"]) {
            // Tested before the id is raised, so the first eight words are used, with ids 1 to 8.
            // loadSceneBookWordList offers the same eight.
            if (id == 8)
                break;
            rows.push_back(Json{{"autoId", ++id}, {"bookId", 41}, {"sentenceEn", w["sentence"][0]}, {"sentenceCn", w["sentence"][1]},
                                {"voiceUrl", s(mediaUrl(q(w["sentenceAudio"])))}});
        }
        return Json{{"bookTopImage", s(pictureUrl(QStringLiteral("banner.png")))}, {"sceneBookSentenceList", rows}};
    });
    route(QStringLiteral("/sceneBook/loadSceneBookWordList"), [this](const RecordedRequest &) {
        Json rows = Json::array();
        // The element is passed on by reference, as wordRow() needs; a copied word would get the
        // id 0.
        for (size_t i = 0; i < 8 && i < m_content["words"].size(); ++i)
            rows.push_back(wordRow(m_content["words"][i]));
        return Json{{"dataList", rows}};
    });
    route(QStringLiteral("/scene/aiFreeSystemDetail"),
          [this](const RecordedRequest &) { return Json{{"systemInfo", m_content["tutor"]["system"]}}; });
    route(QStringLiteral("/chat/getHuoShanReasoningAIToken"), [this](const RecordedRequest &) {
        // The address leads to kStreamPath on this server, which reply() hands to tutorReply()
        // without looking at the token. The expiry is in seconds, one hour from now.
        return Json{{"dashscopeUrl", s(m_http.url(kStreamPath).toString())},
                    {"endModel", "sample-tutor"},
                    {"token", s(QString::fromLatin1(wirefake::WireSecrets::random().key))},
                    {"expires_at", QDateTime::currentSecsSinceEpoch() + 3600}};
    });
}

} // namespace sample
