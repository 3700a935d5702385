#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>

#include <array>

// The pictures of the program icon and of the tray icons, which the settings window shows as
// imgIcon(0..5): 0 the program's own icon, 1 the personal icon (the file of "ICO Path"), 2 to 5
// the tray icons of the USB host, the network host, ciso and cisoplus (their files, else pictures
// of the program's own). They live from start-up to exit beside the settings record, with or
// without a settings window; the program's own pictures are read when first asked for.
class ProgramIcons : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCount = 6;

    // The one set (for connecting to pictureChanged()).
    static ProgramIcons &instance();

    // Picture `index`; null for an index out of range or a personal icon without a file.
    static QPixmap picture(int index);
    // The same as an icon. The status tick asks for the tray icons every second: the icon is made
    // again only when the picture changed.
    static QIcon icon(int index);
    // A picture chosen by the user (the settings window's icon pickers).
    static void setPicture(int index, const QPixmap &picture);

    // The main window's start-up, after the icon keys are read: the personal icon from "ICO
    // Path" (an empty path gives an empty picture), each tray icon from its path when one is set;
    // a file that does not load leaves the picture as it was.
    static void loadFromSettings();

signals:
    void pictureChanged(int index);

private:
    ProgramIcons() = default;
    void readOwn(int index);

    struct Entry
    {
        QPixmap picture;
        bool ownPending = true;   // the program's own picture is still to be read
        qint64 iconKey = 0;
        QIcon icon;
    };
    std::array<Entry, kCount> m_entries{};
};
