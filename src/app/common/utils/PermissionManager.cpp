/*
 * Decides whether recording may start: a replaceable probe, or the search for an audio input when
 * none is set, gives a future, and requestMicrophonePermission turns it into a yes or no plus a
 * toast for a no.
 */
#include "PermissionManager.h"

#include "core/utils/Toast.h"

#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>

namespace core {

namespace {

Future<bool> audioInputExists()
{
    return Future<bool>::resolved(!QMediaDevices::audioInputs().isEmpty());
}

PermissionManager::Probe &probe()
{
    static PermissionManager::Probe current;
    return current;
}

} // namespace

void PermissionManager::setProbe(Probe replacement)
{
    probe() = std::move(replacement);
}

Future<bool> PermissionManager::requestMicrophonePermission()
{
    Future<bool> answer;
    try {
        answer = probe() ? probe()() : audioInputExists();
    } catch (...) {
        // A probe that throws before returning a future is turned into a failed one, so it ends in
        // the same recover step as a failure that arrives later.
        answer = Future<bool>::failed(Failure::of(kMicrophoneCheckFailedText, QStringLiteral("exception")));
    }
    QObject *context = QCoreApplication::instance();
    return answer
        .then(context,
              [](bool granted) {
                  if (!granted)
                      showToast(kMicrophoneRefusedText);
                  return granted;
              })
        .recover(context, [](const Failure &) {
            showToast(kMicrophoneCheckFailedText);
            return false;
        });
}

} // namespace core
