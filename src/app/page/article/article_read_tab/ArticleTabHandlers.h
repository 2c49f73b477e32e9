#pragma once

// The five tab handlers of the article screen. Each names its tab, builds the tab's page and
// keeps the tab's small state for as long as the screen lives, so a tab page can be discarded
// and rebuilt without losing it.

#include "common/repository/api/ApiRequest.h"
#include "core/async/Future.h"
#include "page/article/article_read_tab/ArticleReadPreference.h"
#include "page/read/book/enums/ReadingEnums.h"

#include <QString>

#include <optional>

class QTimer;
class QWidget;

namespace article {

using reader::FontSizeEnum;
using reader::FontWeightEnum;
using reader::PronunciationEnum;
using reader::fontSizeLabel;
using reader::fontSizeValue;
using reader::fontWeightLabel;
using reader::fontWeightValue;

// The reading text size and weight stored under `value`; the defaults for any other value.
FontSizeEnum fontSizeOrDefault(int value);
FontWeightEnum fontWeightOrDefault(int weight);

class ArticleReadTabController;

class AbstractArticleReadTabHandler {
public:
    explicit AbstractArticleReadTabHandler(ArticleReadTabController *controller) : m_controller(controller) {}
    virtual ~AbstractArticleReadTabHandler() = default;

    ArticleReadTabController *controller() const { return m_controller; }
    virtual QString label() const = 0;
    // A new page of the tab for the controller's current state.
    virtual QWidget *buildContent() = 0;
    // Whether the tab's page lives as long as the screen; one that does not is deleted when
    // another tab settles and built afresh when the tab comes back.
    virtual bool keepsPageAlive() const { return true; }
    // Run when the tab becomes current and at the start of each load; nothing to do in any tab.
    virtual core::Future<void> onTabSelected() { return core::Future<void>::resolved(); }

    // How often onTabSelected ran (for tests).
    int selectedCount() const { return m_selectedCount; }
    void noteSelected() { ++m_selectedCount; }

private:
    ArticleReadTabController *m_controller;
    int m_selectedCount = 0;
};

class ReadTabHandler : public AbstractArticleReadTabHandler {
public:
    using AbstractArticleReadTabHandler::AbstractArticleReadTabHandler;
    QString label() const override { return QStringLiteral("阅读"); }
    QWidget *buildContent() override;

    bool showTranslation = false;
    FontSizeEnum fontSize = FontSizeEnum::Default;
    FontWeightEnum fontWeight = FontWeightEnum::Bold;

    // Each stores a changed value, saves the reading preference and notifies; an equal value
    // does nothing.
    void updateFontSize(FontSizeEnum size);
    void updateFontWeight(FontWeightEnum weight);
    // Not kept between visits.
    void updateTranslation();

    // Collects the article, or cancels its collection; needs a login. Taps while a request
    // runs are ignored.
    core::Future<void> toggleCollect(QWidget *context);
    bool isCollectBusy() const { return m_collectBusy; }

private:
    bool m_collectBusy = false;
};

class ListenTabHandler : public AbstractArticleReadTabHandler {
public:
    using AbstractArticleReadTabHandler::AbstractArticleReadTabHandler;
    ~ListenTabHandler() override;
    QString label() const override { return QStringLiteral("听说"); }
    QWidget *buildContent() override;
    // Coming back to the tab loads the audio anew; this handler keeps the learner's choices.
    bool keepsPageAlive() const override { return false; }

    TranslateMode translateMode = TranslateMode::eng;
    FontSizeEnum fontSize = FontSizeEnum::Default;
    FontWeightEnum fontWeight = FontWeightEnum::Bold;
    PronunciationEnum pronunciation = PronunciationEnum::EnMale;
    bool isArticleCycle = true;
    int senIndex = -2; // -1 the title line, 0 on the sentences
    bool isTitlePlaying = false;
    qint64 shutdownTime = 0; // ms since the epoch, 0 = none

    void updateTranslateMode(TranslateMode mode);
    // Stores the current sentence (-1 the title) and notifies.
    void updateSenIndex(int index);
    // Switches between article and sentence cycle, with its notice.
    void toggleSingleCycle();

    // The shutdown countdown: a 1 s tick that, once the clock reaches shutdownTime, pauses all
    // of the screen's audio and ends itself.
    void startCountdownCheck();
    void cancelTimer();
    bool hasCountdown() const { return m_countdownRunning; }
    static constexpr int kCountdownTickMs = 1000;

private:
    void scheduleTick(int generation);

    bool m_countdownRunning = false;
    int m_countdownGeneration = 0;
};

class PracticeTabHandler : public AbstractArticleReadTabHandler {
public:
    using AbstractArticleReadTabHandler::AbstractArticleReadTabHandler;
    QString label() const override { return QStringLiteral("练习"); }
    QWidget *buildContent() override;

    bool isShowAnalysis = false;
    int errorNum = 0;
    int correctNum = 0;

    void IncreaseErrorNum();
    void IncreaseCorrectNum();
};

class AccumulationTabHandler : public AbstractArticleReadTabHandler {
public:
    using AbstractArticleReadTabHandler::AbstractArticleReadTabHandler;
    QString label() const override { return QStringLiteral("积累"); }
    QWidget *buildContent() override;
};

inline const QString kChooseExportContentText = QStringLiteral("请选择导出内容");

class PDFTabHandler : public AbstractArticleReadTabHandler {
public:
    explicit PDFTabHandler(ArticleReadTabController *controller);
    QString label() const override { return QStringLiteral("PDF"); }
    QWidget *buildContent() override;

    bool includeCnTranslation = false;
    bool includeExercises = false;
    bool includeHandout = false;
    bool includeOriginal = true;
    bool includeExercisesAnswer = false;
    QString pdfUrl;
    bool previewLoading = false;
    // An export on its way: a second press of the export button waits for it.
    bool exportLoading = false;

    // The option taps: the sub-options of the original text follow it.
    void toggleOriginal();
    void toggleCnTranslation();
    void toggleExercises();
    void toggleExercisesAnswer();
    void toggleHandout();

    bool hasExportContent() const;
    nlohmann::ordered_json requestBody() const;
    // Posts the choices; the PDF's address, or nothing (no choice: the notice; failure: the
    // server client's own notice; an empty address: quietly).
    core::Future<std::optional<QString>> exportPdf();
    // Export, then the share dialog over `context`.
    core::Future<void> printPdf(QWidget *context);
    // Export, then the print preview (not awaited). Ignored while a preview request runs.
    core::Future<void> previewPdf(QWidget *context);

private:
    net::ApiRequest m_api;
};

} // namespace article
