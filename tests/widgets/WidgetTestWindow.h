#pragma once

#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/device/ScreenAdaptation.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A main window of the given size with the layout adaptation set for it, the root navigator
// filling it and one page on the navigator: what the shared widgets find in the program.
struct WidgetTestWindow {
    static inline const QSize kLandscapeWindow{1251, 834};
    static inline const QSizeF kLandscapeDesign{834, 556};
    static inline const QSize kPortraitWindow{460, 996};
    static inline const QSizeF kPortraitDesign{375, 812};

    explicit WidgetTestWindow(QSize windowSize = kLandscapeWindow, QSizeF designSize = kLandscapeDesign)
    {
        core::ScreenAdaptation::instance().configure(windowSize, designSize);
        window.resize(windowSize);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = core::RouteUtils::createRootNavigator(&window);
        layout->addWidget(navigator);
        page = new QWidget;
        page->setAutoFillBackground(true);
        navigator->pushPage(page);
        window.show();
        QCoreApplication::processEvents();
    }

    ~WidgetTestWindow() { core::ScreenAdaptation::instance().reset(); }

    // Puts `widget` on the page at `at` with its preferred size (or `size`).
    template <typename W>
    W *place(W *widget, QPoint at = {20, 20}, QSize size = {})
    {
        widget->setParent(page);
        widget->move(at);
        widget->resize(size.isValid() ? size : widget->sizeHint().expandedTo(widget->minimumSize()));
        widget->show();
        QCoreApplication::processEvents();
        return widget;
    }

    QWidget window;
    core::Navigator *navigator = nullptr;
    QWidget *page = nullptr;
};
