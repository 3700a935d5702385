#pragma once

#include "WebEngineBackend.h"

#include <QString>

#include <optional>

// The browser's navigation errors. A failed navigation is reported with a status code of the
// classic URL-moniker family (0x800C0002 "URL string is not valid" ... as negative 32-bit
// numbers) or, when the server answered with an error page, the HTTP status itself (404, 500).
namespace NavigateErrors {

// The status code for an error of the web engine (its domain and code); nothing for a load the
// user stopped, which is no error.
std::optional<int> statusCode(WebEngineBackend::ErrorDomain domain, int engineCode);

// What the status bar shows for a status code: panel 1 (the status text) or 2 (messages).
struct Text
{
    int panel = 1;
    QString text;
};
// The first row of the table whose code is `statusCode`; nothing for codes it does not know.
std::optional<Text> textOf(int statusCode);

// The HTTP status that sends the browser to the page-not-found page.
constexpr int NotFound = 404;

} // namespace NavigateErrors
