#pragma once

class QCoreApplication;

namespace gui {

/// Installs Qt's own Chinese texts (context menus of the text boxes, standard buttons and dialogs) into
/// `application`, whatever the machine's locale is: the program speaks only Chinese. Reads qtbase_zh_CN.qm
/// from Qt's translations folder; false when it is missing or unreadable (Qt's English texts remain).
/// First makes Chinese (China) the default locale, so widgets made afterwards (the calendar popups of the
/// date boxes: month and weekday names, the first day of the week) read Chinese under any system locale.
bool installChineseQtTranslations(QCoreApplication& application);

} // namespace gui
