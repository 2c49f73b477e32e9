#pragma once

// The feedback form ("意见反馈"): a new report, or an earlier record shown with the operators'
// answer. Pushed as a page object by the user tab and the feedback history.

#include "page/user/feedback/SuggestionPageLogic.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace usercenter {

inline const QString kFeedbackHistoryButtonName = QStringLiteral("feedbackHistoryButton");

class Suggestion_Page : public QWidget {
    Q_OBJECT
public:
    explicit Suggestion_Page(std::optional<FeedBackList> record = std::nullopt, FeedbackServices services = {},
                             QWidget *parent = nullptr);

    Suggestion_pageLogic *logic() const { return m_logic; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QPushButton *submitButton() const { return m_submit; }
    QWidget *answerSection() const { return m_answer; }
    // The screenshot tiles on screen, add tile excluded.
    int tileCount() const { return m_tileCount; }
    QWidget *addTile() const { return m_addTile; }
    // The title bar's "反馈记录", which opens the feedback history.
    QWidget *historyButton() const { return m_historyButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_buildHeaderTitleWidget();
    QWidget *_buildTypeListWidget();
    QWidget *_buildImagesListWidget();
    QWidget *_buildSubmitButton();
    QWidget *_buildResponse();
    void _showImagePreview(const QString &url);
    void openHistory();
    void refresh();
    void rebuildImages();
    void rebuildChips();

    Suggestion_pageLogic *m_logic;
    QList<QPushButton *> m_chips;
    QPlainTextEdit *m_description = nullptr;
    QLabel *m_count = nullptr;
    QHBoxLayout *m_strip = nullptr;
    QWidget *m_addTile = nullptr;
    int m_tileCount = 0;
    QPushButton *m_submit = nullptr;
    QWidget *m_answer = nullptr;
    QWidget *m_historyButton = nullptr;
};

} // namespace usercenter
