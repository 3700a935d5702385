#pragma once

#include <QString>

class QWidget;

// The names the explorer's menus take from the user (ReName, New Folder) and the "Add contents"
// command of a text file.
namespace ExplorerNames {

// Why `name` cannot name an entry of a folder ("" when it can): it holds "/", "\" or NUL, or it
// is "." or "..".
QString refusal(const QString &name);

enum class RenameResult { Done, Exists, Failed };
// Renames `from` to `to` without ever replacing an existing `to`.
RenameResult rename(const QString &from, const QString &to, QString *error = nullptr);

// "Add contents": asks for a list file (the compressor window's file dialog; a new name is
// created) and writes `text`, a line break, the file's former contents and a final line break
// into it, replacing it whole. False when the user cancelled, chose `source` itself or a list
// too large to read whole (over FileTextLimit), the last two said in a message; the list is then
// left as it was. Errors (a list that cannot be read or written) are raised.
bool addContents(const QString &source, const QString &text, QWidget *owner);

} // namespace ExplorerNames
