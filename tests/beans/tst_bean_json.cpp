/*
 * Checks that JSON text turns into typed beans and back by fixed rules, and that overly deep
 * nesting is refused. Small sample beans pair a `fromJson` that reads keys through BeanReader with
 * a `toJson` that writes them through BeanWriter. The decoding table feeds text to one of these
 * beans and compares the outcome with either the expected JSON text or "fail:" plus the path of
 * the bad value. Helper functions build expected texts from one all-empty bean, so the key order
 * in that text must follow the order of writes. The remaining tests cover direct encoding,
 * recursive beans and the nesting limit of the text parser.
 */
#include "BeanTestSupport.h"
#include "common/repository/model/BeanJson.h"
#include "common/repository/model/JsonNesting.h"

#include <QTest>

using namespace model;
using testsupport::decodeOutcome;
using testsupport::parseJson;

namespace {

// Nested bean for Probe. Both keys are written even when unset, so an absent value comes back as
// null inside a child. Its fields are also filled by position in a test below, so their order
// matters.
struct Child
{
    Text words;
    Int underLine;

    static Child fromJson(const Json &json)
    {
        BeanReader in(json);
        Child bean;
        in.read("words", bean.words);
        in.read("underLine", bean.underLine);
        return bean;
    }
    Json toJson() const
    {
        BeanWriter out;
        out.write("words", words);
        out.write("underLine", underLine);
        return out.take();
    }
};

// One field of every kind a bean can hold.
struct Probe
{
    Int id;
    // Accepts integer and real input and remembers which it was: 1 is written back as 1, and 1.0
    // as 1.0. The Real field below refuses an integer such as 2.
    Number amount;
    Real ratio;
    Bool flag;
    Text name;
    Texts tags;
    Numbers scores;
    Values extra;
    Any raw;
    // Unlike the scalars, an unset bean or bean list leaves its key out of the output instead of
    // writing null.
    Bean<Child> child;
    Beans<Child> children;

    static Probe fromJson(const Json &json)
    {
        BeanReader in(json);
        Probe bean;
        in.read("id", bean.id);
        in.read("amount", bean.amount);
        in.read("ratio", bean.ratio);
        in.read("flag", bean.flag);
        in.read("name", bean.name);
        in.read("tags", bean.tags);
        in.read("scores", bean.scores);
        in.read("extra", bean.extra);
        in.read("raw", bean.raw);
        in.read("child", bean.child);
        in.read("children", bean.children);
        return bean;
    }
    // The order of these writes is the key order that the expected texts spell out. A new field
    // here also needs its place in kEmpty, or the table rows built from it stop matching.
    Json toJson() const
    {
        BeanWriter out;
        out.write("id", id);
        out.write("amount", amount);
        out.write("ratio", ratio);
        out.write("flag", flag);
        out.write("name", name);
        out.write("tags", tags);
        out.write("scores", scores);
        out.write("extra", extra);
        out.write("raw", raw);
        out.write("child", child);
        out.write("children", children);
        return out.take();
    }
};

// What a Probe with nothing set encodes to: null for scalars, [] for plain lists, and no "child"
// or "children" key.
const QString kEmpty = QStringLiteral(
    R"({"id":null,"amount":null,"ratio":null,"flag":null,"name":null,"tags":[],"scores":[],"extra":null,"raw":null})");

// Swaps the placeholder of one key for a value. The first replace handles keys that are null in
// kEmpty, the second the plain lists, so emptyWith("id", "3") changes "id":null to "id":3. A key
// without a placeholder, such as "children", leaves the text as it was.
QString emptyWith(const QString &key, const QString &value)
{
    QString text = kEmpty;
    return text.replace(QStringLiteral("\"%1\":null").arg(key), QStringLiteral("\"%1\":%2").arg(key, value))
        .replace(QStringLiteral("\"%1\":[]").arg(key), QStringLiteral("\"%1\":%2").arg(key, value));
}

// Adds keys that kEmpty lacks: the closing brace is cut off, then a comma, the new part and the
// brace are appended.
QString emptyPlus(const QString &tail)
{
    return kEmpty.chopped(1) + QLatin1Char(',') + tail + QLatin1Char('}');
}

// A bean that holds beans of its own kind, as category trees do.
struct Node
{
    // Node is still an incomplete type at this point, so Beans must be able to hold an element
    // type that is not yet complete.
    Beans<Node> children;

    static Node fromJson(const Json &json)
    {
        BeanReader in(json);
        Node bean;
        in.read("children", bean.children);
        return bean;
    }
    Json toJson() const
    {
        BeanWriter out;
        out.write("children", children);
        return out.take();
    }
};

// Puts all openings before all closings, so nested("[", "]", 2) gives [[]]. The innermost
// container is empty.
QString nested(const QString &open, const QString &close, int depth)
{
    return open.repeated(depth) + close.repeated(depth);
}

} // namespace

// Qt Test runs the private slots as tests and pairs each `_data` slot with the test of the same
// name, so the two must be renamed together.
class BeanJsonTest : public QObject
{
    Q_OBJECT
private slots:
    void decodesByTheBeanRules_data();
    void decodesByTheBeanRules();
    void beanWrittenFromValuesAndEncodedDirectly();
    void deepBeanTreesFailInsteadOfExhaustingTheStack();
    void outsideTextNestsAtMostTheLimit_data();
    void outsideTextNestsAtMostTheLimit();
};

void BeanJsonTest::decodesByTheBeanRules_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("outcome");

    const QString full = QStringLiteral(
        R"({"id":-7,"amount":2.5,"ratio":0.25,"flag":false,"name":"读","tags":["a","b"],"scores":[1,1.0],)"
        R"("extra":[1,"x",null],"raw":{"k":[1]},"child":{"words":"hi","underLine":1},)"
        R"("children":[{"words":"a","underLine":null},{"words":null,"underLine":0}]})");
    QTest::newRow("every field set comes back unchanged") << full << full;
    QTest::newRow("empty object: scalars null, plain lists empty, no beans") << "{}" << kEmpty;
    QTest::newRow("explicit nulls read as absent") << R"({"id":null,"tags":null,"child":null,"children":null})"
                                                   << kEmpty;
    QTest::newRow("unknown keys are ignored") << R"({"other":1,"id":3})" << emptyWith("id", "3");
    QTest::newRow("keys in another order are all found") << R"({"name":"n","id":3})"
                                                         << emptyWith("id", "3").replace(
                                                                "\"name\":null", "\"name\":\"n\"");
    QTest::newRow("number keeps integer form") << R"({"amount":1})" << emptyWith("amount", "1");
    QTest::newRow("number keeps real form") << R"({"amount":1.0})" << emptyWith("amount", "1.0");
    QTest::newRow("real keeps real form") << R"({"ratio":3.0})" << emptyWith("ratio", "3.0");
    // An empty list is set, not absent, so its key is written, unlike the null "children" in the
    // row above that vanishes.
    QTest::newRow("empty bean list stays an empty list") << R"({"children":[]})" << emptyPlus(R"("children":[])");
    QTest::newRow("any value kept as given, null included") << R"({"raw":null})" << kEmpty;

    QTest::newRow("int given as digit text fails") << R"({"id":"12"})" << "fail:id";
    QTest::newRow("int given as real with zero fraction fails") << R"({"id":12.0})" << "fail:id";
    QTest::newRow("int given in exponent form fails") << R"({"id":1e3})" << "fail:id";
    // This is 2^64 - 1, which fits an unsigned 64-bit integer but exceeds the signed maximum of
    // 9223372036854775807.
    QTest::newRow("int beyond 64 bits fails") << R"({"id":18446744073709551615})" << "fail:id";
    QTest::newRow("number given as text fails") << R"({"amount":"1"})" << "fail:amount";
    QTest::newRow("real given as integer fails") << R"({"ratio":2})" << "fail:ratio";
    QTest::newRow("bool given 1 fails") << R"({"flag":1})" << "fail:flag";
    QTest::newRow("text given a number fails") << R"({"name":5})" << "fail:name";
    QTest::newRow("text given an object fails") << R"({"name":{}})" << "fail:name";
    QTest::newRow("plain list given a text fails") << R"({"tags":"a"})" << "fail:tags";
    // List positions in a failure path count from zero, so the second element is tags[1]. Keys of
    // nested beans are joined with a dot.
    QTest::newRow("text list with a number fails") << R"({"tags":["a",1]})" << "fail:tags[1]";
    QTest::newRow("number list with a text fails") << R"({"scores":[1,"2"]})" << "fail:scores[1]";
    QTest::newRow("list of values given an object fails") << R"({"extra":{}})" << "fail:extra";
    QTest::newRow("nested bean given a text fails") << R"({"child":"x"})" << "fail:child";
    QTest::newRow("bad value inside a nested bean fails the whole") << R"({"child":{"underLine":"1"}})"
                                                                   << "fail:child.underLine";
    QTest::newRow("bean list given an object fails") << R"({"children":{}})" << "fail:children";
    QTest::newRow("null element of a bean list fails") << R"({"children":[null]})" << "fail:children[0]";
    QTest::newRow("bad value in a later element fails the whole")
        << R"({"children":[{"words":"a"},{"words":3}]})" << "fail:children[1].words";
    QTest::newRow("first bad key is named") << R"({"id":"x","name":1})" << "fail:id";
    // The failure concerns the whole input, so the path after "fail:" is empty.
    QTest::newRow("answer that is not an object fails") << "[]" << "fail:";
    QTest::newRow("kept value nested past the limit fails")
        << "{\"raw\":" + nested("[", "]", BeanReader::kMaxDepth + 1) + "}" << "fail:raw";
    QTest::newRow("kept list nested past the limit fails")
        << "{\"extra\":" + nested("[", "]", BeanReader::kMaxDepth + 1) + "}" << "fail:extra";
    // Together with the rows above this fixes where counting starts: at the kept value itself,
    // since the object around "raw" does not use up a level.
    QTest::newRow("kept value at the limit is read")
        << "{\"raw\":" + nested("[", "]", BeanReader::kMaxDepth) + "}"
        << emptyWith("raw", nested("[", "]", BeanReader::kMaxDepth));
}

void BeanJsonTest::decodesByTheBeanRules()
{
    QFETCH(QString, input);
    QFETCH(QString, outcome);
    QCOMPARE(decodeOutcome<Probe>(input), outcome);
}

void BeanJsonTest::beanWrittenFromValuesAndEncodedDirectly()
{
    Probe probe;
    probe.id = 5;
    probe.amount = JsonNumber(2.0);
    probe.children = std::vector<Child>{Child{QStringLiteral("a"), 1}};

    // The JSON library encodes beans, and lists of them, through their own toJson.
    const Json encoded = std::vector<Probe>{probe};
    // The child was never set, so no "child" key is expected, and the amount must stay 2.0 rather
    // than shrink to 2.
    QCOMPARE(testsupport::jsonText(encoded),
             "[" + emptyWith("id", "5").replace("\"amount\":null", "\"amount\":2.0").chopped(1)
                 + R"(,"children":[{"words":"a","underLine":1}]})" + "]");

    const std::vector<Probe> decoded = listFromJson<Probe>(encoded);
    QCOMPARE(decoded.size(), std::size_t(1));
    QCOMPARE(*decoded.front().id, 5);
    QVERIFY(!decoded.front().amount->isInteger());
    QCOMPARE(decoded.front().children->front().words, QStringLiteral("a"));
    QCOMPARE(parseJson("{\"id\":2}").get<Probe>().id, Int(2));
}

void BeanJsonTest::deepBeanTreesFailInsteadOfExhaustingTheStack()
{
    // One repetition gives {"children":[{}]}. The innermost node has no list, so it is written as
    // {} again and the text survives the round trip exactly.
    const QString shallow = "{" + nested(R"("children":[{)", "}]", 50) + "}";
    QCOMPARE(testsupport::jsonText(Node::fromJson(parseJson(shallow)).toJson()), shallow);

    const QString deep = "{" + nested(R"("children":[{)", "}]", 100000) + "}";
    QVERIFY_THROWS_EXCEPTION(BeanError, Node::fromJson(parseJson(deep)));
}

void BeanJsonTest::outsideTextNestsAtMostTheLimit_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("read");
    const auto lists = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    // The innermost {} counts as a level, so only depth - 1 wrappers go around it.
    const auto objects = [](int depth) {
        return QByteArray("{\"a\":").repeated(depth - 1) + "{}" + QByteArray("}").repeated(depth - 1);
    };
    QTest::newRow("256 lists") << lists(256) << true;
    QTest::newRow("257 lists") << lists(257) << false;
    QTest::newRow("256 objects") << objects(256) << true;
    QTest::newRow("257 objects") << objects(257) << false;
    QTest::newRow("100,000 lists, 200 kB") << lists(100000) << false;
    QTest::newRow("brackets inside texts do not count")
        << QByteArray("[\"" + QByteArray(1000, '[') + "\"]") << true;
    // The text starts with an escaped quote, so the 1000 braces after it are still text. Ending
    // the text at that quote would count them as nesting.
    QTest::newRow("escaped quote keeps the text open")
        << QByteArray("[\"\\\"" + QByteArray(1000, '{') + "\"]") << true;
    // Here the backslash itself is escaped, so the next quote does end the text. The 300 lists
    // then count, and with the outer one reach 301 levels.
    QTest::newRow("escaped backslash closes the text")
        << QByteArray("[\"\\\\\"," + lists(300) + "]") << false;
    // Over 10,000 brackets open in total, yet no more than 201 at once, so the depth must fall
    // again at each closing bracket.
    QTest::newRow("many shallow lists side by side")
        << QByteArray("[" + QByteArrayList(50, lists(200)).join(',') + "]") << true;
}

void BeanJsonTest::outsideTextNestsAtMostTheLimit()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, read);
    // The two entry points must agree on every row: `parse` reports refusal through a discarded
    // value, `parseOrThrow` through Json::parse_error.
    QCOMPARE(!json_nesting::parse<Json>(text).is_discarded(), read);
    if (read) {
        QVERIFY(!json_nesting::parseOrThrow<Json>(text).is_discarded());
    } else {
        QVERIFY_THROWS_EXCEPTION(Json::parse_error, json_nesting::parseOrThrow<Json>(text));
    }
}

// Supplies main(). The moc output is included after it because the Q_OBJECT class is defined in
// this source file and must be complete before that code.
QTEST_MAIN(BeanJsonTest)
#include "tst_bean_json.moc"
