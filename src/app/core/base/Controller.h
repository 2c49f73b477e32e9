#pragma once

// The controller framework's controller: the registry's life cycle (onInit when the registry
// creates or receives it, onClose when the registry deletes it) and an update notification
// that makes the views bound to it rebuild. Controllers include no widget header, so tests
// drive them without a screen.

#include <QObject>

namespace core {

class Controller : public QObject {
    Q_OBJECT
public:
    explicit Controller(QObject *parent = nullptr);
    ~Controller() override;

    // Called once by the registry, after the controller is registered (so lookups inside
    // onInit find it).
    virtual void onInit() {}
    // Called once by the registry before it deletes the controller. Subclasses release their
    // players, timers and subscriptions here, then call the base.
    virtual void onClose() {}

    bool isInitialized() const { return m_initialized; }
    bool isClosed() const { return m_closed; }

    // Asks every view bound to this controller to rebuild.
    void update() { emit updated(); }

signals:
    void updated();

private:
    friend class ControllerRegistry;
    bool m_initialized = false;
    bool m_closed = false;
};

} // namespace core
