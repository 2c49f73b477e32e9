/*
 * Sends requests through the API classes to a fake HTTP server and checks both the request that
 * arrives and the result that comes back. A Call pairs a deferred request with the text its result
 * should give, and the describe() overloads turn results of different types into that text. One
 * large table drives routines(); the other tests cover recovery, user headers, encoding, the
 * timeout and page loading. They share the client instance, the server, m_user and m_toasts.
 * initTestCase() must connect client and server first, init() restores the shared state, and each
 * test sets its reply before it calls.
 */
#include "tst_api_routines.h"

#include "AsyncTestSupport.h"
#include "PreferenceFixture.h"
#include "../net/NetTestSupport.h"

#include "common/http/DioInstance.h"
#include "common/http/NetFailure.h"
#include "common/repository/api/AccountApi.h"
#include "common/repository/api/ApiRequest.h"
#include "common/repository/api/ApiSupport.h"
#include "common/repository/api/ArticleStudyApi.h"
#include "common/repository/api/BookshelfApi.h"
#include "common/repository/api/ReadApi.h"
#include "common/repository/api/SpeechTokenApi.h"
#include "common/controller/UserInfoController.h"
#include "common/local/CredentialStore.h"
#include "core/base/BaseController.h"
#include "core/base/ControllerRegistry.h"
#include "core/device/DeviceUtil.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <functional>

using net::Json;
using testsupport::FakeReply;
using testsupport::waitForSettled;

namespace {

// A routine call whose result is turned into comparable text.
struct Call {
    // Starts the request when called. It is a function so that filling the table sends nothing:
    // routines() calls it after the row's reply has been set on the server.
    std::function<core::Future<QString>()> run;
    // The text of the result that the canned data should give (beans: the bean read from it).
    std::function<QString(const Json &)> expectedFor;
};

// Without an indent argument dump() writes the compact form, so two documents with the same keys
// in the same order give equal texts.
QString jsonText(const Json &json) { return QString::fromStdString(json.dump()); }

// The comparable text of each kind of result.
QString describe(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
// The argument's exact type matters. A plain int would convert equally well to bool and to qint64,
// and the call would not compile.
QString describe(qint64 value) { return QString::number(value); }
// Must stay a non-template overload. QString also has begin() and value_type, so without this one
// the container template below would be chosen for it; at equal rank the non-template wins.
QString describe(const QString &value) { return value; }
// Writes each unit as id, colon and name, joined by commas: unit 5 named "Unit 1" becomes "5:Unit
// 1". A missing id shows as -1 and a missing name as nothing after the colon, so gaps remain
// visible in the comparison.
QString describe(const model::textbook_book_unit_info::TextbookBookUnitInfo &info)
{
    QStringList units;
    for (const auto &unit : info.unitList)
        units << QString::number(unit.unitId.value_or(-1)) + ':' + unit.unitName.value_or(QString());
    return units.join(',');
}
// Reduces a page to its name. For a list of pages the container overload adds the brackets, so one
// page named P1 reads "[P1]".
QString describe(const model::textbook_unit_data::TextbookUnitPageData &page) { return page.pageName.value_or(QString()); }

// Takes any type with a toJson() member. The constraint removes this template for other types,
// which leaves the wire records, optionals and containers to their own overloads.
template <typename T>
    requires requires(const T &bean) { bean.toJson(); }
QString describe(const T &bean)
{
    return jsonText(Json(bean.toJson()));
}

// Records of the speech services, written by their own wire rule.
template <media::wire::WireRecord T>
QString describe(const T &record)
{
    return jsonText(media::wire::toJson(record));
}

// A filled optional gives the same text as its content. That lets the speech token routine, whose
// result is an optional, be compared with a plain bean read from the canned data. An empty one
// gives a text of its own, so it cannot be confused with an empty string.
template <typename T>
QString describe(const std::optional<T> &value)
{
    return value ? describe(*value) : QStringLiteral("<nothing>");
}

// Must stay below the other overloads. The call for each element finds only overloads declared
// before this template, because lookup by argument type searches the element's namespace and not
// this one. Elements are joined by commas within brackets, so an empty list gives "[]" and the
// numbers 5 and 6 give "[5,6]".
template <typename Container>
    requires requires(const Container &list) { list.begin(); typename Container::value_type; }
QString describe(const Container &list)
{
    QStringList items;
    for (const auto &item : list)
        items << describe(item);
    return '[' + items.join(',') + ']';
}

// The object that the continuations in asText() are bound to. Free functions have no object of
// their own to offer, and the client's single instance does not depend on any row.
QObject *context() { return &net::DioInstance::instance(); }

// Turns a future of any result type into a future of text, which gives Call::run one signature for
// all routines. A routine without a result gives "done". Failures are not touched here: routines()
// relies on them passing through then(), so that the returned future is failed as well.
template <typename T>
core::Future<QString> asText(const core::Future<T> &future)
{
    // The choice has to be made at compile time, since the second lambda would have a parameter of
    // type const void & for a void future and could not be compiled.
    if constexpr (std::is_void_v<T>)
        return future.then(context(), []() { return QStringLiteral("done"); });
    else
        return future.then(context(), [](const T &value) { return describe(value); });
}

// A call whose expected result is a fixed text.
template <typename F>
Call call(F make, const QString &expected)
{
    // The canned data is ignored, which suits routines that return a bool, a number or "done".
    // Rows that must fail pass {} as expected text; routines() returns before it would be
    // compared. Both lambdas copy what they need, since they run long after this function has
    // returned.
    return Call{[make]() { return asText(make()); }, [expected](const Json &) { return expected; }};
}

// A call whose result is a bean (or list of beans) of type T read from the canned data.
template <typename T, typename F>
Call beanCall(F make)
{
    // The expected bean is read from the same canned data that the server sends. The row therefore
    // proves that the routine passes the right data to the right reader; it does not check the
    // reader's own rules, since both sides would change together.
    return Call{[make]() { return asText(make()); },
                [](const Json &data) {
                    // Chooses the reader by what T offers. A bean has a static fromJson, a speech
                    // service record satisfies WireRecord, and a std::vector has neither, so it
                    // falls through to list(), which reads the elements as T::value_type.
                    if constexpr (requires { T::fromJson(data); })
                        return describe(T::fromJson(data));
                    else if constexpr (media::wire::WireRecord<T>)
                        return describe(media::wire::fromJson<T>(data));
                    else
                        return describe(net::api::list<typename T::value_type>(data));
                }};
}

// A call whose result is the list of beans of type T under `key` of the canned data.
template <typename T, typename F>
Call listAtCall(F make, const char *key)
{
    // Like beanCall, but the list sits under a key of the data object and not at its top, as with
    // "dataList" in the collection rows. The key is kept as a bare pointer, so it must be a string
    // literal or something else that outlives the table.
    return Call{[make]() { return asText(make()); },
                [key](const Json &data) { return describe(net::api::listAt<T>(data, key)); }};
}

// The query as the server decoded it, keys sorted: "grade=7&login=true".
QString queryText(const QUrlQuery &query)
{
    // Sorting makes the comparison independent of the order in which a routine adds its
    // parameters: login=true and grade=7 always read "grade=7&login=true". Because values are
    // decoded, this text says nothing about their encoding; pathAndQueryValuesArePercentEncoded()
    // looks at the raw request for that.
    auto items = query.queryItems(QUrl::FullyDecoded);
    std::sort(items.begin(), items.end());
    QStringList pairs;
    for (const auto &[key, value] : items)
        pairs << key + '=' + value;
    return pairs.join('&');
}

// Marks a row whose future must fail. An empty result column means success, with the value given
// by Call::expectedFor.
const QString kFail = QStringLiteral("fail");
// Leaves the data key out of the reply. The text is not valid JSON, so it cannot clash with real
// canned data, which may well be null, false or an empty object.
const QString kNoData = QStringLiteral("<none>");
// More than a query value: routines() takes login=true as the sign that the request must carry the
// "sign" header, and any other value as the sign that it must not.
const QString kLoginTrue = QStringLiteral("login=true");
const QString kLoginFalse = QStringLiteral("login=false");

} // namespace

// Lets a test column hold a Call and QFETCH copy it out again. The macro specialises a Qt template
// and must stand at global scope, so the unnamed namespace is closed before it and opened again
// after it.
Q_DECLARE_METATYPE(Call)

namespace {

// A page that loads the reading home through its own endpoint object.
class HomePageController : public core::BaseController {
public:
    // Stays empty until a load has succeeded, so a test can tell a page that has its data from one
    // that only changed state.
    std::optional<model::sw_home_data::SwHomeData> home;

protected:
    // Only the successful path is written here. A failed request skips the continuation and leaves
    // through the returned future; the error state that the last test sees is not set in this
    // method. The data is stored before showSuccess(), so it is already there when the state
    // changes.
    core::Future<void> loadData() override
    {
        return api().swHomeData().then(this, [this](const model::sw_home_data::SwHomeData &data) {
            home = data;
            showSuccess();
        });
    }
};

} // namespace

// Runs once, before any row. The server has to listen first, because the client is configured with
// the URL it then reports. The credential store and the preferences are in place before the
// account controller is created.
void ApiRoutinesTest::initTestCase()
{
    m_server = std::make_unique<testsupport::FakeHttpServer>();
    QVERIFY(m_server->listen());
    nettest::configure(m_server->url().toString());
    // The entries are matched by position: read the stored user, clear it, show a toast, a
    // callback with nothing to do here, then the texts "1.0.0" and "ios". The lambdas capture this
    // and look at the members when they are called, so a test changes the logged-in user just by
    // assigning m_user and reads the messages shown from m_toasts.
    net::DioInstance::instance().setServices({
        [this]() { return core::Future<std::optional<net::StoredUser>>::resolved(m_user); },
        [this]() { m_user.reset(); },
        [this](const QString &text) { m_toasts.append(text); },
        []() {},
        []() { return QStringLiteral("1.0.0"); },
        []() { return QStringLiteral("ios"); },
    });
    // The speech token routine asks the account controller whether a learner is logged in.
    m_prefs = std::make_unique<testsupport::PreferenceFixture>();
    core::CredentialStore::setInstance(std::make_unique<core::MemoryCredentialStore>());
    // init() reaches this controller through to() and sets its isLogin before each row, so it has
    // to be registered by then.
    core::ControllerRegistry::instance().put(new core::UserInfoController);
}

// Qt Test calls this before every data row, not just before every test function. That is what lets
// a row expect exactly one request and no toasts, and it undoes a user cleared by code 444 or a
// learner logged out by an earlier test. It sets no reply, so a test has to choose one itself.
void ApiRoutinesTest::init()
{
    core::UserInfoController::to()->isLogin = true;
    m_user = net::StoredUser{QStringLiteral("tk-9"), QStringLiteral("u42")};
    m_toasts.clear();
    m_server->clearRequests();
}

// One row per routine, with further rows for answers of another shape. A row reads as: this call
// must send this method, path, query and body, and given this data it must produce this result.
// For example, loadBookKindByGrade(7) must arrive as a signed GET with "grade=7&login=true" and no
// body, and an empty object as data must give an empty bean.
void ApiRoutinesTest::routines_data()
{
    using namespace net;
    using namespace model;
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query"); // sorted, decoded; "login=true" signs the request
    QTest::addColumn<QString>("body");  // as sent; empty for none
    QTest::addColumn<QString>("data");  // the canned envelope's data; <none> leaves it out
    QTest::addColumn<QString>("result"); // "fail", or empty: as Call::expectedFor says

    // Adds a row in column order. The last argument may be left out, which means success; a
    // failing row passes kFail there and {} as the expected text of its call.
    const auto row = [](const char *name, const Call &c, const char *method, const QString &path, const QString &query,
                        const QString &body, const QString &data, const QString &result = {}) {
        QTest::newRow(name) << c << QByteArray(method) << path << query << body << data << result;
    };
    // Canned data for the two video course rows further down. One title is enough, since the
    // expected bean is read from the same text.
    const QString object = QStringLiteral(R"({"title":"t"})");

    // Account, login and version
    row("getUserDetail", beanCall<user_detail::UserDetail>([] { return UserApi::instance().getUserDetail(); }), "GET",
        "/user-info/getUserDetail", kLoginTrue, "", R"({"domainId":"u1","nickName":"小明","token":"t"})");
    row("judgeUserJumpWx", beanCall<judge_user_jump_wx::JudgeUserJumpWx>([] { return UserApi::instance().judgeUserJumpWx(); }),
        "GET", "/user-info/judgeUserJumpWx", kLoginTrue, "", R"({"addReal":1,"kfAppDto":{"type":"x"}})");
    row("getUserMenuList", beanCall<std::vector<user_menu::UserMenu>>([] { return UserApi::instance().getUserMenuList(); }),
        "GET", "/person-info/userMenu", kLoginFalse, "", R"([{"menuType":2,"menuName":"客服"},{"menuType":6}])");
    // One element that is not an object fails the whole list; it is not skipped. The same holds in
    // the next row for a field of the wrong type.
    row("getUserMenuList element not an object", call([] { return UserApi::instance().getUserMenuList(); }, {}), "GET",
        "/person-info/userMenu", kLoginFalse, "", "[1]", kFail);
    row("getUserMenuList menuType as text", call([] { return UserApi::instance().getUserMenuList(); }, {}), "GET",
        "/person-info/userMenu", kLoginFalse, "", R"([{"menuType":"2"}])", kFail);
    row("findPageFeedback", call([] { return UserApi::instance().findPageFeedback(); }, "2"), "GET",
        "/feedback/findFeedBack", kLoginTrue, "", "2");
    // A number cannot be made up when data is missing, so this fails. Routines that only report
    // success, such as addFeedBack, accept the same reply.
    row("findPageFeedback without data", call([] { return UserApi::instance().findPageFeedback(); }, {}), "GET",
        "/feedback/findFeedBack", kLoginTrue, "", kNoData, kFail);
    // The data is false and the result is still true: this routine reports that the server
    // accepted the request and does not look at the data. Compare userLogOffAccount, which returns
    // the false it receives.
    row("addSimpleKfRecode", call([] { return UserApi::instance().addSimpleKfRecode("一年级", 1, 2); }, "true"), "POST",
        "/user-info/addSimpleKfRecode", kLoginTrue, R"({"gradeName":"一年级","gradeType":1,"typeKind":2})", "false");
    row("addFeedBack",
        call([] { return UserApi::instance().addFeedBack("卡住了", {"https://o/a.png", "https://o/b.png"}, 3); }, "true"),
        "POST", "/feedback/addFeedBack", kLoginTrue,
        R"({"content":"卡住了","contentFile":["https://o/a.png","https://o/b.png"],"type":3})", kNoData);
    // The caller gives only the page number. The page size 16 and the explicit nulls for status
    // and type are added by the routine and must be in the body. A total sent as text does not
    // fail the call, because the feedback bean leaves such a value empty.
    row("pageFeedback", beanCall<page_feedback::PageFeedback>([] { return UserApi::instance().pageFeedback(2); }), "POST",
        "/feedback/pageFeedback", kLoginTrue, R"({"pageNo":2,"pageSize":16,"status":null,"type":null})",
        R"({"feedBackList":[{"autoId":1,"status":2}],"total":"12"})");
    // The leniency of the feedback bean covers its fields only. Data that is a list and not an
    // object fails the call.
    row("pageFeedback data not an object", call([] { return UserApi::instance().pageFeedback(1); }, {}), "POST",
        "/feedback/pageFeedback", kLoginTrue, R"({"pageNo":1,"pageSize":16,"status":null,"type":null})", "[]", kFail);
    // Here the data is the result, so false comes back as false without being a failure.
    row("userLogOffAccount", call([] { return UserApi::instance().userLogOffAccount(3); }, "false"), "POST",
        "/user-info/userLogOffAccount", kLoginTrue, R"({"type":3})", "false");
    // An avatar that is not given leaves its key out of the body. Sending null would be a
    // different request, as updateSelfBookName does with bookCover.
    row("updateUserInfo nickname only", call([] { return UserApi::instance().updateUserInfo("小红"); }, "true"), "POST",
        "/user-info/updateUserInfo", kLoginTrue, R"({"nickName":"小红"})", "true");
    row("updateUserInfo with avatar",
        call([] { return UserApi::instance().updateUserInfo("小红", QStringLiteral("https://o/a.jpg")); }, "true"), "POST",
        "/user-info/updateUserInfo", kLoginTrue, R"({"nickName":"小红","avatarUrl":"https://o/a.jpg"})", kNoData);
    // A number is not taken as a bool, although a reply with no data at all counts as true in the
    // row above.
    row("updateUserInfo data not a bool", call([] { return UserApi::instance().updateUserInfo("x"); }, {}), "POST",
        "/user-info/updateUserInfo", kLoginTrue, R"({"nickName":"x"})", "1", kFail);
    row("getAddClassListData",
        beanCall<class_list_data::ClassListData>([] { return UserApi::instance().getAddClassListData(); }), "GET",
        "/person-info/getAddClassListData", kLoginTrue, "", R"({"title":"t","data":[{"name":"小学"}]})");
    row("addUserReport", call([] { return UserApi::instance().addUserReport("不当内容"); }, "true"), "POST",
        "/user-info/addUserReport", kLoginTrue, R"({"content":"不当内容"})", "true");
    row("getVerificationCode", call([] { return LoginApi::instance().getVerificationCode("13800138000"); }, "true"),
        "GET", "/person-info/getVerificationCode/13800138000", kLoginFalse, "", "true");
    // The code is the first argument and the phone number the second, while the body is written
    // with phone first. Both are texts, so swapping them would compile, and this row would catch
    // it.
    row("userLogin", beanCall<user_detail::UserDetail>([] { return LoginApi::instance().userLogin("1234", "13800138000"); }),
        "POST", "/person-info/phoneLogin", kLoginFalse, R"({"phone":"13800138000","code":"1234"})",
        R"({"domainId":"u1","token":"t","userPhone":"13800138000"})");
    // The result is the number inside the data object, not the object itself. Without the
    // timestamp key, as in the next row, there is nothing to return and the call fails.
    row("getNowTimestamp", call([] { return SystemApi::instance().getNowTimestamp(); }, "1767225600"), "GET",
        "/ability/getNowTimestamp", kLoginTrue, "", R"({"timestamp":1767225600})");
    row("getNowTimestamp without timestamp", call([] { return SystemApi::instance().getNowTimestamp(); }, {}), "GET",
        "/ability/getNowTimestamp", kLoginTrue, "", "{}", kFail);
    // The appVersionName comes from DeviceUtil::appVersion, which routines() sets to 1.2.3 before
    // each call. It is not the 1.0.0 that the client's services give, so the two sources cannot be
    // mixed up unnoticed.
    row("appVersionUpdate", beanCall<app_version::AppVersion>([] { return AppVersionApi::instance().appVersionUpdate(); }),
        "POST", "/app-version/judgeAppBrandUpdate", kLoginFalse,
        R"({"appVersionName":"1.2.3","phoneType":4,"brand":"ios","deviceType":1,"deviceModal":"other"})",
        R"({"appLink":" https://x ","canUpdate":1})");

    // Content endpoints of ApiRequest
    row("swHomeData", beanCall<sw_home_data::SwHomeData>([] { return ApiRequest().swHomeData(); }), "GET",
        "/swHome/swHomeData", kLoginTrue, "", "{}");
    row("swHomeData without data", call([] { return ApiRequest().swHomeData(); }, {}), "GET", "/swHome/swHomeData",
        kLoginTrue, "", kNoData, kFail);
    // Called without an argument, the routine still sends timeStart, as an empty text.
    row("swBookListByTime", beanCall<sw_book_list_by_time::SwBookListByTime>([] { return ApiRequest().swBookListByTime(); }),
        "POST", "/swHome/swBookListByTime", kLoginTrue, R"({"timeStart":""})", "{}");
    // The caller's JSON object is the body as it stands, with nothing added and its key order
    // kept. Several routines below work this way, and their page numbers and sizes come from the
    // caller.
    row("swBookListByKind",
        beanCall<sw_book_list_by_time::SwBookListByTime>(
            [] { return ApiRequest().swBookListByKind(Json{{"kindId", 3}, {"pageNo", 1}, {"pageSize", 20}}); }),
        "POST", "/swHome/swBookListByKind", kLoginTrue, R"({"kindId":3,"pageNo":1,"pageSize":20})", "{}");
    row("swBookTimeList", beanCall<sw_book_list_by_time::SwBookTimeList>([] { return ApiRequest().swBookTimeList(); }),
        "GET", "/swHome/swBookTimeList", kLoginTrue, "", R"({"dataList":[]})");
    // The page size filled in here is 10, not the 16 that most of the other paged routines add by
    // themselves.
    row("swBookHistoryTimeList",
        beanCall<sw_book_list_by_time::SwBookTimeList>([] { return ApiRequest().swBookHistoryTimeList(2); }), "POST",
        "/swHome/swBookHistoryTimeList", kLoginTrue, R"({"pageNo":2,"pageSize":10})", R"({"dataList":[]})");
    row("realExamListByKind",
        beanCall<sw_book_list_by_time::SwBookListByTime>(
            [] { return ApiRequest().realExamListByKind(Json{{"kindId", 4}, {"pageNo", 2}, {"pageSize", 20}}); }),
        "POST", "/real-exam-info/realExamListByKind", kLoginTrue, R"({"kindId":4,"pageNo":2,"pageSize":20})", "{}");
    // In a JSON body the ampersand and the spaces are sent unchanged. Only values placed in a path
    // or a query need percent encoding.
    row("swSearchBook", beanCall<sw_search_book::SwSearchBook>([] { return ApiRequest().swSearchBook("space & time"); }),
        "POST", "/swBook/swSearchBook", kLoginTrue, R"({"searchLimit":16,"searchName":"space & time"})",
        R"({"bookInfoList":[]})");
    row("swBookReadDetail", beanCall<sw_book_read_detail::SwBookReadDetail>([] { return ApiRequest().swBookReadDetail(5); }),
        "POST", "/swBook/swBookReadDetail", kLoginTrue, R"({"bookId":5})", "{}");
    row("swBookReadOtherDetail",
        beanCall<sw_book_read_other_detail::SwBookReadOtherDetail>([] { return ApiRequest().swBookReadOtherDetail(5); }),
        "POST", "/swBook/swBookReadOtherDetail", kLoginTrue, R"({"bookId":5})", "{}");
    // The exam routines return the same bean types as the article routines and also send the id as
    // bookId; what differs is the path.
    row("realExamReadDetail",
        beanCall<sw_book_read_detail::SwBookReadDetail>([] { return ApiRequest().realExamReadDetail(6); }), "POST",
        "/real-exam-info/realExamReadDetail", kLoginTrue, R"({"bookId":6})", "{}");
    row("realExamReadOtherDetail",
        beanCall<sw_book_read_other_detail::SwBookReadOtherDetail>([] { return ApiRequest().realExamReadOtherDetail(6); }),
        "POST", "/real-exam-info/realExamReadOtherDetail", kLoginTrue, R"({"bookId":6})", "{}");
    row("swBookSenAlDetail",
        beanCall<sw_book_sen_ai_detail::SwBookSenAIDetailModel>([] { return ApiRequest().swBookSenAlDetail(77); }), "POST",
        "/swBook/swBookSenAIDetail", kLoginTrue, R"({"senId":77})", "{}");
    row("realExamSenAIDetail",
        beanCall<sw_book_sen_ai_detail::SwBookSenAIDetailModel>([] { return ApiRequest().realExamSenAIDetail(78); }),
        "POST", "/real-exam-info/realExamSenAIDetail", kLoginTrue, R"({"senId":78})", "{}");
    // The address is taken out of the data object and returned as text. An object without pdfUrl
    // fails, as the next row shows, and not with an empty address.
    row("swBookPdfUrl",
        call([] { return ApiRequest().swBookPdfUrl(Json{{"includeOriginal", 1}, {"swBookId", 5}}); }, "https://o/a.pdf"),
        "POST", "/exportPdf/swBookPdfUrl", kLoginTrue, R"({"includeOriginal":1,"swBookId":5})",
        R"({"pdfUrl":"https://o/a.pdf"})");
    row("swBookPdfUrl without pdfUrl", call([] { return ApiRequest().swBookPdfUrl(Json::object()); }, {}), "POST",
        "/exportPdf/swBookPdfUrl", kLoginTrue, "{}", "{}", kFail);
    row("realExamPdfUrl",
        call([] { return ApiRequest().realExamPdfUrl(Json{{"includeOriginal", 2}, {"realExamId", 6}}); }, "https://o/b.pdf"),
        "POST", "/exportPdf/realExamPdfUrl", kLoginTrue, R"({"includeOriginal":2,"realExamId":6})",
        R"({"pdfUrl":"https://o/b.pdf"})");
    // The routine adds bookType 2 itself and reports true whatever the data says. BookshelfApi has
    // a method of the same name for the same path that sends no bookType and returns the data, so
    // the two are not interchangeable.
    row("collectBook of an article", call([] { return ApiRequest().collectBook(5); }, "true"), "POST",
        "/user-collect-info/collectBook", kLoginTrue, R"({"bookId":5,"bookType":2})", "false");
    row("cancelCollectBook of an article", call([] { return ApiRequest().cancelCollectBook(5); }, "true"), "POST",
        "/user-collect-info/cancelCollectBook", kLoginTrue, R"({"bookId":5,"bookType":2})", kNoData);
    row("loadHomeTextBook", beanCall<text_book_home_data::TextBookHomeData>([] { return ApiRequest().loadHomeTextBook(); }),
        "GET", "/textbook/loadHomeTextBook", kLoginTrue, "", "{}");
    row("getReadHomeGradeList",
        beanCall<std::vector<textbook_grade_data::TextbookGradeItem>>([] { return ApiRequest().getReadHomeGradeList(); }),
        "GET", "/textbook/getReadHomeGradeList", kLoginTrue, "", "[{}]");
    // An empty list is a valid answer and gives "[]". An object in place of the list, in the next
    // row, is a failure and does not count as an empty list.
    row("getReadHomeGradeList empty", call([] { return ApiRequest().getReadHomeGradeList(); }, "[]"), "GET",
        "/textbook/getReadHomeGradeList", kLoginTrue, "", "[]");
    row("getReadHomeGradeList object", call([] { return ApiRequest().getReadHomeGradeList(); }, {}), "GET",
        "/textbook/getReadHomeGradeList", kLoginTrue, "", "{}", kFail);
    // The argument of this GET travels in the query next to login. The expected text is sorted by
    // key, which puts grade before login.
    row("loadBookKindByGrade",
        beanCall<textbook_kind_by_grade_data::TextbookKindByGradeData>([] { return ApiRequest().loadBookKindByGrade(7); }),
        "GET", "/textbook/loadBookKindByGrade", "grade=7&login=true", "", "{}");
    row("loadBookGradeList",
        beanCall<textbook_list::TextbookListData>([] { return ApiRequest().loadBookGradeList(7, 2); }), "POST",
        "/textbook/loadBookGradeList", kLoginTrue, R"({"grade":7,"kindId":2})", "{}");
    row("addChoiceTextbook", call([] { return ApiRequest().addChoiceTextbook(9); }, "1"), "POST", "/textbook/addChoice",
        kLoginTrue, R"({"bookId":9})", "1");
    // The id must arrive as a number; the same digit as text fails the call.
    row("addChoiceTextbook data a text", call([] { return ApiRequest().addChoiceTextbook(9); }, {}), "POST",
        "/textbook/addChoice", kLoginTrue, R"({"bookId":9})", R"("1")", kFail);
    // The arguments 1, 2 and 30 become bookId, courseId and startWordsId. The page size 16 and
    // wordsType 0 are added by the routine. This list continues from a word id and not from a page
    // number.
    row("getBookCourseWordsListByPage",
        beanCall<book_course_words::BookCourseWords>([] { return ApiRequest().getBookCourseWordsListByPage(1, 2, 30); }),
        "POST", "/textbook/getBookCourseWordsListByPage", kLoginTrue,
        R"({"bookId":1,"courseId":2,"pageSize":16,"startWordsId":30,"wordsType":0})", "{}");
    // An empty richText is a real value and succeeds with an empty text. Only a missing key fails,
    // in the next row.
    row("getBookDisclaimerData", call([] { return ApiRequest().getBookDisclaimerData(); }, ""), "GET",
        "/unit/getBookDisclaimerData", kLoginTrue, "", R"({"richText":""})");
    row("getBookDisclaimerData without richText", call([] { return ApiRequest().getBookDisclaimerData(); }, {}), "GET",
        "/unit/getBookDisclaimerData", kLoginTrue, "", "{}", kFail);

    // Reading and word endpoints
    row("getHomeDataInfo", beanCall<home_data_info::HomeDataInfo>([] { return ReadApi::instance().getHomeDataInfo(); }),
        "GET", "/home-info/getHomeDataInfo", kLoginFalse, "", "{}");
    row("getBannerList", beanCall<std::vector<banner_info::BannerInfo>>([] { return ReadApi::instance().getBannerList(); }),
        "GET", "/home-info/getBannerList", kLoginFalse, "", "[{},{}]");
    row("getBannerList object", call([] { return ReadApi::instance().getBannerList(); }, {}), "GET",
        "/home-info/getBannerList", kLoginFalse, "", "{}", kFail);
    row("getHomeMoreKindInfo",
        beanCall<std::vector<study_all_kind_info::StudyAllKindInfo>>([] { return ReadApi::instance().getHomeMoreKindInfo(); }),
        "GET", "/home-info/getHomeMoreKindInfo", kLoginFalse, "", R"([{"kindId":1}])");
    row("getAllKindInfo",
        beanCall<std::vector<study_all_kind_info::StudyAllKindInfo>>([] { return ReadApi::instance().getAllKindInfo(); }),
        "GET", "/home-info/getAllKindInfo", kLoginFalse, "", R"([{"kindId":2}])");
    // The same search limit as swSearchBook, but with searchName written first. Bodies are
    // compared as text, so this difference in order is part of the expectation.
    row("bookSearchList",
        beanCall<std::vector<book_shelf::BookShelf>>([] { return ReadApi::instance().bookSearchList("Harry Potter"); }),
        "POST", "/home-info/bookSearchList", kLoginFalse, R"({"searchName":"Harry Potter","searchLimit":16})",
        R"([{"bookId":1}])");
    row("getBookDetailData",
        beanCall<book_detail_data::BookDetailData>([] { return ReadApi::instance().getBookDetailData(3); }), "POST",
        "/book-info/bookDetailData", kLoginFalse, R"({"bookId":3})", "{}");
    row("getCatalogueDetailData",
        beanCall<catalogue_detail_data::CatalogueDetailData>([] { return ReadApi::instance().getCatalogueDetailData(3, 4); }),
        "POST", "/book-info/catalogueDetailData", kLoginFalse, R"({"bookId":3,"catalogueId":4})", "{}");
    // The arguments are book 11, catalogue 22 and page 3, whereas the body starts with the page.
    // Three different numbers make a mix-up visible.
    row("catalogueWordPageList",
        beanCall<std::vector<catalogue_word_kind_and_words::WordBeanList>>(
            [] { return ReadApi::instance().catalogueWordPageList(11, 22, 3); }),
        "POST", "/book-info/catalogueWordPageList", kLoginFalse,
        R"({"pageNo":3,"pageSize":16,"bookId":11,"catalogueId":22})", "[{}]");
    row("addBookInfoWrong", call([] { return ReadApi::instance().addBookInfoWrong(3, 4, "拼写错误"); }, "true"), "POST",
        "/book-info/addBookInfoWrong", kLoginFalse, R"({"bookId":3,"catalogueId":4,"wrongInfo":"拼写错误"})", "false");
    row("userNewWordPageList",
        beanCall<user_new_word::UserNewWord>([] { return ReadApi::instance().userNewWordPageList(1); }), "POST",
        "/user-new-word/userNewWordPageList", kLoginTrue, R"({"pageNo":1,"pageSize":16})", "{}");
    // The second argument replaces the page size of 16 that the row above gets without it.
    row("userNewWordPageList of 300",
        beanCall<user_new_word::UserNewWord>([] { return ReadApi::instance().userNewWordPageList(1, 300); }), "POST",
        "/user-new-word/userNewWordPageList", kLoginTrue, R"({"pageNo":1,"pageSize":300})", "{}");
    row("addNewWord", call([] { return ReadApi::instance().addNewWord(101); }, "true"), "POST",
        "/user-new-word/addNewWord", kLoginTrue, R"({"wordsBasicId":101})", kNoData);
    // The data is 0, which would not pass as a bool, yet the result is true: the data is not read,
    // and any successful reply counts.
    row("cancelNewWord", call([] { return ReadApi::instance().cancelNewWord(101); }, "true"), "POST",
        "/user-new-word/cancelNewWord", kLoginTrue, R"({"wordsBasicId":101})", "0");
    // The units are compared through the hand-written describe() overload, so the expected text is
    // spelled out here and not read from the data by beanCall.
    row("getBookUnitInfo", call([] { return ReadApi::instance().getBookUnitInfo(9); }, "5:Unit 1"), "GET",
        "/unit/getBookUnitInfo", "bookId=9&login=true", "", R"({"unitList":[{"unitId":5,"unitName":"Unit 1"}]})");
    row("getBookUnitInfo not an object", call([] { return ReadApi::instance().getBookUnitInfo(9); }, {}), "GET",
        "/unit/getBookUnitInfo", "bookId=9&login=true", "", "[]", kFail);
    row("getBookUnitPageAllList", call([] { return ReadApi::instance().getBookUnitPageAllList(5); }, "[P1]"), "GET",
        "/unit/getBookUnitPageAllList", "login=true&unitId=5", "", R"([{"pageName":"P1"}])");
    row("bookPageWordDetail",
        beanCall<word_detail_bean::WordDetailBean>([] { return WordDetailApi::instance().bookPageWordDetail(101); }), "POST",
        "/book-info/wordsDetailInfo", kLoginTrue, R"({"wordsBasicId":101})", "{}");
    row("userNewWordDetailList",
        beanCall<word_detail_list_bean::WordDetailListBean>(
            [] { return WordDetailApi::instance().userNewWordDetailList(101); }),
        "POST", "/user-new-word/userNewWordDetailList", kLoginTrue, R"({"wordsBasicId":101})", "{}");
    row("userNewWordDetailTopList",
        beanCall<word_detail_top_bean::WordDetailTopBean>(
            [] { return WordDetailApi::instance().userNewWordDetailTopList(101); }),
        "POST", "/user-new-word/userNewWordDetailTopWordList", kLoginTrue, R"({"wordsBasicId":101})", "{}");
    // The braces fill a parameter record by position, book before word. The four WordDetailApi
    // rows with two or three ids in braces depend on that order of members.
    row("getUserSelfBookDetailList",
        beanCall<word_detail_list_bean::WordDetailListBean>(
            [] { return WordDetailApi::instance().getUserSelfBookDetailList({4, 101}); }),
        "POST", "/userSelfBook/getSelfBookWordsDetailList", kLoginTrue, R"({"bookId":4,"wordsBasicId":101})", "{}");
    row("getUserSelfBookTopList",
        beanCall<word_detail_top_bean::WordDetailTopBean>(
            [] { return WordDetailApi::instance().getUserSelfBookTopList({4, 101}); }),
        "POST", "/userSelfBook/getUserSelfBookTopList", kLoginTrue, R"({"bookId":4,"wordsBasicId":101})", "{}");
    row("userBookPlanDetailWordList",
        beanCall<word_detail_list_bean::WordDetailListBean>(
            [] { return WordDetailApi::instance().userBookPlanDetailWordList({7, 101}); }),
        "POST", "/userBookPlan/userBookPlanDetailWordList", kLoginTrue, R"({"planId":7,"wordsBasicId":101})", "{}");
    // Takes the word first and the plan second as separate arguments. The routine above it takes a
    // record with the plan first, so 7 and 101 stand in opposite order in the two calls.
    row("userBookPlanDetailTopWordListAndIndex",
        beanCall<word_detail_top_bean::WordDetailTopBean>(
            [] { return WordDetailApi::instance().userBookPlanDetailTopWordListAndIndex(101, 7); }),
        "POST", "/userBookPlan/userBookPlanDetailTopWordListAndIndex", kLoginTrue, R"({"wordsBasicId":101,"planId":7})",
        "{}");
    row("userPlanReviewWordDetail",
        beanCall<word_detail_list_bean::WordDetailListBean>(
            [] { return WordDetailApi::instance().userPlanReviewWordDetail({7, 3, 101}); }),
        "POST", "/userBookPlanReview/userPlanReviewWordDetail", kLoginTrue,
        R"({"planId":7,"studyDay":3,"wordsBasicId":101})", "{}");
    row("userPlanReviewDetailTopList",
        beanCall<word_detail_top_bean::WordDetailTopBean>(
            [] { return WordDetailApi::instance().userPlanReviewDetailTopList({7, 3, 101}); }),
        "POST", "/userBookPlanReview/userPlanReviewDetailTopList", kLoginTrue,
        R"({"planId":7,"studyDay":3,"wordsBasicId":101})", "{}");
    row("getBookCourseWordsDetailTopList",
        beanCall<std::vector<book_course_words_detail::BookCourseWordsDetail>>(
            [] { return WordDetailApi::instance().getBookCourseWordsDetailTopList({1, 2, 101, 0}); }),
        "POST", "/textbook/getBookCourseWordsDetailTopList", kLoginTrue,
        R"({"bookId":1,"courseId":2,"wordsBasicId":101,"wordsType":0})", "[{}]");
    row("wordsSearchDetail",
        beanCall<click_word_detail::WordClickData>([] { return WordClickSearchApi::instance().wordsSearchDetail("apple"); }),
        "POST", "/word-info/findWordsMeaning", kLoginTrue, R"({"wordsName":"apple"})", "{}");
    // Has no result, so success reads "done" even though the data is false. A caller learns only
    // whether the call failed.
    row("addBookPlanIdList", call([] { return WordStatusApi::instance().addBookPlanIdList(7, {1, 2}); }, "done"), "POST",
        "/userBookPlan/addBookPlanIdList", kLoginTrue, R"({"planId":7,"wordsBasicIdList":[1,2]})", "false");
    row("addBookPlanReviewedWords",
        call([] { return WordStatusApi::instance().addBookPlanReviewedWords(7, {3}, 2); }, "done"), "POST",
        "/userBookPlanReview/addPlanReviewedWord", kLoginTrue, R"({"planId":7,"wordsBasicIdList":[3],"studyDay":2})",
        kNoData);

    // Article study endpoints
    const Json page{{"pageNo", 1}, {"pageSize", 16}};
    // The lambdas below capture these objects by value, as they must: they run in routines(), when
    // this function and its local variables are gone. A capture by reference would leave them with
    // dangling references.
    const Json item{{"bookId", 5}, {"orderNum", 2}};
    row("getPhraseCollectList",
        listAtCall<sw_book_read_other_detail::PhraseCollectList>(
            [page] { return SwCollectApi::instance().getPhraseCollectList(page); }, "dataList"),
        "POST", "/swCollect/phraseCollectList", kLoginTrue, R"({"pageNo":1,"pageSize":16})", R"({"dataList":[{"dataJson":{}}]})");
    // An empty dataList gives an empty list, while data without the key fails in the next row. A
    // caller can therefore take an empty result as truly empty.
    row("getPhraseCollectList empty", call([page] { return SwCollectApi::instance().getPhraseCollectList(page); }, "[]"),
        "POST", "/swCollect/phraseCollectList", kLoginTrue, R"({"pageNo":1,"pageSize":16})", R"({"dataList":[]})");
    row("getPhraseCollectList without dataList",
        call([page] { return SwCollectApi::instance().getPhraseCollectList(page); }, {}), "POST",
        "/swCollect/phraseCollectList", kLoginTrue, R"({"pageNo":1,"pageSize":16})", "{}", kFail);
    row("sentenceCollectList",
        listAtCall<sw_book_read_other_detail::SentenceCollectList>(
            [page] { return SwCollectApi::instance().sentenceCollectList(page); }, "dataList"),
        "POST", "/swCollect/sentenceCollectList", kLoginTrue, R"({"pageNo":1,"pageSize":16})", R"({"dataList":[{"dataJson":{"orderNum":1}}]})");
    row("phraseCollect", call([item] { return SwCollectApi::instance().phraseCollect(item); }, "done"), "POST",
        "/swCollect/phraseCollect", kLoginTrue, R"({"bookId":5,"orderNum":2})", "false");
    row("cancelPhraseCollect", call([item] { return SwCollectApi::instance().cancelPhraseCollect(item); }, "done"),
        "POST", "/swCollect/cancelPhraseCollect", kLoginTrue, R"({"bookId":5,"orderNum":2})", kNoData);
    row("sentenceCollect", call([item] { return SwCollectApi::instance().sentenceCollect(item); }, "done"), "POST",
        "/swCollect/sentenceCollect", kLoginTrue, R"({"bookId":5,"orderNum":2})", "true");
    row("cancelSentenceCollect", call([item] { return SwCollectApi::instance().cancelSentenceCollect(item); }, "done"),
        "POST", "/swCollect/cancelSentenceCollect", kLoginTrue, R"({"bookId":5,"orderNum":2})", "true");
    // HomePlanApi has a method of the same name that does something else: it posts a book id to
    // choicePlanBook and returns a text.
    row("getStudyRecordData of articles",
        beanCall<sw_study_record_bean::StudyRecordBean>([] { return SwStudyApi::instance().getStudyRecordData(1); }), "POST",
        "/swStudy/studyRecord", kLoginTrue, R"({"recordStatus":1})", "{}");
    const Json studyPage{{"pageNo", 1}, {"pageSize", 16}, {"recordStatus", 0}, {"studyStatus", 3}};
    row("getStudyBookListData",
        beanCall<sw_book_list_by_time::SwBookListByTime>(
            [studyPage] { return SwStudyApi::instance().getStudyBookListData(studyPage); }),
        "POST", "/swStudy/studyBookList", kLoginTrue, R"({"pageNo":1,"pageSize":16,"recordStatus":0,"studyStatus":3})",
        "{}");
    row("getStudyReadBookDaysListData",
        beanCall<sw_book_list_by_time::SwBookTimeList>(
            [studyPage] { return SwStudyApi::instance().getStudyReadBookDaysListData(studyPage); }),
        "POST", "/swStudy/studyReadBookDaysList", kLoginTrue,
        R"({"pageNo":1,"pageSize":16,"recordStatus":0,"studyStatus":3})", R"({"dataList":[]})");
    row("studyBookDetail",
        beanCall<sw_study_book_detail::SwStudyBookDetail>(
            [] { return SwStudyApi::instance().studyBookDetail(Json{{"bookId", 5}}); }),
        "POST", "/swStudy/studyBookDetail", kLoginTrue, R"({"bookId":5})", "{}");
    // The result is the bare number in the data, not a bean. The empty exerciseResultList is sent
    // as [] and not left out.
    row("studyExerciseCompleted",
        call([] { return SwStudyApi::instance().studyExerciseCompleted(Json{{"bookId", 5}, {"exerciseResultList", Json::array()}}); },
             "80"),
        "POST", "/swStudy/studyExerciseCompleted", kLoginTrue, R"({"bookId":5,"exerciseResultList":[]})", "80");
    row("saveUserReadShadowing",
        call([] { return ShadowingApi::instance().saveUserReadShadowing(Json{{"readBookId", 5}, {"score", 88}}); }, "done"),
        "POST", "/shadowing/saveUserReadShadowing", kLoginTrue, R"({"readBookId":5,"score":88})", kNoData);
    // The ordinary answer, with a list in the data. The reply that stands for a missing dubbing
    // takes a separate path and is covered by noDubbingYetIsAnEmptyDubbing().
    row("loadUserShadowingReadBook",
        beanCall<shadowing_detail_bean::ShadowingDetailBean>(
            [] { return ShadowingApi::instance().loadUserShadowingReadBook(Json{{"readBookId", 5}}); }),
        "POST", "/shadowing/loadUserShadowingReadBook", kLoginTrue, R"({"readBookId":5})", R"({"senList":[]})");
    row("getStudyAllKindInfo",
        beanCall<std::vector<study_all_kind_info::StudyAllKindInfo>>([] { return LearnApi::instance().getStudyAllKindInfo(); }),
        "GET", "/home-info/getStudyAllKindInfo", kLoginFalse, "", R"([{"kindId":1}])");
    // The last argument chooses the endpoint and is not sent. With 2 the request goes to
    // getHomeMoreKindBookList, with 1, in the next row, to getKindBookList; the bodies are
    // identical.
    row("getKindBookList of the home's more",
        beanCall<std::vector<book_shelf::BookShelf>>([] { return LearnApi::instance().getKindBookList(5, 2, 3, 2); }),
        "POST", "/home-info/getHomeMoreKindBookList", kLoginFalse,
        R"({"kindId":5,"pageNo":2,"pageSize":16,"parentKindId":3})", R"([{"bookId":8}])");
    row("getKindBookList",
        beanCall<std::vector<book_shelf::BookShelf>>([] { return LearnApi::instance().getKindBookList(5, 2, 3, 1); }),
        "POST", "/home-info/getKindBookList", kLoginFalse, R"({"kindId":5,"pageNo":2,"pageSize":16,"parentKindId":3})",
        "[]");

    // Bookshelf, word plan and notebooks
    row("BookshelfApi collectBook", call([] { return BookshelfApi::instance().collectBook(8); }, "false"), "POST",
        "/user-collect-info/collectBook", kLoginTrue, R"({"bookId":8})", "false");
    // Missing data counts as true. Together with the rows around it this fixes the rule for these
    // two routines: a bool is returned as it is, no data means true, and another type such as the
    // number 1 fails.
    row("BookshelfApi collectBook without data", call([] { return BookshelfApi::instance().collectBook(8); }, "true"),
        "POST", "/user-collect-info/collectBook", kLoginTrue, R"({"bookId":8})", kNoData);
    row("BookshelfApi cancelCollectBook", call([] { return BookshelfApi::instance().cancelCollectBook(8); }, "true"),
        "POST", "/user-collect-info/cancelCollectBook", kLoginTrue, R"({"bookId":8})", "true");
    row("BookshelfApi cancelCollectBook data a number",
        call([] { return BookshelfApi::instance().cancelCollectBook(8); }, {}), "POST",
        "/user-collect-info/cancelCollectBook", kLoginTrue, R"({"bookId":8})", "1", kFail);
    // The first argument is the book type and the second the page, as the body shows. The row for
    // lastReadBookList passes 1 and 2 the other way round, so swapped arguments would fail both.
    row("getCollectBookList",
        beanCall<std::vector<book_shelf::BookShelf>>([] { return BookshelfApi::instance().getCollectBookList(2, 1); }),
        "POST", "/user-collect-info/collectBookList", kLoginTrue, R"({"bookType":2,"pageNo":1,"pageSize":16})",
        R"([{"bookId":1,"bookTagList":["a"]}])");
    row("getLastReadBookList",
        beanCall<std::vector<book_shelf::BookShelf>>([] { return BookshelfApi::instance().getLastReadBookList(1, 2); }),
        "POST", "/user-collect-info/lastReadBookList", kLoginTrue, R"({"bookType":1,"pageNo":2,"pageSize":16})", "[]");
    row("getLastSwReadBookDaysList",
        beanCall<sw_book_list_by_time::SwBookTimeList>(
            [] { return BookshelfApi::instance().getLastSwReadBookDaysList(2, 1); }),
        "POST", "/user-collect-info/lastSwReadBookDaysList", kLoginTrue, R"({"bookType":2,"pageNo":1,"pageSize":16})",
        R"({"dataList":[]})");
    row("getUserVideoCourseList",
        beanCall<user_video_course::UserVideoCourse>([] { return BookshelfApi::instance().getUserVideoCourseList(); }),
        "GET", "/user-collect-info/getUserVideoCourseList", kLoginTrue, "", R"({"dataList":[{"courseId":4}]})");
    row("getVideoCourseListById",
        beanCall<video_course::VideoCourse>([] { return BookshelfApi::instance().getVideoCourseListById(4); }), "POST",
        "/user-collect-info/getVideoCourseListById", kLoginTrue, R"({"courseId":4})", object);
    row("getVideoCourseDetail",
        beanCall<video_course_detail::VideoCourseDetail>([] { return BookshelfApi::instance().getVideoCourseDetail(4); }),
        "POST", "/user-collect-info/getVideoCourseDetail", kLoginTrue, R"({"courseId":4})", object);
    row("getLoginPlanBookInfo",
        beanCall<login_plan_book_info_bean::LoginPlanBookInfoBean>([] { return HomePlanApi::instance().getLoginPlanBookInfo(); }),
        "GET", "/homePlan/loginPlanBookInfo", kLoginTrue, "", R"({"bookId":3})");
    row("homeTodayPlanBookInfo",
        beanCall<home_today_plan_book_info_bean::HomeTodayPlanBookInfoBean>(
            [] { return HomePlanApi::instance().homeTodayPlanBookInfo(3); }),
        "POST", "/homePlan/homeTodayPlanBookInfo", kLoginTrue, R"({"bookId":3})", R"({"planId":8})");
    row("specialBookTypeList",
        beanCall<std::vector<special_book_type_list_bean::SpecialBookTypeListBean>>(
            [] { return HomePlanApi::instance().specialBookTypeList(); }),
        "GET", "/homePlan/specialBookTypeList", kLoginTrue, "", "[]");
    row("specialBookList",
        beanCall<special_book_list_bean::SpecialBookListBean>(
            [] { return HomePlanApi::instance().specialBookList(Json{{"typeId", 2}, {"pageNo", 1}, {"pageSize", 16}}); }),
        "POST", "/homePlan/specialBookList", kLoginTrue, R"({"typeId":2,"pageNo":1,"pageSize":16})", R"({"totalSize":0})");
    // The data has to be a text here. The same 42 sent as a number fails in the next row, the
    // reverse of addChoiceTextbook, which takes the number and refuses the text.
    row("getStudyRecordData chooses the plan book",
        call([] { return HomePlanApi::instance().getStudyRecordData(3); }, "42"), "POST", "/homePlan/choicePlanBook",
        kLoginTrue, R"({"bookId":3})", R"("42")");
    row("getStudyRecordData number fails", call([] { return HomePlanApi::instance().getStudyRecordData(3); }, {}), "POST",
        "/homePlan/choicePlanBook", kLoginTrue, R"({"bookId":3})", "42", kFail);
    row("selectBookPlanSettingInfo",
        beanCall<select_book_plan_setting_info_bean::BookPlanSettingInfo>(
            [] { return HomePlanApi::instance().selectBookPlanSettingInfo(3); }),
        "POST", "/homePlan/selectBookPlanSettingInfo", kLoginTrue, R"({"bookId":3})", R"({"setUpList":[[10,30]]})");
    row("operateBookPlanInfo",
        call([] { return HomePlanApi::instance().operateBookPlanInfo(Json{{"bookId", 3}, {"wordDay", 30}, {"wordNum", 10}}); },
             "done"),
        "POST", "/homePlan/operateBookPlanInfo", kLoginTrue, R"({"bookId":3,"wordDay":30,"wordNum":10})", "false");
    row("resetBookPlanInfo", call([] { return HomePlanApi::instance().resetBookPlanInfo(3); }, "done"), "POST",
        "/homePlan/resetBookPlanInfo", kLoginTrue, R"({"bookId":3})", kNoData);
    // The planId is the text "8" in the caller's object and must reach the server with its quotes.
    // The routine getPlanReviewDataInfo further down sends the same key as a number.
    row("userBookPlanListByPage keeps a text plan id",
        beanCall<plan_word_list_bean::PlanWordListBean>([] {
            return HomePlanApi::instance().userBookPlanListByPage(Json{{"planId", "8"}, {"pageNo", 1}, {"pageSize", 16}});
        }),
        "POST", "/userBookPlan/userBookPlanListByPage", kLoginTrue, R"({"planId":"8","pageNo":1,"pageSize":16})",
        R"({"dataBeans":[{"wordName":"cat"}],"totalSize":1})");
    row("getPlanReviewList",
        beanCall<plan_word_list_bean::PlanWordListBean>([] {
            return HomePlanApi::instance().getPlanReviewList(
                Json{{"planId", "8"}, {"pageNo", 1}, {"pageSize", 16}, {"studyDay", 2}});
        }),
        "POST", "/userBookPlanReview/getPlanReviewList", kLoginTrue,
        R"({"planId":"8","pageNo":1,"pageSize":16,"studyDay":2})", "{}");
    row("getPlanReviewDataInfo",
        beanCall<plan_word_list_bean::PlanReviewDataInfo>([] { return HomePlanApi::instance().getPlanReviewDataInfo(8); }),
        "POST", "/userBookPlanReview/getPlanReviewDataInfo", kLoginTrue, R"({"planId":8})", R"({"dateBeans":[]})");
    row("selfBookList", beanCall<self_book_list_bean::SelfBookListBean>([] { return UserSelfBookApi().selfBookList(); }),
        "GET", "/userSelfBook/selfBookList", kLoginTrue, "", R"({"dataList":[{"bookId":1}],"userNewNum":3})");
    // The name holds a space, an ampersand, a hash and a plus sign. If one of them were sent raw,
    // the decoded query would be cut or changed and would no longer match this text.
    row("addSelfBookName", call([] { return UserSelfBookApi().addSelfBookName("Unit 1 & 2 #a+b 单词"); }, "12"), "GET",
        "/userSelfBook/addSelfBookName", "bookName=Unit 1 & 2 #a+b 单词&login=true", "", "12");
    row("addSelfBookName data a text", call([] { return UserSelfBookApi().addSelfBookName("x"); }, {}), "GET",
        "/userSelfBook/addSelfBookName", "bookName=x&login=true", "", R"("12")", kFail);
    // The cover is sent as an explicit null when only the name is changed, in contrast to the
    // avatar in updateUserInfo, whose key is left out.
    row("updateSelfBookName", call([] { return UserSelfBookApi().updateSelfBookName(4, "新名字"); }, "true"), "POST",
        "/userSelfBook/updateSelfBookName", kLoginTrue, R"({"bookId":4,"bookName":"新名字","bookCover":null})", kNoData);
    row("deleteUserSelfBookById", call([] { return UserSelfBookApi().deleteUserSelfBookById(4); }, "ok"), "POST",
        "/userSelfBook/deleteUserSelfBookById", kLoginTrue, R"({"bookId":4})", R"("ok")");
    row("addSelfBookWords",
        beanCall<add_selfbook_words_result_bean::AddSelfBookWordsResultBean>(
            [] { return UserSelfBookApi().addSelfBookWords(4, "cat dog"); }),
        "POST", "/userSelfBook/addSelfBookWords", kLoginTrue, R"({"bookId":4,"wordsName":"cat dog"})",
        R"({"successNum":2})");
    // The result is a bean with counts and lists, so a reply without data fails. It is not turned
    // into a bean of nulls, which an empty object would give.
    row("addSelfBookWords data not an object", call([] { return UserSelfBookApi().addSelfBookWords(4, "cat"); }, {}),
        "POST", "/userSelfBook/addSelfBookWords", kLoginTrue, R"({"bookId":4,"wordsName":"cat"})", kNoData, kFail);
    row("getSelfBookWordsList",
        beanCall<selfbook_word_list_bean::SelfBookWordListBean>(
            [] { return UserSelfBookApi().getSelfBookWordsList(4, 1, 300); }),
        "POST", "/userSelfBook/getSelfBookWordsList", kLoginTrue, R"({"bookId":4,"pageNo":1,"pageSize":300})",
        R"({"wordsNum":1,"wordsListData":[{"wordName":"cat"}]})");
    row("removeSelfBookWords", call([] { return UserSelfBookApi().removeSelfBookWords(4, 101); }, "1"), "POST",
        "/userSelfBook/removeSelfBookWords", kLoginTrue, R"({"bookId":4,"wordsBasicId":101})", "1");
    // The ids keep their order in the body, and the book id 0 is sent like any other value. The
    // list in the data comes back as the result.
    row("removeBatchSelfBookWords", call([] { return UserSelfBookApi().removeBatchSelfBookWords(0, {5, 6}); }, "[5,6]"),
        "POST", "/userSelfBook/removeBatchSelfBookWords", kLoginTrue, R"({"bookId":0,"idList":[5,6]})", "[5,6]");
    row("getUserWordsBookList",
        beanCall<std::vector<self_book_list_bean::SelfBookItem>>([] { return UserSelfBookApi().getUserWordsBookList(77); }),
        "GET", "/userSelfBook/getUserWordsBookList", "login=true&wordId=77", "", R"([{"bookId":1,"hasWord":true}])");
    row("getUserWordsBookList empty", call([] { return UserSelfBookApi().getUserWordsBookList(77); }, "[]"), "GET",
        "/userSelfBook/getUserWordsBookList", "login=true&wordId=77", "", "[]");

    // Short-lived credentials of the speech services
    row("getHuoShanTtsToken",
        beanCall<media::hs_tts_token_json::HsTtsTokenJson>([] { return TtsApi::instance().getHuoShanTtsToken(); }), "GET",
        "/chat/getHuoShanTTsToken", kLoginTrue, "",
        R"({"appId":"a1","cluster":"volcano_tts","expiresAt":3600,"jwtToken":"j","requestUrl":"wss://t/api","voiceType":"v"})");
    // The lifetime must be a number; a text fails the token as a whole and does not just leave
    // that field empty.
    row("getHuoShanTtsToken expiresAt as text", call([] { return TtsApi::instance().getHuoShanTtsToken(); }, {}), "GET",
        "/chat/getHuoShanTTsToken", kLoginTrue, "", R"({"expiresAt":"3600"})", kFail);
    // For a logged-in learner a reply without data is a failure. The empty optional is kept for
    // the case where nobody is logged in, tested in speechTokenWaitsForALoggedInLearner().
    row("getHuoShanTtsToken without data", call([] { return TtsApi::instance().getHuoShanTtsToken(); }, {}), "GET",
        "/chat/getHuoShanTTsToken", kLoginTrue, "", kNoData, kFail);
    // The botType of 100 is added by the routine, which takes no argument. The keys of this record
    // mix two styles, such as botId and expires_at, and have to be read under exactly these names.
    row("getHuoShanOcrToken",
        beanCall<media::huo_shan_ocr_bean::HuoShanOcrBean>([] { return UserSelfBookApi().getHuoShanOcrToken(); }), "GET",
        "/userSelfBook/getHuoShanOcrTempAIBotToken", "botType=100&login=true", "",
        R"({"dashcodeUrl":"https://o/bot","token":"t","botId":"b7","expires_at":1700000000})");
    row("getHuoShanOcrToken data a list", call([] { return UserSelfBookApi().getHuoShanOcrToken(); }, {}), "GET",
        "/userSelfBook/getHuoShanOcrTempAIBotToken", "botType=100&login=true", "", "[]", kFail);
}

// Runs one row from call to result. The request is checked before the outcome, so rows that must
// fail still prove that the right request was sent and that the failure comes from the reply.
void ApiRoutinesTest::routines()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(QString, body);
    QFETCH(QString, data);
    QFETCH(QString, result);

    // Has to be set before the call, since the row for appVersionUpdate expects this version in
    // its body. The other rows do not depend on it.
    core::DeviceUtil::appVersion = QStringLiteral("1.2.3");
    // Keeps two cases apart: an empty optional makes an envelope without the data key, whereas a
    // row with the text "null" would send a data key that holds null.
    const std::optional<Json> canned = data == kNoData ? std::nullopt : std::optional<Json>(Json::parse(data.toStdString()));
    m_server->setDefaultReply(FakeReply::envelope(canned));

    const core::Future<QString> outcome = call.run();
    QVERIFY(waitForSettled(outcome));
    // Exactly one request per call. A retry or an additional request would show up here, and it is
    // also what makes last() the request that belongs to this row.
    QCOMPARE(m_server->count(), 1);
    const auto seen = m_server->last();
    QCOMPARE(seen.method, method);
    QCOMPARE(seen.path, path);
    QCOMPARE(queryText(seen.query), query);
    // Checks both directions at once: a request with login=true must carry the signature header,
    // and one with any other value must not.
    QCOMPARE(seen.hasHeader("sign"), seen.queryValue("login") == QLatin1String("true"));
    // Compared as text and not as parsed JSON, so key order, explicit nulls and unescaped Chinese
    // characters all have to match.
    QCOMPARE(QString::fromUtf8(seen.body), body);
    // The content type is checked only when a body was sent; GET rows say nothing about it.
    if (!body.isEmpty())
        QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));

    if (result == kFail) {
        // If the call succeeds against expectation, the message shows the text it returned. The
        // row ends after this block, so the unused expected text is never compared.
        QVERIFY2(outcome.isFailed(), qPrintable(outcome.result().value_or(QString())));
        QVERIFY(m_toasts.isEmpty()); // a wrong shape is not the server's message
        return;
    }
    QVERIFY2(!outcome.isFailed(), qPrintable(outcome.failure()->message));
    // The fallback to true only satisfies the parameter. The rows that succeed without data are
    // built by call(), whose expectation ignores its argument.
    QCOMPARE(*outcome.result(), call.expectedFor(canned.value_or(Json(true))));
}

// Four replies around one exception: only code 1 together with the exact message may be recovered.
// The second row keeps the code and changes the message, the third keeps the message and changes
// the code, and the last fails at the HTTP level, so neither half of the condition is enough
// alone.
void ApiRoutinesTest::noDubbingYetIsAnEmptyDubbing_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("recovered");

    const QString noDubbing = net::ShadowingApi::kNoShadowingMsg;
    QTest::newRow("code 1 with its msg") << FakeReply::envelope(std::nullopt, 1, std::nullopt, noDubbing) << true;
    QTest::newRow("code 1 with another msg") << FakeReply::envelope(std::nullopt, 1, std::nullopt, QStringLiteral("出错了"))
                                             << false;
    QTest::newRow("code 2 with that msg") << FakeReply::envelope(std::nullopt, 2, std::nullopt, noDubbing) << false;
    QTest::newRow("HTTP 500") << FakeReply::withStatus(500) << false;
}

// A learner without a dubbing gets an ordinary empty result, while every other reply of the table
// stays a failure with its own code.
void ApiRoutinesTest::noDubbingYetIsAnEmptyDubbing()
{
    QFETCH(FakeReply, reply);
    QFETCH(bool, recovered);
    m_server->setDefaultReply(reply);

    const auto outcome = net::ShadowingApi::instance().loadUserShadowingReadBook(Json{{"readBookId", 5}});
    QVERIFY(waitForSettled(outcome));
    QCOMPARE(!outcome.isFailed(), recovered);
    if (recovered) {
        // The recovered bean has a list that is present and empty. A missing list would be a
        // different state for a caller that checks has_value().
        QVERIFY(outcome.result()->senList.has_value());
        QVERIFY(outcome.result()->senList->empty());
        QCOMPARE(m_toasts, QStringList{net::ShadowingApi::kNoShadowingMsg}); // the pipeline's toast stays
    } else if (reply.status == 200) {
        // An envelope with an error code arrives with HTTP status 200 and fails as kServer. A
        // status of 500 fails as kBadResponse, which is what the other branch expects.
        QCOMPARE(outcome.failure()->code, net::failure_code::kServer);
    } else {
        QCOMPARE(outcome.failure()->code, net::failure_code::kBadResponse);
    }
}

// Follows the stored user through three requests. Leaving out the signature does not mean leaving
// out the user: the token header is sent whenever a user is stored. The steps build on each other,
// since m_user is cleared and then set again in between.
void ApiRoutinesTest::unsignedRoutineStillCarriesTheUser()
{
    m_server->setDefaultReply(FakeReply::envelope(Json::object()));
    auto home = net::ReadApi::instance().getHomeDataInfo();
    QVERIFY(waitForSettled(home));
    QVERIFY(!home.isFailed());
    QVERIFY(!m_server->last().hasHeader("sign"));
    // The token comes from the user that init() stored, read through the service lambda at the
    // time of the request.
    QCOMPARE(m_server->last().header("token"), QByteArray("tk-9"));

    // Without a stored user the same routine goes out without token and domainId.
    m_user.reset();
    home = net::ReadApi::instance().getHomeDataInfo();
    QVERIFY(waitForSettled(home));
    QVERIFY(!m_server->last().hasHeader("token"));
    QVERIFY(!m_server->last().hasHeader("domainId"));

    // A signed routine of a logged-out learner meets code 444: the user is cleared once.
    m_user = net::StoredUser{QStringLiteral("tk-9"), QStringLiteral("u42")};
    // Code 444 arrives in an ordinary envelope. The client answers it by calling the service that
    // clears the user, which resets m_user, and by failing the call as kLoginInvalid.
    m_server->setDefaultReply(FakeReply::envelope(std::nullopt, 444));
    auto detail = net::UserApi::instance().getUserDetail();
    QVERIFY(waitForSettled(detail));
    QCOMPARE(detail.failure()->code, net::failure_code::kLoginInvalid);
    QVERIFY(!m_user.has_value());
    // The whole list is compared, so this is also the proof that the two earlier requests showed
    // no message and that this one showed exactly one.
    QCOMPARE(m_toasts, QStringList{QStringLiteral("登录异常")});
}

// Looks at the same request in two forms. The decoded value shows that nothing was lost, and the
// raw target shows that the special characters were encoded on the way. The first half covers a
// value inside the path, the second a value in the query.
void ApiRoutinesTest::pathAndQueryValuesArePercentEncoded()
{
    m_server->setDefaultReply(FakeReply::envelope(Json(true)));
    auto code = net::LoginApi::instance().getVerificationCode(QStringLiteral("+86 138/0013#8000"));
    QVERIFY(waitForSettled(code));
    // After decoding, the slash of the value looks like a path separator. Only the check of the
    // raw target below can tell that it was sent as %2F and belonged to the value.
    QCOMPARE(m_server->last().path, QStringLiteral("/person-info/getVerificationCode/+86 138/0013#8000"));
    // Each special character travels encoded, so none of them splits the path or starts a fragment.
    for (const char *piece : {"%2B86", "%2F0013", "%238000"})
        QVERIFY2(m_server->last().target.contains(piece), m_server->last().target.constData());
    QCOMPARE(m_server->last().queryValue("login"), QStringLiteral("false"));

    m_server->setDefaultReply(FakeReply::envelope(Json(3)));
    auto made = net::UserSelfBookApi().addSelfBookName(QStringLiteral("a&b c#d+e=f 单词"));
    QVERIFY(waitForSettled(made));
    QCOMPARE(*made.result(), qint64(3));
    const auto seen = m_server->last();
    QCOMPARE(seen.queryValue("bookName"), QStringLiteral("a&b c#d+e=f 单词"));
    QCOMPARE(seen.queryValue("login"), QStringLiteral("true"));
    // The ampersand, the hash and the plus sign each have a meaning in a query, and %E5%8D%95 is
    // the UTF-8 form of the first Chinese character. Spaces are checked only through the decoded
    // value above, so their raw form is left open.
    for (const char *piece : {"a%26b", "c%23d", "%2Be", "%E5%8D%95"})
        QVERIFY2(seen.target.contains(piece), seen.target.constData());
}

// The server holds its reply back, so the only way for the call to settle is its own time limit.
// The test really waits for that long and is the slow one of the class.
void ApiRoutinesTest::tappedWordGivesUpAfterFiveSeconds()
{
    m_server->setDefaultReply(FakeReply::envelope(Json::object()).held());
    QElapsedTimer clock;
    clock.start();
    auto lookUp = net::WordClickSearchApi::instance().wordsSearchDetail(QStringLiteral("apple"));
    // The wait of 9 seconds is longer than the upper bound checked below. A limit that came too
    // late, say after 8.5 seconds, would still settle and then fail with the elapsed time as the
    // reason.
    QVERIFY(waitForSettled(lookUp, 9000));
    QCOMPARE(lookUp.failure()->code, net::failure_code::kReceiveTimeout);
    // The window allows for timer jitter and a busy machine around the five seconds. The lower
    // bound rules out a call that failed at once for another reason.
    QVERIFY(clock.elapsed() >= 4500 && clock.elapsed() < 8000);
    // Ends the connection whose reply is still held, so it does not remain open while the next
    // test runs.
    m_server->closeAllConnections();
}

// Two separate ApiRequest objects are used at the same time, and the second call starts before the
// first has settled. Both results must arrive and both requests must reach the one configured
// server, which works only if neither object needs a setup of its own.
void ApiRoutinesTest::apiRequestsShareTheOneClient()
{
    m_server->setDefaultReply(FakeReply::envelope(Json(1)));
    net::ApiRequest first;
    net::ApiRequest second;
    auto a = first.addChoiceTextbook(1);
    auto b = second.addChoiceTextbook(2);
    QVERIFY(waitForSettled(a));
    QVERIFY(waitForSettled(b));
    QCOMPARE(*a.result(), qint64(1));
    QCOMPARE(*b.result(), qint64(1));
    QCOMPARE(m_server->count(QStringLiteral("/textbook/addChoice")), 2);
}

// Nobody logged in is not an error: the call succeeds with an empty optional and sends nothing. A
// caller therefore has to check three outcomes, namely failed, empty and filled.
void ApiRoutinesTest::speechTokenWaitsForALoggedInLearner()
{
    m_server->setDefaultReply(FakeReply::envelope(Json{{"jwtToken", "j"}}));
    core::UserInfoController::to()->isLogin = false;
    auto token = net::TtsApi::instance().getHuoShanTtsToken();
    QVERIFY(waitForSettled(token));
    QVERIFY(!token.isFailed());
    // The arrow reaches through the future's own result to the optional inside it, so this says
    // that the call finished and had no token to give.
    QVERIFY(!token.result()->has_value());
    // Proves that the login check comes before the request. The count starts from zero because
    // init() cleared it.
    QCOMPARE(m_server->count(), 0);
    QCOMPARE(net::ServerSpeechApi().learnerId(), QString());

    // Logging in makes the same call ask the server.
    core::UserInfoController::to()->isLogin = true;
    // Asks through ServerSpeechApi this time, and the count below shows that it ends at the same
    // endpoint. The login state is looked at on each call, so the earlier empty answer was not
    // remembered.
    token = net::ServerSpeechApi().huoShanTtsToken();
    QVERIFY(waitForSettled(token));
    QCOMPARE(token.result()->value().jwtToken, std::optional<QString>(QStringLiteral("j")));
    QCOMPARE(m_server->count(QStringLiteral("/chat/getHuoShanTTsToken")), 1);
}

// Drives a page from onInit() to its final state, once with a good reply and once with HTTP 500.
// The load runs asynchronously, so the states are awaited with QTRY_COMPARE, which keeps the event
// loop running; a plain comparison right after onInit() would come too early.
void ApiRoutinesTest::pageControllersLoadThroughTheirApi()
{
    m_server->setDefaultReply(FakeReply::envelope(Json::object()));
    HomePageController page;
    page.onInit();
    QTRY_COMPARE(page.loadState(), core::LoadState::success);
    // The canned object is empty, so this checks that the continuation stored a bean, not what the
    // bean contains.
    QVERIFY(page.home.has_value());
    QCOMPARE(m_server->last().path, QStringLiteral("/swHome/swHomeData"));

    // A failed answer leaves the page in its error state with the network message.
    m_server->setDefaultReply(FakeReply::withStatus(500));
    // A second page is used so that the error state cannot be left over from, or hidden by, the
    // success of the first.
    HomePageController failing;
    failing.onInit();
    QTRY_COMPARE(failing.loadState(), core::LoadState::error);
    QCOMPARE(failing.errorMessage(), core::kNetworkFailedText);
    // Both pages are closed only after their loads have settled and before the two objects leave
    // the scope.
    page.onClose();
    failing.onClose();
}

QTEST_GUILESS_MAIN(ApiRoutinesTest)
