#pragma once

// The route class of a feature page: its name, the builder of its view and the builder of its
// controller from the route's arguments. `getPage` makes the named-page entry whose binding
// registers, when the page opens, a lazy factory for the controller under the route's tag;
// the view's first lookup creates the controller (and runs its onInit), and the controller
// goes with the route.
//
//     class StudyRecordRoute : public core::BaseViewRoute<StudyRecordController> {
//         QString name() const override { return "/page/article/study_record"; }
//         QWidget *page() const override { return new StudyRecordView; }
//         StudyRecordController *controller(const QVariant &args) const override { ... }
//     };
//     navigator->addPage(core::getPage<StudyRecordRoute>());

#include "common/navigation/Route.h"
#include "common/route/GetPage.h"
#include "core/base/ControllerRegistry.h"

#include <memory>

namespace core {

class BaseRoute {
public:
    virtual ~BaseRoute() = default;
    virtual QString name() const = 0;
};

template <typename C>
class BaseViewRoute : public BaseRoute {
public:
    using ControllerType = C;

    virtual QWidget *page() const = 0;
    virtual C *controller(const QVariant &arguments) const = 0;

    static GetPage getPage(std::shared_ptr<const BaseViewRoute<C>> route)
    {
        GetPage entry;
        entry.name = route->name();
        entry.page = [route](Route *) { return route->page(); };
        entry.binding = [route](Route *opened) {
            auto &registry = ControllerRegistry::instance();
            const QVariant arguments = opened->arguments();
            registry.lazyPut<C>([route, arguments]() { return route->controller(arguments); }, opened->id());
            registry.attachToRoute(ControllerRegistry::keyOf<C>(opened->id()), opened->id());
        };
        return entry;
    }
};

// The named-page entry of a route class (made once, kept by the entry).
template <typename R>
GetPage getPage()
{
    return R::getPage(std::make_shared<const R>());
}

} // namespace core
