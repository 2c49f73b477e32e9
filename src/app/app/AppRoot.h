#pragma once

#include <QWidget>

namespace core {

class Navigator;

// The outer application's home: the screen-adaptation root with the inner application, whose
// navigator builds its pages from the route table and starts at "/" (the main tab page).
class AppRoot : public QWidget {
    Q_OBJECT
public:
    explicit AppRoot(QWidget *parent = nullptr);

    Navigator *innerNavigator() const { return m_inner; }

private:
    Navigator *m_inner;
};

} // namespace core
