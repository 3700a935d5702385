#pragma once

#include "HttpBackend.h"

#include <QString>

// Finds and loads the web fetch library (quorvane_http.so beside the program, in the build's
// bin/ or under <libdir>/quorvane) the first time a fetch is made; it stays loaded.
namespace HttpPlugin {

// The library's entry; nullptr when it is missing or does not load, and then `problem` (when
// given) says so in words a user can act on.
HttpBackend::Factory *factory(QString *problem = nullptr);

// Tests: looks for a library of this file name instead ("" for the real one) and tries again.
void setLibraryNameForTests(const QString &fileName);

} // namespace HttpPlugin
