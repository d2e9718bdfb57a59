#pragma once

#include <QColor>
#include <QFont>

class QWidget;

/// The program's colours and fonts: one calm blue-grey scheme with a jade accent.
namespace gui::theme {

inline QColor windowBackground()
{
    return QColor(0xe9, 0xef, 0xf4);
}
inline QColor pageBackground()
{
    return QColor(0xf7, 0xf9, 0xfb);
}
inline QColor titleBar()
{
    return QColor(0x2f, 0x4f, 0x5f);
}
inline QColor titleText()
{
    return QColor(0xf4, 0xf7, 0xf9);
}
inline QColor titleHot()
{
    return QColor(0x46, 0x6c, 0x7e);
}
inline QColor closeHot()
{
    return QColor(0xc0, 0x4b, 0x3f);
}
inline QColor navColumn()
{
    return QColor(0xdc, 0xe5, 0xec);
}
inline QColor buttonTop()
{
    return QColor(0x4f, 0x8a, 0x84);
}
inline QColor buttonBottom()
{
    return QColor(0x35, 0x6e, 0x69);
}
inline QColor buttonBorder()
{
    return QColor(0x2b, 0x5a, 0x56);
}
inline QColor buttonText()
{
    return QColor(0xff, 0xff, 0xff);
}
inline QColor buttonDisabled()
{
    return QColor(0xc5, 0xcf, 0xd5);
}
/// Dark enough to read on buttonDisabled() (about 5:1), while the flat grey says the button is off.
inline QColor buttonDisabledText()
{
    return QColor(0x46, 0x53, 0x5b);
}
inline QColor accent()
{
    return QColor(0xf2, 0xc1, 0x4e);
}
inline QColor statusText()
{
    return QColor(0x23, 0x3d, 0x4a);
}

/// Gives `widget` the page control's background (window and base colours), as every page does for its
/// boxes, frames and lists.
void usePageBackground(QWidget* widget);

/// The CJK font used everywhere.
QFont uiFont();
/// The report box's font: "Noto Sans Mono CJK SC" at 16 px, where wide glyphs are exactly two cells.
QFont reportFont();

} // namespace gui::theme
