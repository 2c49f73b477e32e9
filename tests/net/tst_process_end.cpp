#include "common/http/AppHttpClient.h"
#include "common/http/DioInstance.h"
#include "common/repository/api/OssApi.h"
#include "widget/NetworkImageLoader.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QTest>

#include <map>

// The process-wide objects that own network managers are deleted while the application object
// is still whole. Deleted among its children instead, a manager's network thread can deliver a
// last event through an application that no longer answers, and the process crashes on its way
// out (seen as a rare crash after every test of an executable had passed).
//
// The first application of this process takes the objects and ends; the test object then reads
// what each object saw when it was deleted.

namespace {

// Object name -> whether the application still existed when the object was deleted.
std::map<QString, bool> &applicationAliveAtDeletion()
{
    static std::map<QString, bool> seen;
    return seen;
}

void watch(const QString &name, QObject *object)
{
    QObject::connect(object, &QObject::destroyed, [name] {
        applicationAliveAtDeletion()[name] = QCoreApplication::instance() != nullptr;
    });
}

void runAndEndFirstApplication(int argc, char **argv)
{
    QApplication application(argc, argv);
    watch(QStringLiteral("api client"), &net::DioInstance::instance());
    watch(QStringLiteral("service client"), net::DioClient::instance());
    watch(QStringLiteral("storage token api"), &net::OssApi::instance());
    watch(QStringLiteral("picture loader"), &core::NetworkImageLoader::shared());
}

} // namespace

class ProcessEndTest : public QObject {
    Q_OBJECT
private slots:
    void deletedBeforeTheApplication_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"api client", "service client", "storage token api", "picture loader"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void deletedBeforeTheApplication()
    {
        QFETCH(QString, name);
        const auto it = applicationAliveAtDeletion().find(name);
        QVERIFY2(it != applicationAliveAtDeletion().end(), "never deleted");
        QVERIFY2(it->second, "deleted after the application had gone");
    }
};

int main(int argc, char **argv)
{
    runAndEndFirstApplication(argc, argv);
    QCoreApplication application(argc, argv);
    ProcessEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_process_end.moc"
