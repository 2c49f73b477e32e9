#pragma once

// Ties a registered controller to a part of the screen: when this widget goes, the registry
// entry "<type name of bind><tag>" is deleted (closing that controller), even when another
// view still shows it.

#include "core/base/Controller.h"

#include <QPointer>
#include <QWidget>

namespace core {

class GetBindWidget : public QWidget {
    Q_OBJECT
public:
    GetBindWidget(Controller *bind, QWidget *child, const QString &tag = {}, QWidget *parent = nullptr);
    ~GetBindWidget() override;

    QString registryKey() const { return m_key; }

private:
    QString m_key;
};

} // namespace core
