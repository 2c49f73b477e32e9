#pragma once

// The phonics and IPA panel of the learn step: one piece per phonics part, syllable or IPA
// symbol, its letters over its symbol between slashes. A tap stops the word card's reading,
// plays the piece's sound and selects it; under a selected phoneme the application offers its
// pronunciation video when it has one.

#include "page/word/word_detail/widget/learn/LearnUtil.h"
#include "widget/AssetIconView.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace wordstudy {

struct PhoneticPiece {
    int key = 0;   // index, or syllable × 100 + part for split kind 1
    int group = 0; // the syllable of a kind-1 part
    bool hasLetters = true;
    QString letters;
    QString symbol;     // as the server sent it
    QString symbolText; // "/symbol/", "//" for a silent piece
    QColor lettersColour;
    std::optional<QString> asset; // the phoneme sound
    std::optional<QString> url;   // the syllable's recording
    bool offersVideo = false;     // kinds 1, 2 and 4
};

class LearnPhoneticView : public QWidget {
    Q_OBJECT
public:
    explicit LearnPhoneticView(QWidget *parent = nullptr);

    static QList<PhoneticPiece> piecesOf(const WordDetailBean &bean);

    void setBean(const WordDetailBean &bean);
    int selectedPiece() const { return m_selected; }
    QList<int> pieceKeys() const;
    void tapPiece(int key);
    // The video button under the selected piece, when there is one.
    core::AssetIconButton *videoButton() const { return m_videoButton; }
    QString videoUrl() const { return m_videoUrl; }

private:
    void rebuild();
    QWidget *buildPiece(const PhoneticPiece &piece, int kind);

    std::optional<WordDetailBean> m_bean;
    qint64 m_nowId = -1;
    int m_selected = -1;
    QList<PhoneticPiece> m_pieces;
    QScrollArea *m_scroll;
    QPointer<QWidget> m_row;
    bool m_rowEmpty = false;
    QPointer<core::AssetIconButton> m_videoButton;
    QString m_videoUrl;
};

} // namespace wordstudy
