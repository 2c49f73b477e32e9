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
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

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

    const ExtensiveParagraphContent &content() const { return m_content; }
    TokenParagraphView *view() const { return m_view; }
    const ExtensivePhrase *openPhrase() const { return m_openPhrase ? &*m_openPhrase : nullptr; }
    QWidget *bubble() const;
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

class ExtensiveParagraphListWidget : public QWidget {
    Q_OBJECT
public:
    explicit ExtensiveParagraphListWidget(QWidget *parent = nullptr);

    void setConfiguration(const std::vector<model::sw_book_read_detail::ExtensiveList> &paragraphs,
                          const std::vector<model::sw_book_read_detail::SpecialWords> &specialWords,
                          const ExtensiveParagraphStyle &style, const QString &highlight,
                          const ExtensiveParagraphHost &host);
    QList<ExtensiveParagraphText *> paragraphs() const { return m_texts; }
    QList<QLabel *> chineseLines() const { return m_chinese; }

private:
    QVBoxLayout *m_column;
    QList<ExtensiveParagraphText *> m_texts;
    QList<QLabel *> m_chinese;
    QList<QWidget *> m_spaces;
};

} // namespace article
