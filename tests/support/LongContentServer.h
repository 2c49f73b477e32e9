#pragma once

// One loopback API server that answers every endpoint the screens load with content at the
// length a learner meets at worst: 40-character Chinese titles and names, the 20-letter word
// with its real phonetic, 30-character meanings, 40-word sentences, four-digit counts and
// figures with decimals, a 20-character nickname, a collected book with several tags, lists of
// a thousand rows, and pictures, sounds and PDF documents that are really served. A path it
// does not know gets an empty object in the API envelope, so a screen that loads something new
// shows its empty state rather than a failure.
//
// It can hold every later API request (pictures, sounds and documents still answer), so a screen closed
// at that moment closes with its loads in flight.

#include "FailureTable.h"
#include "FakeHttpServer.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

namespace testsupport {

// A meaning of thirty Chinese characters.
inline const QString kLongMeaning = QStringLiteral("使某事物在全世界范围内适用于不同的国家地区语言文化和使用习惯的过程");
inline const QString kLongPhonetic = QStringLiteral("ˌɪntəˌnæʃnəlaɪˈzeɪʃn");
// A sentence of forty words.
inline const QString kLongSentence = QStringLiteral(
    "The internationalization of our small village school began when the teachers decided that every pupil "
    "should learn to read, write and speak at least one foreign language well enough to talk with children "
    "from other countries every week");
// Twenty characters.
inline const QString kLongNickname = QStringLiteral("欧阳小明Alexander同学的学习号");
// The count and the figure with decimals a screen shows at their widest.
inline constexpr int kLongCount = 1024;
inline constexpr double kLongFigure = 85.71;
// The rows a long list carries.
inline constexpr int kLongListRows = 1000;
// Where the tutor's streamed answers come from.
inline const QString kReasoningStreamPath = QStringLiteral("/llm/reasoning");

class LongContentServer {
public:
    using Json = nlohmann::ordered_json;

    LongContentServer();

    // Listens on 127.0.0.1 and makes the application's server channel use it.
    bool listen();
    FakeHttpServer &http() { return m_server; }

    // The address of a served picture or sound.
    QString pictureUrl(const QString &name = QStringLiteral("cover")) const;
    QString audioUrl(const QString &name = QStringLiteral("voice")) const;

    // Answers `path` with `data` in the envelope from now on (over the built-in answer).
    void answer(const QString &path, const Json &data) { m_answers.insert(path, data); }
    Json answerOf(const QString &path) const { return m_answers.value(path); }

    // While holding, every API request waits unanswered (until closeAll or release).
    void setHolding(bool holding) { m_holding = holding; }
    int heldCount() const { return m_server.heldCount(); }
    // While set, every API request gets that failure (pictures, sounds and documents still
    // answer); unset, the server answers again.
    void setFailing(std::optional<FailureKind> kind) { m_failing = kind; }
    // The API requests received so far (pictures, sounds and documents not counted), but for
    // those of a path in `leaveOut`.
    int apiRequestCount(const QSet<QString> &leaveOut = {}) const;
    // The paths of the API requests received so far.
    QSet<QString> apiPaths() const;
    void closeAll() { m_server.closeAllConnections(); }

    // The content pieces the answers are made of, for screens a test builds itself.
    static Json articleDetail(const QString &audio);
    static Json word(qint64 id, const QString &audio = {}, const QString &picture = {});
    static Json bookRow(qint64 id, const QString &picture);
    static Json chapter(qint64 id, const QString &audio);
    // The school stages and their grades; the textbook versions of a grade.
    static Json gradeList(const QString &picture);
    static Json kindsByGrade(const QString &picture);

private:
    FakeReply replyFor(const RecordedRequest &request);
    void installAnswers();

    FakeHttpServer m_server;
    QHash<QString, Json> m_answers;
    QByteArray m_picture;
    QByteArray m_widepicture;
    QByteArray m_audio;
    QByteArray m_pdf; // served for every "/files/....pdf"
    bool m_holding = false;
    std::optional<FailureKind> m_failing;
};

} // namespace testsupport
