#include "gui/app/Theme.h"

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

} // namespace gui::theme
