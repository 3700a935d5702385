#pragma once

#include <QLabel>
#include <QPixmap>
#include <QStringList>

#include <functional>

// A label showing a picture of the program's own (below the program folder, or from another
// source) that it reads when the label is first shown or its picture is asked for, not while a
// window is built hidden. The picture only fills an empty label: one set on the label before
// stays, and one of the user's set through setUserPicture() replaces it for good.
// No Q_OBJECT: assistive technology knows it by its meta-object as a QLabel, so a picture that
// acts on a click is pressable as every other such label is.
class ShownPicture : public QLabel
{
public:
    // The first of `resources` that can be read is the picture.
    ShownPicture(QWidget *parent, const QStringList &resources);
    // `source` gives the picture.
    ShownPicture(QWidget *parent, std::function<QPixmap()> source);

    // The label's picture, the program's own read first when it is still to be read.
    QPixmap picture();
    void setUserPicture(const QPixmap &picture);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readPicture();

    std::function<QPixmap()> m_source;
};
