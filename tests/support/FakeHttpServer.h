#pragma once

// The loopback fake server of tools/wirefake under the names the tests use.

#include "wirefake/FakeHttpServer.h"

namespace testsupport {

using wirefake::FakeHttpServer;
using wirefake::FakeReply;
using wirefake::HeaderList;
using wirefake::MultipartPart;
using wirefake::RecordedRequest;

} // namespace testsupport
