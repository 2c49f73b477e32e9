#pragma once

// The dubbing work's progress and success dialog, and the listen tab's "配音作品" mode, which
// shows the learner's work of the article through the dubbing playback's own controller and
// content.

#include "core/async/Future.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace browse {
class DubbingDetailController;
}

namespace article {

class ArticleReadTabController;
class DubbingController;

inline const QString kDubbingProgressTitle = QStringLiteral("配音作品生成中...");
inline const QString kDubbingDoneText = QStringLiteral("配音作品已生成");
inline const QString kViewWorkText = QStringLiteral("查看作品");
inline const QString kNoDubbingWorksText = QStringLiteral("暂无配音作品");

// The filled share of the progress bar: done (clamped to 0 … total) over total; 0 when total
// is below 1.
double dubbingProgressShare(int total, int done);
int dubbingProgressDone(int total, int done);

class DubbingGenerationDialog : public QWidget {
    Q_OBJECT
public:
    DubbingGenerationDialog(DubbingController *controller, QWidget *parent = nullptr);

    // Opens the dialog (closing one still open); settles with true for "查看作品", with
    // nothing when the dialog is removed otherwise.
    static core::Future<QVariant> show(QWidget *context, DubbingController *controller);
    static void close();
    static bool isOpen();
    static DubbingGenerationDialog *current();

    QWidget *progressBar() const { return m_bar; }
    QWidget *viewButton() const { return m_viewButton; }
    bool showsSuccess() const;

private:
    // The progress and success cards, in the window's layout.
    void build();
    void refresh();

    QPointer<DubbingController> m_controller;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_progressView = nullptr;
    QWidget *m_successView = nullptr;
    QLabel *m_countText = nullptr;
    QLabel *m_doneText = nullptr;
    QWidget *m_bar = nullptr;
    QWidget *m_viewButton = nullptr;
};

class ArticleDubbingWorksTab : public QWidget {
    Q_OBJECT
public:
    ArticleDubbingWorksTab(ArticleReadTabController *controller, bool active, QWidget *parent = nullptr);
    ~ArticleDubbingWorksTab() override;

    void setActive(bool active);
    bool isActive() const { return m_active; }
    browse::DubbingDetailController *detailController() const { return m_detail; }
    QWidget *body() const { return m_body; }

private:
    void loadWorks();
    core::Future<void> pausePlayback();
    void showState();

    QPointer<ArticleReadTabController> m_controller;
    bool m_active = false;
    browse::DubbingDetailController *m_detail = nullptr;
    QWidget *m_body = nullptr;
    int m_shownState = -1;
};

} // namespace article
