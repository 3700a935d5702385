#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

#include <functional>

// The drive list of the main window (`Drive1`): one entry per mounted volume, a "drive" being a
// mount point. `drive()` is the selected volume's root ("/", "/media/user/PSP"), which the
// program keeps wherever a drive letter was kept.
//
// As a drive list does, it raises `Change` whenever the selected drive changes, whether the user
// picked it or code set it (setDrive, refresh losing the drive), and never when it stays.
// Setting a drive that is not mounted raises AppException 68 ("Device unavailable").
//
// The list holds the volumes a user keeps files on: the system's own mounts (/proc, /sys, /dev,
// /run except /run/media, snaps, memory file systems other than /tmp) are left out.
class DriveListBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString Drive READ drive WRITE setDrive NOTIFY Change)
public:
    struct Volume
    {
        QString root;   // mount point
        QString label;  // volume name, may be empty
        QString type;   // file system type
    };

    explicit DriveListBox(QWidget *parent = nullptr);

    // The selected drive's root; "" when the list is empty.
    QString drive() const;
    // Selects the drive whose root is `root` (a trailing "/" is ignored). Throws AppException 68
    // when no such drive is mounted.
    void setDrive(const QString &root);
    // The entry text of a drive ("/media/user/PSP [PSP]").
    static QString driveText(const Volume &volume);

    // Reads the mounted volumes again; the selected drive stays when it is still mounted, else
    // the first drive ("/") is selected.
    Q_INVOKABLE void refresh();

    // The listed drive that holds `path`: the deepest drive root above it ("" when none).
    QString driveFor(const QString &path) const;
    // Whether the system's mount `volume` belongs in the list.
    static bool isUserVolume(const Volume &volume);

    // Test seam: where the volumes come from (nullptr: the system's mount table).
    static void setVolumeSource(std::function<QList<Volume>()> source);

signals:
    void Change();

private:
    static QList<Volume> volumes();
    void fill(const QList<Volume> &list);

    QString m_current; // the drive last reported by Change
    bool m_filling = false;
};
