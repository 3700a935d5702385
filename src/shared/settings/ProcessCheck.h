#pragma once

class frmOptions;
class ProcessStatus;

// The settings window's process check: the 1000 ms timer tmrAuto asks which outside tools run
// and shows it in the status flags and the tools' tray icons.
namespace ProcessCheck {

// Gives the settings window its check, once: a ProcessStatus owned by the window (other windows
// find it with findChild<ProcessStatus *>() and bind their own flags: the compressor window's
// lblCheckCiso and lblCheckCplus), bound to the window's five flags lblUSB_NET_ON(0..2),
// lblCiso_ON and lblCPlus_ON; the tray pictures of imgIcon(2..5); the served folder of the main
// window's folder list; tmrAuto running the checks whose boxes are ticked at that tick
// (chkRunUSB, chkRunNET, chkRunCiso, chkRunCisoPlus, with the tray boxes); and unticking
// chkRunCiso or chkRunCisoPlus writing "Idle" into that compressor's flags.
ProcessStatus *attach(frmOptions *options);

} // namespace ProcessCheck
