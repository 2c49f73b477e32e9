#pragma once

// The sentence-evaluation sheet the learn step opens for an example sentence: the sentence,
// its Chinese text and its voice. Filled in when the word steps arrive.

#include <QWidget>

namespace wordstudy {

class SenEvaluatingView : public QWidget {
    Q_OBJECT
public:
    SenEvaluatingView(const QString &sentence, const QString &chinese, const QString &voiceUrl, QWidget *parent = nullptr);

    QString sentence() const { return m_sentence; }
    QString voiceUrl() const { return m_voiceUrl; }

private:
    QString m_sentence;
    QString m_voiceUrl;
};

} // namespace wordstudy
