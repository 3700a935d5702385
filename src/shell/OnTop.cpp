/*
 * Sets the stay-on-top flag once; a null window or one already flagged is left untouched.
 */
#include "OnTop.h"

#include <QWidget>

namespace Shell {

void putOnTop(QWidget *window)
{
    if (!window || (window->windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visible)
        window->show();
}

} // namespace Shell
