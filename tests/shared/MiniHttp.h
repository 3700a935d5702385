#pragma once

// The loopback server as the update check's tests use it: every path gets `status` and `body`.

#include "LoopbackHttp.h"
#include "UpdateCheck.h"
#include "UrlCatcher.h"

class MiniHttp : public LoopbackHttp
{
public:
    UpdateServer server() const
    {
        UpdateServer u;
        u.host = QStringLiteral("127.0.0.1");
        u.port = port();
        return u;
    }
};
