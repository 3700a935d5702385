#pragma once

#include <QString>

// Ejecting the PSP's USB drive.
//
// The PSP drive root (the settings' lblPSP, a mount point such as "/media/me/PSP") is looked up in
// the mount table: the mount that holds it gives the block device (/dev/sdb1). The device must sit
// on a removable or USB-attached disk, so a fixed disk is never touched. Then
//   udisksctl unmount -b DEV      and, when that worked,      udisksctl power-off -b DEV
// run from the program's PATH with argument lists (never a shell). True when both succeeded.
// No message of its own; EjectAndTell shows the tray menu's messages.
//
// Wiring (frmMenu): mnuTEject_Click -> EjectAndTell(frmOptions()->lblPSP->text());
bool EjectDevice(const QString &drive, QString *detail = nullptr);

// The tray menu's eject: EjectDevice, then "Successfully ejected the device from the system!"
// (information) or "Could not eject " + drive + "!" (exclamation).
bool EjectAndTell(const QString &drive);

namespace DevEject {

// The block device mounted at the mount point that holds `path` (the longest matching mount
// point); empty when none, or when it is not a /dev device.
QString deviceOfPath(const QString &path);

// True when `device` (such as /dev/sdb1) is on a removable disk or on one attached by USB.
bool isRemovable(const QString &device);

// The mount point of the removable or USB drive that holds `path` (the PSP's memory stick:
// "/media/me/PSP" for "/media/me/PSP/PSP/GAME"); empty when `path` is on no such drive.
QString removableRootOf(const QString &path);

// Test seams: the mount table read (default /proc/self/mounts), the root of /sys, and how long
// each udisksctl call may take.
void setMountTable(const QString &path);
void setSysRoot(const QString &path);
void setTimeoutMs(int ms);
void resetForTests();

} // namespace DevEject
