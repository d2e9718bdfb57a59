#pragma once

class QCoreApplication;

namespace gui {

/// Installs Qt's own Chinese texts (context menus of the text boxes, standard buttons and dialogs) into
/// `application`, whatever the machine's locale is: the program speaks only Chinese. Reads qtbase_zh_CN.qm
/// from Qt's translations folder; false when it is missing or unreadable (Qt's English texts remain).
bool installChineseQtTranslations(QCoreApplication& application);

} // namespace gui
