#pragma once

// A loopback API server with small sample content, for trying the application without a server
// of one's own: it speaks the application's wire format end to end (checks every signed
// request's signature, encrypts every answer with the run's secrets), logs a learner in by a
// fixed SMS code, serves the books, chapters with their audio and sentence timings, articles,
// the textbook, words and pictures made at build time (scripts/make_sample_content.py), keeps
// the learner's new words, notebooks, collected books and word plan in memory while it runs,
// and stands in for the tutor's reasoning service, streaming its answers word by word.

#include "wirefake/FakeHttpServer.h"
#include "wirefake/WireEnvelope.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace sample {

class SampleServer {
public:
    using Json = nlohmann::ordered_json;

    // The learner's login: any phone number gets the fixed code; this one is printed.
    static inline const QString kPhone = QStringLiteral("13800138000");
    static inline const QString kCode = QStringLiteral("246810");

    SampleServer(QString contentFolder, wirefake::WireSecrets secrets);

    // Reads the content; false with `error` set when it is missing or broken.
    bool load(QString *error);
    // Listens on 127.0.0.1 and `port` (0: a free one).
    bool listen(quint16 port = 0);
    QUrl url(const QString &path = QStringLiteral("/")) const { return m_http.url(path); }
    wirefake::FakeHttpServer &http() { return m_http; }

    // Requests refused for a wrong signature or an unknown token, and paths answered with
    // the empty default because the sample knows nothing of them.
    QStringList refusals() const { return m_refusals; }
    QStringList unknownPaths() const { return QStringList(m_unknown.begin(), m_unknown.end()); }

private:
    using Handler = std::function<Json(const wirefake::RecordedRequest &)>;
    struct Failure {
        int code;
        QString message;
    };

    wirefake::FakeReply reply(const wirefake::RecordedRequest &request);
    wirefake::FakeReply fileReply(const QString &folder, const QString &name) const;
    wirefake::FakeReply tutorReply(const wirefake::RecordedRequest &request);
    void installRoutes();
    void route(const QString &path, Handler handler) { m_routes.insert(path, std::move(handler)); }

    // Content lookups and the JSON the screens read.
    QString pictureUrl(const QString &name) const;
    QString mediaUrl(const QString &name) const;
    const Json *book(qint64 id) const;
    const Json *chapter(qint64 bookId, qint64 chapterId, const Json **owner = nullptr) const;
    const Json *article(qint64 id) const;
    const Json *word(qint64 id) const;
    const Json *wordNamed(const QString &name) const;
    qint64 wordId(const Json &word) const;
    QList<qint64> unitWordIds(qint64 unitId) const;
    Json bookRow(const Json &book) const;
    Json articleRow(const Json &article) const;
    Json wordRow(const Json &word) const;
    Json wordDetail(const Json &word) const;
    Json wordDetails(const QList<qint64> &ids, qint64 current) const;
    Json topList(const QList<qint64> &ids, qint64 current) const;
    Json textbookJson() const;
    Json sentenceJson(qint64 id, const Json &sentence) const;
    Json articleDetail(const Json &article) const;
    Json articleOther(const Json &article) const;
    Json planBook() const;

    QString m_folder;
    wirefake::WireSecrets m_secrets;
    wirefake::FakeHttpServer m_http;
    Json m_content;
    QHash<QString, Handler> m_routes;
    QStringList m_refusals;
    QSet<QString> m_unknown;

    // What the learner did while the server runs.
    QSet<QString> m_tokens;
    QList<qint64> m_newWords;
    QSet<qint64> m_collected;
    QList<qint64> m_recentBooks;
    QList<qint64> m_recentArticles;
    struct Notebook {
        qint64 id;
        QString name;
        QList<qint64> words;
    };
    QList<Notebook> m_notebooks;
    qint64 m_nextNotebook = 1;
    struct Plan {
        qint64 planId = 0;
        qint64 bookId = 0;
        int daily = 10;
        QList<qint64> learned;
    };
    std::optional<Plan> m_plan;
    qint64 m_nextPlan = 70;
};

} // namespace sample
