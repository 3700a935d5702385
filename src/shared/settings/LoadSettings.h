#pragma once

// Fills the settings record (AppSettings) from Opt.ini, once, during the main window's start-up.
// Every key is read with the empty text as its default; a text that does not convert leaves its
// field as it was. The fields' own rules run as they change, in the designed order (switch texts
// from values loaded before their boxes, "NET Stream" after "USB Stream", the mapping file before
// its switch ...), and every window that lives follows the fields it shows. No window is made
// here: each takes its fields when it is made. Nothing is reported: a failing step is skipped and
// the next one runs.
void LoadSettings();
