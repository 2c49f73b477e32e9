#pragma once

// The "阅读" tab's view over SentencePracticeReadLogic: the picture, the title with the
// drawer of the kind's books, the sentences as cards with their words as chips (the spoken
// word marked), and the control bar (speed, cover, play, loop, PDF).

#include "page/spoken_ai/sentence_practice/SentencePracticeReadLogic.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace core {
class PositionedList;
}

namespace spoken {

// One word of a sentence card.
class SentencePlayingWordWidget : public QWidget {
    Q_OBJECT
public:
    SentencePlayingWordWidget(QString word, QWidget *parent = nullptr);
    void setFlags(bool covered, const QColor &textColor, bool playing, bool selected);
    QString word() const { return m_word; }
    bool isPlaying() const { return m_playing; }
    bool isCovered() const { return m_covered; }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_word;
    bool m_covered = false;
    bool m_playing = false;
    bool m_selected = false;
    QColor m_textColor;
};

// One sentence: its word chips, the AI icon while current, and the Chinese line.
class SentenceCard : public QWidget {
    Q_OBJECT
public:
    SentenceCard(SentencePracticeReadLogic *logic, int index, QWidget *parent = nullptr);
    QList<SentencePlayingWordWidget *> chips() const { return m_chips; }
    QLabel *chineseLine() const { return m_chinese; }
    QWidget *aiIcon() const { return m_ai; }
    // Re-reads the logic (current sentence, cover mode, look-up mark).
    void refresh();
    // Re-reads only the spoken word (position updates).
    void refreshPlaying();
    int repaintCount() const { return m_refreshCount; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    SentencePracticeReadLogic *m_logic;
    int m_index;
    QList<SentencePlayingWordWidget *> m_chips;
    QLabel *m_chinese;
    QWidget *m_ai = nullptr;
    int m_refreshCount = 0;
};

// The kind's books, as a side sheet.
class SentenceDrawerWidget : public QWidget {
    Q_OBJECT
public:
    SentenceDrawerWidget(const SentencePracticeReadLogic::SceneBooks &books, int currentIndex,
                         std::function<void(int)> onSelected, QWidget *parent = nullptr);
    QList<QLabel *> rows() const { return m_rows; }
    core::PositionedList *list() const { return m_list; }
    void tapRow(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QLabel *> m_rows;
    core::PositionedList *m_list;
    std::function<void(int)> m_onSelected;
};

class SentencePracticeRead : public QWidget {
    Q_OBJECT
public:
    explicit SentencePracticeRead(SentencePracticeReadLogic *logic, QWidget *parent = nullptr);

    SentencePracticeReadLogic *logic() const { return m_logic; }
    void refresh();

    // For tests: the parts and the menus' contents.
    QWidget *picture() const { return m_pictureBlock; }
    // The scene's default look, shown in the picture block while the book has no picture.
    QWidget *defaultPicture() const { return m_pictureDefault; }
    QLabel *titleLabel() const { return m_title; }
    core::PositionedList *list() const { return m_list; }
    SentenceCard *card(int index) const;
    QWidget *menuButton() const { return m_menu; }
    QWidget *speedButton() const { return m_speed; }
    QWidget *coverButton() const { return m_cover; }
    QWidget *playButton() const { return m_play; }
    QWidget *loopButton() const { return m_loop; }
    QWidget *pdfButton() const { return m_pdf; }
    // The drawer as it opens from the menu icon (after the login check); nullptr when refused.
    SentenceDrawerWidget *openDrawer();
    // The rows of the speed and cover menus, as the popups show them.
    QList<QWidget *> speedItems();
    QList<QWidget *> coverItems();

private:
    void rebuildLayout();
    void rebuildList();
    QWidget *buildControls();
    void updateControls();

    SentencePracticeReadLogic *m_logic;
    SentencePracticeReadLogic::Sentences m_shownSentences;
    QWidget *m_pictureBlock = nullptr;
    QWidget *m_pictureImage = nullptr;
    QWidget *m_pictureDefault = nullptr;
    // What holds the picture block in the layout: hidden with it once the picture is closed.
    QWidget *m_pictureColumn = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_menu = nullptr;
    core::PositionedList *m_list = nullptr;
    QWidget *m_controls = nullptr;
    QWidget *m_speed = nullptr;
    QWidget *m_cover = nullptr;
    QWidget *m_play = nullptr;
    QWidget *m_loop = nullptr;
    QWidget *m_pdf = nullptr;
    // The boxes the speed and cover menus show their rows in.
    QPointer<QWidget> m_speedRows;
    QPointer<QWidget> m_coverRows;
    QPointer<QWidget> m_content;
    bool m_landscape = true;
};

} // namespace spoken
