#pragma once

// Opens what a tap on the reading home leads to (ReadHomeRules decides where).

#include "page/read/read_home/ReadHomeRules.h"

class QWidget;

namespace browse {

// Pushes the book details, chapter or category tabs page on the navigator of `context`, or
// hands a web address to the system's browser ("url_launcher"). Nothing for `none`.
void openDestination(QWidget *context, const Destination &destination);

} // namespace browse
