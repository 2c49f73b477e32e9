/*
 * Converts the AI service credentials, the translation answer and the chat opening data between
 * JSON and plain value types, and picks the icon for a quick question. Each fromJson fills a
 * default-made bean key by key, and its toJson writes the same keys, so a key renamed on one side
 * must be renamed on the other. ChatStartData nests TagList entries, whose icon is worked out from
 * the name on demand and is never part of the JSON.
 */
#include "common/repository/model/ai_chat/AiChatTokens.h"

#include <QHash>

namespace model::ai_chat_tokens {

TranslateToEnglish TranslateToEnglish::fromJson(const Json &json)
{
    BeanReader in(json);
    TranslateToEnglish bean;
    in.read("needCheckGrammar", bean.needCheckGrammar);
    in.read("message", bean.message);
    in.read("messageList", bean.messageList);
    return bean;
}

Json TranslateToEnglish::toJson() const
{
    BeanWriter out;
    out.write("needCheckGrammar", needCheckGrammar);
    out.write("message", message);
    out.write("messageList", messageList);
    return out.take();
}

HuoShanReasoningAiToken HuoShanReasoningAiToken::fromJson(const Json &json)
{
    BeanReader in(json);
    HuoShanReasoningAiToken bean;
    in.read("dashscopeUrl", bean.dashscopeUrl);
    in.read("endModel", bean.endModel);
    in.read("token", bean.token);
    in.read("expires_at", bean.expires_at);
    return bean;
}

Json HuoShanReasoningAiToken::toJson() const
{
    BeanWriter out;
    out.write("dashscopeUrl", dashscopeUrl);
    out.write("endModel", endModel);
    out.write("token", token);
    out.write("expires_at", expires_at);
    return out.take();
}

QwToken QwToken::fromJson(const Json &json)
{
    BeanReader in(json);
    QwToken bean;
    in.read("requestUrl", bean.requestUrl);
    in.read("modelType", bean.modelType);
    in.read("token", bean.token);
    // Read into a Number here, while HuoShanReasoningAiToken holds the same key as an Int, so code
    // that handles both expiries cannot treat the two members as one type.
    in.read("expires_at", bean.expires_at);
    return bean;
}

Json QwToken::toJson() const
{
    BeanWriter out;
    out.write("requestUrl", requestUrl);
    out.write("modelType", modelType);
    out.write("token", token);
    out.write("expires_at", expires_at);
    return out.take();
}

AliToken AliToken::fromJson(const Json &json)
{
    BeanReader in(json);
    AliToken bean;
    in.read("appkey", bean.appkey);
    in.read("token", bean.token);
    in.read("dashscopeUrl", bean.dashscopeUrl);
    in.read("asrHost", bean.asrHost);
    return bean;
}

Json AliToken::toJson() const
{
    BeanWriter out;
    out.write("appkey", appkey);
    out.write("token", token);
    out.write("dashscopeUrl", dashscopeUrl);
    out.write("asrHost", asrHost);
    return out.take();
}

// Looks the tag's name up by exact match, so the name doubles as question text and icon key: "例句"
// gives assets/svg/ai_chat/liju.svg. A server-side rewording of a name therefore changes its icon
// to the fallback unless the table follows.
QString TagList::icon() const
{
    // Static, so the table is built on the first call and shared by later ones.
    static const QHash<QString, QString> icons{
        {QStringLiteral("详细用法"), QStringLiteral("xiangxiyongfa")},
        {QStringLiteral("固定搭配"), QStringLiteral("gudingdapei")},
        {QStringLiteral("词根词缀"), QStringLiteral("cigencizhui")},
        {QStringLiteral("例句"), QStringLiteral("liju")},
        {QStringLiteral("出一道选择题"), QStringLiteral("chuyidaoxuanzeti")},
        {QStringLiteral("语法分析"), QStringLiteral("yufafenxi")},
        {QStringLiteral("句型和固定搭配"), QStringLiteral("juxinggudingdapei")},
        {QStringLiteral("句式拓展"), QStringLiteral("jushituozhan")},
        {QStringLiteral("长难句解析"), QStringLiteral("analysis")},
        {QStringLiteral("语法讲解"), QStringLiteral("grammar")},
        {QStringLiteral("重点搭配"), QStringLiteral("emphasis")},
    };
    // An absent name is looked up as an empty text, which is not in the table, so it ends at the
    // same xiangxiyongfa icon as an unknown name.
    return QStringLiteral("assets/svg/ai_chat/%1.svg")
        .arg(icons.value(name.value_or(QString()), QStringLiteral("xiangxiyongfa")));
}

TagList TagList::fromJson(const Json &json)
{
    BeanReader in(json);
    TagList bean;
    in.read("type", bean.type);
    in.read("name", bean.name);
    return bean;
}

Json TagList::toJson() const
{
    BeanWriter out;
    out.write("type", type);
    out.write("name", name);
    return out.take();
}

// Copies the whole object first and then replaces two members, so startContent and systemInfo
// carry over, as would a member added later. Both arguments are assigned unconditionally: passing
// an absent one clears the member instead of keeping the old value.
ChatStartData ChatStartData::copyWith(const Text &newChatBotId, const Beans<TagList> &newTagList) const
{
    ChatStartData copy = *this;
    copy.chatBotId = newChatBotId;
    copy.tagList = newTagList;
    return copy;
}

ChatStartData ChatStartData::fromJson(const Json &json)
{
    BeanReader in(json);
    ChatStartData bean;
    in.read("chatBotId", bean.chatBotId);
    in.read("startContent", bean.startContent);
    in.read("systemInfo", bean.systemInfo);
    in.read("tagList", bean.tagList);
    return bean;
}

Json ChatStartData::toJson() const
{
    BeanWriter out;
    out.write("chatBotId", chatBotId);
    out.write("startContent", startContent);
    out.write("systemInfo", systemInfo);
    out.write("tagList", tagList);
    return out.take();
}

} // namespace model::ai_chat_tokens
