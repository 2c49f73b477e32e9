#include "core/utils/DialogPresenter.h"

#include <QDebug>

namespace core {

namespace {

class MissingPresenter final : public DialogPresenter {
public:
    Future<DialogResult> confirm(QWidget *, const ConfirmRequest &request) override
    {
        qWarning().noquote() << "No dialog presenter installed; not shown:" << request.title;
        return Future<DialogResult>::resolved(DialogResult::dismissed);
    }
};

std::shared_ptr<DialogPresenter> &installed()
{
    static std::shared_ptr<DialogPresenter> presenter = std::make_shared<MissingPresenter>();
    return presenter;
}

} // namespace

void DialogPresenter::install(std::shared_ptr<DialogPresenter> presenter)
{
    installed() = presenter ? std::move(presenter) : std::make_shared<MissingPresenter>();
}

// The reference shares no ownership, so do not keep it across an `install`, which may destroy the
// presenter.
DialogPresenter &DialogPresenter::current() { return *installed(); }

} // namespace core
