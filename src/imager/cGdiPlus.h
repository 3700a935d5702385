#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// Saves a drawn picture (the guide editor's capture buffer) to an image file in the format that
// the file name's extension asks for.
//
// The encoders are those of the image writers: BMP (*.BMP;*.DIB;*.RLE), JPEG
// (*.JPG;*.JPEG;*.JPE;*.JFIF), GIF, TIFF (*.TIF;*.TIFF) and PNG first, in that order, then every
// further format the writers offer (*.WEBP, *.PPM ...). Patterns compare without regard to case.
// A name whose extension no encoder knows writes nothing, raises no event and gives false.
// An encoder whose extension begins with J is given the quality (0-100); the others ignore it.
//
// Every other failure gives false and raises `Error` with the text of a status number
// (GdiErrorString) and the number. An existing file is replaced whole: the picture is written
// beside it and moved over it only when complete, so a failed save leaves the old file as it was.
//
//   cGdiPlus gdip;
//   connect(&gdip, &cGdiPlus::Error, ...);
//   gdip.PictureBoxToFile(buffer, "/pages/0007.png", 85);
class cGdiPlus : public QObject
{
    Q_OBJECT
public:
    // The status numbers the class reports.
    enum Status : long {
        Ok = 0,
        GenericError = 1,
        InvalidParameter = 2,
        OutOfMemory = 3,
        ObjectBusy = 4,
        InsufficientBuffer = 5,
        NotImplemented = 6,
        Win32Error = 7,
        WrongState = 8,
        Aborted = 9,
        FileNotFound = 10,
        ValueOverflow = 11,
        AccessDenied = 12,
        UnknownImageFormat = 13,
        FontFamilyNotFound = 14,
        FontStyleNotFound = 15,
        NotTrueTypeFont = 16,
        UnsupportedGdiplusVersion = 17,
        GdiplusNotInitialized = 18,
        PropertyNotFound = 19,
        PropertyNotSupported = 20,
    };

    explicit cGdiPlus(QObject *parent = nullptr);
    ~cGdiPlus() override;

    // Writes `picture` to `fileName`; true when the file was written. `quality` counts for
    // JPEG names only.
    bool PictureBoxToFile(const QImage &picture, const QString &fileName, long quality);

    // The text of a status number; "Unknown GDI+ Error" for 0 and every unknown number.
    static QString GdiErrorString(long status);

    // The encoder of a pattern ("*.png"), or -1.
    int EncoderIndex(const QString &pattern) const;
    // What follows the last "." of `path` when no folder separator follows it; else "".
    static QString ExtensionOf(const QString &path);

    // The encoders in their order: the writer's format name and its patterns ("*.PNG").
    struct Encoder
    {
        QByteArray format;
        QStringList patterns;
        bool writable = false;
    };
    const QList<Encoder> &encoders() const { return m_encoders; }

    // The status of the last PictureBoxToFile (Ok after a success) and, after a failure, what
    // the system said about it ("Permission denied"); empty when it said nothing.
    long lastStatus() const { return m_lastStatus; }
    QString lastDetail() const { return m_lastDetail; }

signals:
    void Error(const QString &description, long status);

private:
    void LoadEncoders();
    void AddExtensions(const QString &patterns, const QString &separator, int index);
    bool fail(long status, const QString &detail);

    QList<Encoder> m_encoders;
    QHash<QString, int> m_patternTable; // keys upper-cased
    long m_lastStatus = Ok;
    QString m_lastDetail;
};
