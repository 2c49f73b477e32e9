#pragma once

// Follow-and-read ("逐句精读") of a chapter, one sentence per page.

#include "FollowAndReadController.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "widget/HorizontalPager.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QGraphicsOpacityEffect;
class QLabel;
class QVariantAnimation;

namespace core {
class CoverToggleButton;
}

namespace reader {


class FollowAndReadPage : public QWidget {
    Q_OBJECT
public:
    using CatalogueDetailData = model::catalogue_detail_data::CatalogueDetailData;
    using SentenceDtoList = model::catalogue_detail_data::SentenceDtoList;

    FollowAndReadPage(CatalogueDetailData chapter, std::vector<SentenceDtoList> sentences, int startIndex,
                      QWidget *parent = nullptr);
    ~FollowAndReadPage() override;

    int startIndex() const { return m_startIndex; }
    const std::vector<SentenceDtoList> &sentences() const { return m_controller->sentences(); }
    FollowAndReadController *controller() const { return m_controller; }
    // The rich text of sentence `index` as shown (HTML).
    QString wordContent(int index) const;
    // A swipe to the neighbouring sentence (+1 or -1); the previous and next controls do the same.
    void swipe(int direction);
    // The sentence pages, which the learner swipes.
    core::HorizontalPager *pager() const { return m_pager; }
    QWidget *previousButton() const { return m_previous; }
    QWidget *nextButton() const { return m_next; }
    // The pulse of the model-voice button: from 0.5 to full opacity and back while it plays.
    static constexpr int kPulseMs = 600;
    static constexpr double kPulseLowest = 0.5;
    void openDrawer();
    void tapWord(const QString &word);
    QString highlightedWord() const { return m_highlighted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    QWidget *buildPage(int index);
    static void styleSentenceText(QLabel *text);
    QWidget *buildStepButtons();
    void refreshStepButtons();
    void refreshPulse();
    void back();

    FollowAndReadController *m_controller;
    int m_startIndex;
    QString m_highlighted;
    QPointer<core::HorizontalPager> m_pager;
    QLabel *m_counter = nullptr;
    QWidget *m_progress = nullptr;
    core::CoverToggleButton *m_cover = nullptr;
    QWidget *m_recordingView = nullptr;
    QWidget *m_legend = nullptr;
    QWidget *m_scoreCard = nullptr;
    QWidget *m_buttons = nullptr;
    QWidget *m_previous = nullptr;
    QWidget *m_next = nullptr;
    QVariantAnimation *m_pulse = nullptr;
    QPointer<QGraphicsOpacityEffect> m_pulseEffect;
};

} // namespace reader
