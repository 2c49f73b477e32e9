#pragma once

#include <QWidget>

namespace core {

// A page with a back control and a centred line of text; shown for a named page that no
// feature has registered yet.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(const QString &routeName, const QString &text, QWidget *parent = nullptr);
    QString routeName() const { return m_routeName; }

private:
    QString m_routeName;
};

} // namespace core
