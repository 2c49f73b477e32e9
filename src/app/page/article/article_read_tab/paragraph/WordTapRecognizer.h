#pragma once

// A tappable word occurrence: the page that shows a text keeps one recogniser per occurrence
// (under a cache key) and decides what a tap does; the text only reports taps to it.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>

namespace article {

class WordTapRecognizer : public QObject {
    Q_OBJECT
public:
    WordTapRecognizer(QString word, std::function<void(const QString &)> onTap, QObject *parent = nullptr)
        : QObject(parent), m_word(std::move(word)), m_onTap(std::move(onTap))
    {
    }

    QString word() const { return m_word; }
    void tap()
    {
        if (m_onTap)
            m_onTap(m_word);
    }
    // A stopped recogniser ignores taps.
    void stop() { m_onTap = nullptr; }

private:
    QString m_word;
    std::function<void(const QString &)> m_onTap;
};

// The recogniser for a cache key and word; the host owns and caches it.
using RecognizerSource = std::function<WordTapRecognizer *(const QString &cacheKey, const QString &word)>;

// A host's recogniser cache: created on first request, reused for the same key.
class WordTapRecognizerCache {
public:
    explicit WordTapRecognizerCache(std::function<void(const QString &)> onTap) : m_onTap(std::move(onTap)) {}
    ~WordTapRecognizerCache() { disposeAll(); }

    WordTapRecognizer *get(const QString &cacheKey, const QString &word)
    {
        auto &slot = m_recognizers[cacheKey];
        if (!slot)
            slot = new WordTapRecognizer(word, m_onTap);
        return slot;
    }
    RecognizerSource source()
    {
        return [this](const QString &cacheKey, const QString &word) { return get(cacheKey, word); };
    }
    // Stops and releases every recogniser and empties the cache.
    void disposeAll()
    {
        for (auto &[key, recognizer] : m_recognizers) {
            if (recognizer) {
                recognizer->stop();
                recognizer->deleteLater();
            }
        }
        m_recognizers.clear();
    }
    std::size_t size() const { return m_recognizers.size(); }

private:
    std::function<void(const QString &)> m_onTap;
    std::map<QString, QPointer<WordTapRecognizer>> m_recognizers;
};

} // namespace article
