#pragma once

#include <QString>
#include <QStringList>

// The pop-up blocker's sound: plays a wave file and returns at once; a newer play replaces one
// still playing. A missing or unreadable file plays nothing and reports nothing, and without an
// audio device nothing is heard. The default sound path (the program folder's
// wav/pop-up_block.wav) is also looked for among the installed resources.
namespace PopUpSound {

void play(const QString &path);

// Test seam: the files handed to the player since the last reset, in order.
QStringList played();
void resetPlayed();

} // namespace PopUpSound
