#pragma once

// The addresses of the maker's agreement pages, opened from the login page and from more
// settings. The host is a deployment setting; without it the links open nothing.

#include <QString>

namespace usercenter {

inline const QString kAgreementHostKey = QStringLiteral("agreement_host");
inline const QString kUserAgreementPath = QStringLiteral("/h5/userAgreement.html");
inline const QString kPrivacyAgreementPath = QStringLiteral("/h5/privacyAgreement.html");

// `path` on the configured agreement host ("https://" is added to a bare host); empty when no
// host is configured.
QString agreementUrl(const QString &path);

} // namespace usercenter
