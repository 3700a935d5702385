#pragma once

// The entry of the compressor's tool menu that carries the check mark: 0 "Ciso", 2 "Ciso Plus";
// 0 at start. Written by the compressor commands of the main and tray menus and by the
// compressor's own tool menu.
int CisoToolIndex();
void setCisoToolIndex(int index);
