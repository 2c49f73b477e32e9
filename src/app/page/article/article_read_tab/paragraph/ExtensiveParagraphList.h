#pragma once

// The extensive-reading paragraphs: each paragraph's words tappable through the host's
// recognisers, flagged words underlined, special words dashed and, when tapped, their
// translation in a bubble; optionally each paragraph's Chinese line under it. The host owns
// the look-up and the highlight; the list reports taps and bubble changes to it.

#include "page/article/article_read_tab/paragraph/ExtensiveParagraphContent.h"
#include "page/article/article_read_tab/paragraph/WordTapRecognizer.h"
#include "widget/popup/QuorvaneEnglishPopup.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace article {

class TokenParagraphView;

struct ExtensiveParagraphStyle {
    QColor primary;
    QColor secondary;
    QColor highlight;
    int fontSizeValue = 0; // the font size setting's value (0, 1, 2)
    int fontWeight = 500;
    bool showChinese = false;
    std::optional<double> paragraphSpace;

    bool operator==(const ExtensiveParagraphStyle &) const = default;
};

struct ExtensiveParagraphHost {
    RecognizerSource recognizers;
    std::function<void(const QString &)> onHighlight; // a phrase bubble opened
    std::function<void()> onHighlightClear;           // the bubble closed
};

// Base sizes of the paragraph text; each step of the font size setting adds 4.
double extensiveEnglishSize(int fontSizeValue);
double extensiveChineseSize(int fontSizeValue);

class ExtensiveParagraphText : public QWidget {
    Q_OBJECT
public:
    ExtensiveParagraphText(int paragraphKey, QWidget *parent = nullptr);
    ~ExtensiveParagraphText() override;

    void setConfiguration(const model::sw_book_read_detail::ExtensiveList &paragraph,
                          const SpecialWordIndex &specialWords, const ExtensiveParagraphStyle &style,
                          const QString &highlight, const ExtensiveParagraphHost &host);
    void setConfiguration(const ExtensiveParagraphContent &content, const ExtensiveParagraphStyle &style,
                          const QString &highlight, const ExtensiveParagraphHost &host);

    const ExtensiveParagraphContent &content() const { return m_content; }
    TokenParagraphView *view() const { return m_view; }
    const ExtensivePhrase *openPhrase() const { return m_openPhrase ? &*m_openPhrase : nullptr; }
    QWidget *bubble() const;
    // Lays the text out again in the window's current sizes (a turned window).
    void refreshSizes();
    // Opens the phrase's bubble as a tap on it would (for tests).
    void openPhraseAt(int phraseIndex);
    void closeBubble();

protected:
    bool event(QEvent *event) override;

private:
    void renderSpans();
    QString highlightKey(int index) const;
    // Each word's background for the current highlight.
    std::vector<std::optional<QColor>> spanBackgrounds() const;
    // Whether some word or phrase of the current content is drawn marked for `highlight`.
    bool showsHighlight(const QString &highlight) const;
    void openPhrase(const ExtensivePhrase &phrase, const QPointF &globalPos);
    void watchScrolling();
    void scheduleClose();

    int m_paragraphKey;
    ExtensiveParagraphContent m_content;
    ExtensiveParagraphStyle m_style;
    QString m_highlight;
    ExtensiveParagraphHost m_host;
    TokenParagraphView *m_view;
    interaction::QuorvaneEnglishPopupController m_popupController;
    interaction::QuorvaneEnglishPopup *m_popup;
    std::optional<ExtensivePhrase> m_openPhrase;
    std::vector<QMetaObject::Connection> m_scrollConnections;
    int m_lastWidth = -1;
    bool m_configured = false;
};

class ExtensiveParagraphSlot;

// An article may hold hundreds of paragraphs: each paragraph takes its measured height at once,
// but its widgets are built only when it comes near the view of the scroll area around the
// list, and dropped again when it lies far from it. Measuring lays the text out without the
// widgets, the taps or the bubble (one document, written and laid out as a built paragraph's),
// so the list's height, and everything laid out around it, is exact from the start.
class ExtensiveParagraphListWidget : public QWidget {
    Q_OBJECT
public:
    explicit ExtensiveParagraphListWidget(QWidget *parent = nullptr);
    ~ExtensiveParagraphListWidget() override;

    void setConfiguration(const std::vector<model::sw_book_read_detail::ExtensiveList> &paragraphs,
                          const std::vector<model::sw_book_read_detail::SpecialWords> &specialWords,
                          const ExtensiveParagraphStyle &style, const QString &highlight,
                          const ExtensiveParagraphHost &host);
    int paragraphCount() const { return int(m_paragraphs.size()); }
    // The paragraphs built so far (those that came near the view), in order.
    QList<ExtensiveParagraphText *> paragraphs() const;
    QList<QLabel *> chineseLines() const;
    // Paragraph `index`, built now when it was not.
    ExtensiveParagraphText *paragraphAt(int index);
    bool isBuilt(int index) const;

protected:
    bool event(QEvent *event) override;

private:
    friend class ExtensiveParagraphSlot;
    struct Paragraph {
        ExtensiveParagraphSlot *slot = nullptr;
        ExtensiveParagraphText *text = nullptr;
        QLabel *chinese = nullptr; // made when the Chinese lines are first shown
        ExtensiveParagraphContent content;
        QString chineseText;
        // Heights at the last few widths: a scroll area tries its width with and without its
        // scroll bar, and each try would otherwise measure every paragraph again.
        struct Measured {
            int width = 0;
            int height = 0;  // the whole paragraph's
            int english = 0; // its text's alone
        };
        std::vector<Measured> measured;

    };

    int measuredHeight(int index, int width);
    int spaceHeight() const;
    void build(int index);
    void drop(int index);
    void configureBuilt(int index);
    void styleChinese(QLabel *label, const QString &text) const;
    void buildNearView();
    int nextAhead() const;
    void scheduleAhead();
    void watchScrollAreas();

    std::vector<Paragraph> m_paragraphs;
    ExtensiveParagraphStyle m_style;
    QString m_highlight;
    ExtensiveParagraphHost m_host;
    QString m_contentKey; // what the paragraphs say, to tell a highlight change from new text
    struct Probe;
    std::unique_ptr<Probe> m_probe;
    // The English text's average character width and line height, for the guesses made
    // before the list is shown.
    std::optional<std::pair<int, int>> m_guessMetrics;
    std::vector<QMetaObject::Connection> m_scrollConnections;
    // Where paragraphs are built ahead of the view while idle (list coordinates), and where the
    // view stood last, to tell which way it moves.
    QRect m_ahead;
    int m_lastViewTop = std::numeric_limits<int>::min();
    bool m_aheadUp = false;
    bool m_aheadPending = false;
};

} // namespace article
