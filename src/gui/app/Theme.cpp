#include "gui/app/Theme.h"

#include <QPalette>
#include <QWidget>

namespace gui::theme {

QFont uiFont()
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(12);
    return f;
}

QFont reportFont()
{
    QFont f(QStringLiteral("Noto Sans Mono CJK SC"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(16);
    return f;
}

void usePageBackground(QWidget* widget)
{
    if (!widget)
        return;
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, pageBackground());
    pal.setColor(QPalette::Base, pageBackground());
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

} // namespace gui::theme
