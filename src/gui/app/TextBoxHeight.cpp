#include "gui/app/TextBoxHeight.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QtMath>

namespace gui {

int plainTextHeight(const QPlainTextEdit* box, int emptyLines)
{
    const QTextDocument* doc = box->document();
    const int margins = 2 * (box->frameWidth() + qCeil(doc->documentMargin())) + 2;
    const QFontMetrics fm(box->font());
    if (doc->isEmpty())
        return emptyLines * fm.lineSpacing() + margins;
    qreal lines = 0;
    // A last empty line (after a final line end) counts too: the box scrolls to it.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // The plain text layout measures blocks in pixels once they are laid out; before that, one line each.
        const qreal h = doc->documentLayout()->blockBoundingRect(b).height();
        lines += h > 0 ? h : fm.lineSpacing();
    }
    return qCeil(lines) + margins;
}

} // namespace gui
