#pragma once

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include "gui/GuiFixtures.h"
#include "gui/app/PictureButton.h"
#include "gui/casting/CastingController.h"
#include "gui/casting/CastingPage.h"

namespace testsupport {

/// The main window with the casting page's controller at hand; the recommendation's random bet is fixed and
/// the casting date is 2014-03-20 10:00.
struct CastingFixture : MainWindowFixture
{
    static constexpr quint64 SEED = 7;

    explicit CastingFixture(bool withHistory = false)
    {
        if (withHistory)
            writeDrawDatabase(root.paths, realDraws());
        controller()->setRecommendationSeed(SEED);
        page()->setCastMoment(castMoment());
    }

    static QDateTime castMoment() { return QDateTime(QDate(2014, 3, 20), QTime(10, 0)); }

    gui::CastingPage* page() const { return window->castingPage(); }
    gui::CastingController* controller() const { return page()->castingController(); }
    gui::CastState& cast() const { return context->cast(); }
    QString status() const { return window->statusLabel()->text(); }
    QString report() const { return page()->reportBox()->toPlainText(); }
    int guaJiaPage() const { return page()->guaJia()->currentIndex(); }

    void chooseMethod(int method) const { page()->methodButton(method)->click(); }
    void predict() const { page()->predictButton()->click(); }

    /// Picks the item `text` of the combo box of line k as a user would.
    void chooseLine(int k, const QString& text) const
    {
        QComboBox* box = page()->manualLineBox(k);
        const int index = box->findText(text);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
};

} // namespace testsupport
