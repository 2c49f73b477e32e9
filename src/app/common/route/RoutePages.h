#pragma once

// Pages that shared code opens by route name without knowing their classes (the login page
// that the login dialog and the empty-state "去登录" button open). A feature registers its
// page's builder at start-up; until then the name opens a placeholder page.

#include <QString>

#include <functional>

class QWidget;

namespace core {

inline const QString kLoginRouteName = QStringLiteral("/login");
// The book info page, with the argument {"bookId"}: opened from the shared book rows.
inline const QString kBookInfoRouteName = QStringLiteral("/bookInfoPage");

class RoutePages {
public:
    using Builder = std::function<QWidget *()>;

    static void registerPage(const QString &name, Builder builder);
    static bool hasPage(const QString &name);
    // A new page for `name`: the registered one, or a placeholder titled by the name.
    static QWidget *create(const QString &name);
    // Opens the page of `name` with RouteUtils::push on the navigator of `context`.
    static void open(QWidget *context, const QString &name);
};


} // namespace core
