#pragma once

// The "sign" header: an MD5 digest over the request's identifying headers, its query and its
// body in a canonical text, followed by the salt shared with the API server, so the server
// can tell that the request came from this application.

#include "common/http/RequestOptions.h"

#include <QMap>

namespace net {

class SignUtils {
public:
    // The signature of `request` (after its headers were set): 32 upper-case hex digits.
    // Throws NetException when the body cannot be signed (a text or a list).
    static QString calcParamsSign(const RequestOptions &request, const QByteArray &salt);

    // The canonical parameter text before the salt; exposed for diagnosis and tests.
    static QString canonicalText(const RequestOptions &request);

private:
    // Keys compare by UTF-16 code units, as QString's operator< does.
    using ParamMap = QMap<QString, QString>;

    static ParamMap collectParams(const RequestOptions &request);
    static QString _getPamStr(const ParamMap &params);
    static QString _convertParamValue(const Json &value);
    static QString _generateMd5(const QString &text);
};

} // namespace net
