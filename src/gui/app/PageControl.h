#pragma once

#include <QStackedWidget>
#include <QStringList>

namespace gui {

/// A page control without visible tabs: pages stacked, each with its own text ("m", "data", ...),
/// which is also the page widget's objectName.
class PageControl : public QStackedWidget
{
    Q_OBJECT

public:
    PageControl(const QString& objectName, QWidget* parent = nullptr);

    /// Adds a page widget named `text`; returns its index.
    int addPage(QWidget* page, const QString& text);
    QString pageText(int index) const;
    QWidget* page(const QString& text) const;
};

} // namespace gui
