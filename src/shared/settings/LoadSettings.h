#pragma once

// Fills the settings record (the controls of frmOptions, and the few fields of other windows)
// from Opt.ini, once, during the main window's start-up. Every key is read with the empty text
// as its default; a text that does not convert leaves its field as it was. Each assignment that
// changes a control runs that control's reaction at once, in the designed order (switch texts
// from values loaded before their boxes, "NET Stream" after "USB Stream", the mapping file before
// its switch ...). Touching a control of another window creates that window hidden (its Load
// runs); a window that this program does not have yet is skipped. Nothing is reported: a failing
// step is skipped and the next one runs.
void LoadSettings();
