// The sample server: a loopback stand-in for the API server with small sample content, so that
// the application can be tried without a server of one's own (./scripts/run.sh starts it when
// no api_host is configured). It prints its address and the login, then serves until stopped.

#include "SampleServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#ifndef QUORVANE_SAMPLE_CONTENT_DIR
#define QUORVANE_SAMPLE_CONTENT_DIR ""
#endif

namespace {

// SIGINT and SIGTERM end the server through its event loop: the handler only writes a byte,
// which the loop reads.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

void quitOnSignals(QCoreApplication *app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, []() { QCoreApplication::quit(); });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvane_sample_server"));
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(
        "A loopback API server with sample content for the Quorvane application. The channel's secrets are read "
        "from QUORVANE_SIGN_SALT, QUORVANE_RESPONSE_KEY and QUORVANE_RESPONSE_IV, as the application reads them."));
    options.addHelpOption();
    options.addOption({QStringLiteral("content"), QStringLiteral("Folder of the sample content (content.json)."),
                       QStringLiteral("folder"), QStringLiteral(QUORVANE_SAMPLE_CONTENT_DIR)});
    options.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default: a free one)."),
                       QStringLiteral("port"), QStringLiteral("0")});
    options.process(app);

    QTextStream err(stderr);
    const wirefake::WireSecrets secrets{qgetenv("QUORVANE_SIGN_SALT"), qgetenv("QUORVANE_RESPONSE_KEY"),
                                        qgetenv("QUORVANE_RESPONSE_IV")};
    if (!secrets.valid()) {
        err << "sample server: set QUORVANE_SIGN_SALT (27 characters), QUORVANE_RESPONSE_KEY and "
               "QUORVANE_RESPONSE_IV (16 characters each), the same as for the application" << Qt::endl;
        return 2;
    }
    sample::SampleServer server(options.value(QStringLiteral("content")), secrets);
    QString error;
    if (!server.load(&error)) {
        err << "sample server: " << error << Qt::endl;
        return 2;
    }
    if (!server.listen(quint16(options.value(QStringLiteral("port")).toUInt()))) {
        err << "sample server: cannot listen on 127.0.0.1" << Qt::endl;
        return 2;
    }
    quitOnSignals(&app);

    QTextStream out(stdout);
    out << "sample server: address " << server.url().toString() << Qt::endl
        << "sample server: login phone " << sample::SampleServer::kPhone << " code " << sample::SampleServer::kCode
        << Qt::endl;
    return QCoreApplication::exec();
}
