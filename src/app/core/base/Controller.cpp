/*
 * Construction only passes on the parent; onInit waits for the registry.
 */
#include "Controller.h"

namespace core {

Controller::Controller(QObject *parent) : QObject(parent) {}

Controller::~Controller() = default;

} // namespace core
