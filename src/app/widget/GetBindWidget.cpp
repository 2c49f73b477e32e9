/*
 * Takes the key from bind on construction and uses only that string in the destructor, so the
 * controller may be gone by then. A null bind leaves the key empty, and nothing is removed.
 */
#include "GetBindWidget.h"

#include "core/base/ControllerRegistry.h"

#include <QVBoxLayout>

namespace core {

GetBindWidget::GetBindWidget(Controller *bind, QWidget *child, const QString &tag, QWidget *parent)
    : QWidget(parent), m_key(bind ? QString::fromLatin1(bind->metaObject()->className()) + tag : QString())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
}

GetBindWidget::~GetBindWidget()
{
    if (!m_key.isEmpty())
        ControllerRegistry::instance().removeByKey(m_key);
}

} // namespace core
