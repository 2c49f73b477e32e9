#pragma once

// The exercise page: one card per sentence in a pager the learner cannot swipe, the player bar
// under it (hidden while a keyboard toolbar takes the bottom), the title of the exercise kind
// and a settings icon that opens "阅读设置".

#include "ExercisePageController.h"
#include "ExercisePageType.h"
#include "core/async/Future.h"
#include "core/base/BaseView.h"
#include "core/utils/EventBusHelper.h"
#include "widget/HorizontalPager.h"

#include <QPointer>
#include <QVariant>

namespace core {
class AssetIconButton;
}

namespace reader {

class ReadingSettingsBottomSheet;
class VoicePlayerControlWidget;

// The sentence pager: pages are made when first shown and kept; a turn slides in 300 ms
// (ease-in-out). Only the page moves it, never a swipe.
class ExercisePager : public core::HorizontalPager {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(int index)>;
    static constexpr int kSlideMs = 300;

    ExercisePager(int count, int initial, Builder builder, QWidget *parent = nullptr);
    int currentPage() const { return currentIndex(); }
    // Ignores a page out of range.
    void animateToPage(int index);
    bool isAnimating() const { return isMoving(); }

signals:
    // A slide ended on another page.
    void pageChanged(int index);

private:
    int m_reported;
};

class ExercisePage : public core::BaseState<ExercisePageController> {
    Q_OBJECT
public:
    using CatalogueDetailData = model::catalogue_detail_data::CatalogueDetailData;

    ExercisePage(CatalogueDetailData catalogueDetailData, ExercisePageType type, int startIndex, QWidget *parent = nullptr);
    ~ExercisePage() override;

    // Pushes the page; settles when it has closed.
    static core::Future<QVariant> push(QWidget *context, const CatalogueDetailData &catalogueDetailData,
                                       ExercisePageType type, int startIndex);

    ExercisePageType type() const { return m_type; }
    int startIndex() const { return m_startIndex; }

    QString pageTitle() const override { return exercisePageTitle(m_type); }
    std::optional<QColor> titleColor() const override;
    QList<QWidget *> appBarActions() override;
    core::PageDecoration pageDecoration() const override;
    bool isDarkMode() const override;
    QWidget *buildWidget() override;

    double keyboardInset() const { return m_keyboardInset; }
    ExercisePager *pager() const { return m_pager; }
    QWidget *playerBar() const;
    ReadingSettingsBottomSheet *openSettings();

private:
    void onKeyboardEvent(const core::CustomKeyboardEvent &event);
    void setKeyboardInset(double inset);
    void refreshBar();
    void rebuildBar();
    void applyDarkMode();
    QWidget *buildCell(int index);

    ExercisePageType m_type;
    int m_startIndex;
    double m_keyboardInset = 0;
    core::EventSubscription m_keyboardEvents;
    QPointer<ExercisePager> m_pager;
    QPointer<VoicePlayerControlWidget> m_bar;
    QPointer<QWidget> m_barHolder;
    QPointer<QWidget> m_inset;
    QPointer<core::AssetIconButton> m_settingsIcon;
};

} // namespace reader
