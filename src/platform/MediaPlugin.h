#pragma once

#include "MediaBackend.h"

#include <QString>

// Finds and loads the media library (quorvane_media.so beside the program, in the build's bin/
// or under <libdir>/quorvane) the first time a player or a sound is wanted; it stays loaded.
namespace MediaPlugin {

// The library's entry; nullptr when it is missing or does not load, and then `problem` (when
// given) says so in words a user can act on.
MediaBackend::Factory *factory(QString *problem = nullptr);

// Tests: looks for a library of this file name instead ("" for the real one) and tries again.
void setLibraryNameForTests(const QString &fileName);

} // namespace MediaPlugin
