#pragma once

// Stand-ins for the pages and controllers of features that have not arrived yet. Each keeps
// its final class name, route name and folder, so the route table, the tab page and the
// controller registry are already wired the way the finished feature needs; the page shows
// its title in the middle of the screen.

#include "core/base/BaseView.h"
#include "core/base/BaseViewRoute.h"

#include <QLabel>

namespace core {

// A line of text centred in its page, in the shell's placeholder style.
QLabel *placeholderContent(const QString &text, QWidget *parent = nullptr);

// A page controller whose load succeeds at once.
class PlaceholderController : public BaseController {
    Q_OBJECT
public:
    using BaseController::BaseController;

protected:
    Future<void> loadData() override;
};

// A plain page (no controller) showing its title.
class PlaceholderWidget : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderWidget(const QString &title, QWidget *parent = nullptr);
};

template <typename C>
class PlaceholderView : public BaseView<C> {
public:
    explicit PlaceholderView(QString title, typename BaseView<C>::Factory factory = {})
        : BaseView<C>(std::move(factory)), m_title(std::move(title))
    {
    }

    QString pageTitle() const override { return m_title; }
    QWidget *buildWidget() override { return placeholderContent(m_title); }

private:
    QString m_title;
};

// The route class of a placeholder page: the view V over a new controller C.
template <typename C, typename V>
class PlaceholderRoute : public BaseViewRoute<C> {
public:
    QWidget *page() const override { return new V; }
    C *controller(const QVariant &) const override { return new C; }
};

} // namespace core
