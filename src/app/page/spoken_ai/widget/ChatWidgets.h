#pragma once

// The views of single chat messages: the bubble family (waiting dots, a streaming answer, a
// finished text with its actions, the sentence analysis), the hint card of the AI help, the two
// intro cards and the small audio wave. Texts are always shown as plain text; tappable words
// come from the text itself, never from markup.

#include "common/repository/model/SwBookSenAiDetail.h"
#include "page/spoken_ai/chat/ChatMessageModel.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRandomGenerator>
#include <QTextLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
namespace core {
class AssetIconView;
}
class QVBoxLayout;
class QTimer;
class QVariantAnimation;

namespace spoken {

inline const QString kCopiedText = QStringLiteral("已复制到剪切板中");

// A box painted in one colour with rounded corners and an optional 1-wide border. It paints
// itself rather than take a style sheet, which would reach the labels inside and overrule the
// colours of their palettes.
class PaintedBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintedBox(const QString &objectName, QWidget *parent = nullptr);

    // An invalid `border` draws none.
    void setBox(const QColor &fill, double radius, const QColor &border = QColor());
    // As setBox, with the top corners rounded by `topRadius` and the bottom ones by `bottomRadius`.
    void setBox(const QColor &fill, double topRadius, double bottomRadius, const QColor &border);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill = Qt::transparent;
    double m_radius = 0;
    double m_bottomRadius = 0;
    QColor m_border;
};

// A box that reports taps; its size follows its layout (unlike a push button's).
class TapBox : public PaintedBox {
    Q_OBJECT
public:
    explicit TapBox(const QString &objectName, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The icon of an asset that is compiled in; nothing otherwise.
QWidget *assetIcon(const QString &asset, double size, QWidget *parent);

// Plain text drawn in wrapped lines; a tap on a piece that is a word reports it.
class TappableText : public QWidget {
    Q_OBJECT
public:
    explicit TappableText(const QFont &font, const QColor &color, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // Pieces that are words are tappable only with a handler.
    std::function<void(const QString &)> onWordTap;
    // The piece of text under `point`, if any.
    std::optional<QString> pieceAt(const QPoint &point) const;
    // Lays out the text for `width` and returns the height it needs.
    int layoutFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layoutFor(width); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable int m_layoutWidth = -1;
    mutable int m_layoutHeight = 0;
    QStringList m_pieces;
};

// Three dots bouncing once every 1400 ms.
class LoadingWidget : public QWidget {
    Q_OBJECT
public:
    // One bounce of the three dots.
    static constexpr int kBounceMs = 1400;

    explicit LoadingWidget(const QColor &color = QColor(0x66, 0x66, 0x66), QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QVariantAnimation *m_bounce;
};

// The bubble around a message's content: right on pale blue for the learner, left on white
// for everyone else, at most 75 % of the window wide.
class BaseMessageWidget : public QWidget {
    Q_OBJECT
public:
    explicit BaseMessageWidget(ChatMessagePtr message, QWidget *parent = nullptr);
    const ChatMessagePtr &message() const { return m_message; }
    // Reads the message again (a translation arrived).
    virtual void refresh() {}

protected:
    void setContent(QWidget *content);
    void mousePressEvent(QMouseEvent *event) override; // taken, so a tap keeps the keyboard
    void resizeEvent(QResizeEvent *event) override;

    ChatMessagePtr m_message;
    QWidget *m_bubble = nullptr;
    QVBoxLayout *m_bubbleLayout = nullptr;
    bool m_fillWidth = false;
};

class WaitMessageWidget : public BaseMessageWidget {
    Q_OBJECT
public:
    explicit WaitMessageWidget(ChatMessagePtr message, QWidget *parent = nullptr);
};

class StreamTextMessage : public BaseMessageWidget {
    Q_OBJECT
public:
    explicit StreamTextMessage(ChatMessagePtr message, QWidget *parent = nullptr);
    TappableText *textView() const { return m_text; }

private:
    TappableText *m_text;
};

struct TextMessageActions {
    std::function<void()> onPlay;
    std::function<void(const QString &)> onWordTap;
    std::function<void()> onTranslate; // none: no translate icon
    std::function<void()> onAiHelp;    // none: no AI-help pill
    const core::Observable<bool> *isAiHelpLoading = nullptr;
};

class TextMessageWidget : public BaseMessageWidget {
    Q_OBJECT
public:
    TextMessageWidget(ChatMessagePtr message, TextMessageActions actions, QWidget *parent = nullptr);
    void refresh() override;

    TappableText *textView() const { return m_text; }
    QWidget *playButton() const { return m_play; }
    QWidget *translateButton() const { return m_translate; }
    QWidget *copyButton() const { return m_copy; }
    QWidget *aiHelpButton() const { return m_aiHelp; }
    QLabel *translationLabel() const { return m_translation; }
    // The note under an answer that stopped early.
    QLabel *incompleteNote() const { return m_incompleteNote; }

    // The translate icon's tap: flips the translation row, fetching only when it opens.
    void toggleTranslation();
    void copyText();

private:
    void updateTranslation();
    void updatePlaying();
    void updateAiHelp();

    TextMessageActions m_actions;
    TappableText *m_text;
    QLabel *m_incompleteNote;
    QLabel *m_translation;
    LoadingWidget *m_translationLoading;
    QWidget *m_copy;
    QWidget *m_play = nullptr;
    QWidget *m_translate = nullptr;
    QWidget *m_aiHelp = nullptr;
    QLabel *m_aiHelpLabel = nullptr;
    LoadingWidget *m_aiHelpDots = nullptr;
};

// The suggested reply, across the list's width.
class HintMessageWidget : public QWidget {
    Q_OBJECT
public:
    HintMessageWidget(ChatMessagePtr message, std::function<void()> onPlay, std::function<void()> onClose,
                      QWidget *parent = nullptr);
    QWidget *closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChatMessagePtr m_message;
    QWidget *m_close;
};

// The free dialogue's intro card.
class IntroductionWidget : public QWidget {
    Q_OBJECT
public:
    static QStringList tips();

    struct Options {
        std::function<void()> onToggleExpand;
        std::function<void(const QString &)> onTapTip;
        std::function<void()> onWelcomeEnd;
    };
    explicit IntroductionWidget(Options options, QWidget *parent = nullptr);
    void setState(bool collapsed, ChatGirlModelType modelType);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Options m_options;
    QWidget *m_tipsBox;
    QLabel *m_toggleText;
    core::AssetIconView *m_toggleArrow;
    QWidget *m_figureHolder;
    QPixmap m_greetingPicture;
    std::optional<ChatGirlModelType> m_modelType;
};

// Bars of a small animated wave.
struct VxAudioWaveBar {
    double heightFactor = 0;
    QColor color;
};

class VxAudioWave : public QWidget {
    Q_OBJECT
public:
    VxAudioWave(QList<VxAudioWaveBar> bars, double height, double width, QWidget *parent = nullptr);
    // Each bar moves from `from` (its height factor) to its own height as the progress goes
    // from 0 to 1; whoever moves the wave sets the progress.
    void setBars(const QList<double> &from, const QList<VxAudioWaveBar> &bars);
    void setProgress(double progress);
    // The rectangle of bar `index` once its animation has ended.
    QRectF barRect(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<VxAudioWaveBar> m_bars;
    QList<double> m_from;
    double m_height;
    double m_width;
    double m_progress = 1;
};

// The scene dialogue's intro card: the scene's picture and, while speaking, the wave.
class OtherIntroWidget : public QWidget {
    Q_OBJECT
public:
    // The bars take new heights this often, moving to them over the same time.
    static constexpr int kPaceMs = 500;

    OtherIntroWidget(const QString &icon, QWidget *parent = nullptr);
    void setSpeaking(bool speaking);
    VxAudioWave *wave() const { return m_wave; }
    QList<double> barHeights() const { return m_barHeights; }

private:
    void tick(int beat);

    static inline const QList<double> kRestingHeights{0.1, 0.0, 0.8, 0.0, 0.25, 0.2};
    QList<double> m_barHeights = kRestingHeights;
    QWidget *m_bubble;
    VxAudioWave *m_wave;
    // Qt's animation clock beats the pace: each loop is one move of the bars.
    QVariantAnimation *m_pace;
    QRandomGenerator m_random;
};

// One element of the analysed sentence: a word on its segment's colour, or the separator.
struct AnalysisRun {
    QString text;
    QColor background; // transparent when no colour fits
    bool separator = false;
};

// The colour of a colour text: "#" and six or eight hex digits (alpha first); anything else
// is transparent.
QColor analysisColor(const std::optional<QString> &text);
// The words and separators of the segments, in order.
QList<AnalysisRun> analysisRuns(const model::sw_book_sen_ai_detail::SwBookSenAIDetailModel &detail);
// The sentence's type size: 16 in the landscape layout, 14 in the portrait one (unscaled).
double analysisFontSize(bool landscape);

class ChatAnalysisWidget : public BaseMessageWidget {
    Q_OBJECT
public:
    ChatAnalysisWidget(ChatMessagePtr message, model::sw_book_sen_ai_detail::SwBookSenAIDetailModel detail,
                       std::optional<QString> translation, std::function<void()> onPlay,
                       std::function<void(const QString &)> onWordTap, QWidget *parent = nullptr);
    QWidget *legend() const { return m_legend; }
    QList<QLabel *> runLabels() const { return m_runLabels; }

private:
    QWidget *m_legend = nullptr;
    QList<QLabel *> m_runLabels;
};

// Puts `text` on the clipboard, then shows "已复制到剪切板中".
void copyToClipboard(const QString &text);

} // namespace spoken
