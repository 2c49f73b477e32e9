#pragma once

// Every screen a learner can reach, each with a way to open it in the running application
// against the long-content server (tests/support/LongContentServer.h), and the work it can have
// in flight when its window closes. Other checks iterate the same list: `screenCatalogue()`.

#include "FakeAudioHost.h"
#include "FakeService.h"
#include "LongContentServer.h"

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace core {
class Navigator;
class TabPage;
} // namespace core

namespace host {
class MainWindow;
}

class QTemporaryDir;

namespace sweep {

inline const QSize kPortrait(390, 844);
inline const QSize kLandscape(1280, 800);

// The running application a catalogue entry opens its screen in.
struct SweepApp {
    testsupport::LongContentServer &server;
    host::MainWindow &window;
    core::Navigator *navigator = nullptr; // the inner navigator, with the tab page at its root
    core::TabPage *tabs = nullptr;
    testsupport::FakeAudioPlayerHost &audio;
    testsupport::FakeRecorderHost &recorder;
};

struct ScreenEntry {
    QString name;
    // The page classes under src/app/page this screen shows (the coverage test counts these).
    QStringList covers;
    // Opens the screen from wherever the application is; true once it is shown.
    std::function<bool(SweepApp &)> open;
    // Puts the screen's own work in flight before its window closes (a sound playing, a
    // recording running); requests are held by the server for every entry. Empty: none.
    std::function<bool(SweepApp &)> startWork;
    // What `startWork` leaves running, for the report.
    QString work;
    // "portrait" or "landscape" for a screen that exists in that layout only (it closes itself
    // in the other): the sweep shows it in that layout and does not turn it. Empty: both.
    QString onlyLayout;
    // "portrait" or "landscape" for a look of a screen (dark, a reading style) whose light entry
    // shows both layouts: a look changes colours, not places, so the sweep shows it in this
    // layout only, and turns it as any other. Empty: both.
    QString oneLayout;
    // The failure table (FailureLooks.h): a screen that loads when the program starts or when
    // its tab is first tapped (the tabs), which is failed from the start.
    bool loadsAtStart = false;
    // The entry whose failure row covers this one: this screen opens that entry's screen first
    // and its first requests are that screen's (a step of the word study page, a tab of the
    // article screen, a sheet over an exercise). Empty: a row of its own.
    QString failuresAs;
};

const QList<ScreenEntry> &screenCatalogue();
const ScreenEntry *findScreen(const QString &name);

// Classes under src/app/page whose names read like a screen but that are a part of one, each
// with where it shows.
const QList<QPair<QString, QString>> &screenParts();

// Runs one entry in this process (the sweep's child): shows it in `layout`, checks it, turns it
// and back, closes the window with its work in flight and quits. Reports on standard output,
// one line each: "problem\t<stage>\t<fault>", "warning\t<text>", "shot\t<path>",
// "absent\t<class>", "failed\t<step>". Returns the process exit code.
// With `closeOnly`, only opens the screen, puts its work in flight and closes.
int runScreenInThisProcess(const QString &name, const QString &layout, bool closeOnly = false);
// What the machine gives a run of the program (settings, recording folders in `folder`, the
// scoring service at `server`, the microphone allowed), as the sweep's child and the soak set it.
void provideTheMachine(testsupport::LongContentServer &server, const QTemporaryDir &folder);

// Runs the failure table over one entry in this process, in portrait: its first requests
// failed with each kind of failure in turn, then retried with the server answering. Reports
// "failure\t<kind>: <fault>", "look\t<kind>: <texts>", "quiet\t<why>" (it sends no request,
// nothing to fail), "warning\t<text>", "failed\t<step>".
int runFailuresInThisProcess(const QString &name);

// How long an entry's `open` waits for its screen (10 s unless set).
void setOpenTimeout(int ms);

} // namespace sweep
