#include "gui/app/PageControl.h"

namespace gui {

PageControl::PageControl(const QString& objectName, QWidget* parent) : QStackedWidget(parent)
{
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);
}

int PageControl::addPage(QWidget* page, const QString& text)
{
    page->setObjectName(text);
    return addWidget(page);
}

QString PageControl::pageText(int index) const
{
    const QWidget* w = widget(index);
    return w ? w->objectName() : QString();
}

QWidget* PageControl::page(const QString& text) const
{
    for (int i = 0; i < count(); ++i) {
        if (widget(i)->objectName() == text)
            return widget(i);
    }
    return nullptr;
}

} // namespace gui
