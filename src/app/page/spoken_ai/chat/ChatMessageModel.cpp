/*
 * Converts a chat message to and from its JSON form and holds the rules that depend on its text
 * length. Types and roles are stored as names, looked up by position in two lists, so reading and
 * writing share the same tables. A message that was streaming when written comes back as not
 * streaming, because that flag isn't stored.
 */
#include "page/spoken_ai/chat/ChatMessageModel.h"

#include <QStringList>

namespace spoken {

namespace {

// The position of a name is the numeric value of its enumerator, so the order here must follow the
// enum; the names also end up in the JSON, so renaming one makes older entries fall back to
// system.
const QStringList &typeNames()
{
    static const QStringList names{QStringLiteral("system"), QStringLiteral("text"),  QStringLiteral("waiting"),
                                   QStringLiteral("streaming"), QStringLiteral("hint"), QStringLiteral("intro"),
                                   QStringLiteral("timeLine")};
    return names;
}

const QStringList &roleNames()
{
    static const QStringList names{QStringLiteral("user"), QStringLiteral("assistant"), QStringLiteral("system"),
                                   QStringLiteral("undefined")};
    return names;
}

} // namespace

QString messageTypeName(MessageType type) { return typeNames().at(int(type)); }

MessageType toMessageType(const QString &name)
{
    const qsizetype index = typeNames().indexOf(name);
    return index < 0 ? MessageType::system : MessageType(index);
}

QString roleName(ChatRoleEnum role) { return roleNames().at(int(role)); }

ChatRoleEnum toRole(const QString &name)
{
    const qsizetype index = roleNames().indexOf(name);
    // Index 3, the literal "undefined", takes the same path as an unknown name.
    return index < 0 || index > 2 ? ChatRoleEnum::undefined : ChatRoleEnum(index);
}

int codePointCount(const QString &text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair counts once, so a letter followed by an emoji has size 3 but count 2.
        // An unpaired surrogate still counts as one.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

ChatMessageModel::ChatMessageModel(qint64 id, ChatRoleEnum role, QString text, MessageType type, bool isStreaming,
                                   std::optional<QString> sessionId, std::optional<QString> translatedText)
    : id(id),
      role(role),
      text(std::move(text)),
      type(type),
      isStreaming(isStreaming),
      sessionId(std::move(sessionId)),
      translatedText(std::move(translatedText))
{
}

// 299 code points still show the button, 300 do not.
bool ChatMessageModel::isShowPlayButton() const { return codePointCount(text) < 300; }

model::Json ChatMessageModel::toJson() const
{
    model::BeanWriter out;
    out.writeValue("id", id);
    out.writeValue("text", text.toStdString());
    out.writeValue("type", messageTypeName(type).toStdString());
    out.writeValue("role", roleName(role).toStdString());
    out.write("translatedText", model::Text(translatedText));
    out.write("sessionId", model::Text(sessionId));
    // Written only when true; fromJson takes a missing key as false.
    if (isIncomplete())
        out.writeValue("incomplete", true);
    return out.take();
}

std::shared_ptr<ChatMessageModel> ChatMessageModel::fromJson(const model::Json &json)
{
    model::BeanReader in(json);
    model::Int id;
    model::Text text;
    model::Text translated;
    model::Text session;
    in.read("id", id);
    in.read("text", text);
    in.read("translatedText", translated);
    in.read("sessionId", session);
    // Id and text are mandatory, since both are dereferenced below; an absent key is reported with
    // a default Json value.
    if (!id)
        model::BeanReader::fail("id", "integer", json.contains("id") ? json.at("id") : model::Json());
    if (!text)
        model::BeanReader::fail("text", "string", json.contains("text") ? json.at("text") : model::Json());
    model::Any type;
    model::Any role;
    in.read("type", type);
    in.read("role", role);
    // An absent type or role gives an empty string, which matches no name and so ends as system or
    // undefined.
    const QString typeText = type ? model::textForm(*type) : QString();
    const QString roleText = role ? model::textForm(*role) : QString();
    auto message = std::make_shared<ChatMessageModel>(*id, toRole(roleText), *text, toMessageType(typeText), false,
                                                      session, translated);
    const auto incomplete = json.find("incomplete");
    // The type check comes before get<bool>, so a value such as 1 or "true" counts as false.
    message->isIncomplete = incomplete != json.end() && incomplete->is_boolean() && incomplete->get<bool>();
    return message;
}

} // namespace spoken
