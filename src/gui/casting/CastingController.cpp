#include "gui/casting/CastingController.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include "core/casting/CastInputCheck.h"
#include "core/hexagram/HexagramEngine.h"
#include "gui/app/AppContext.h"
#include "gui/app/PageControl.h"
#include "gui/app/PictureButton.h"
#include "gui/casting/CastingPage.h"
#include "gui/casting/CoinToss.h"
#include "gui/casting/LinePictures.h"
#include "gui/casting/ManualEntry.h"
#include "gui/numbers/BetsController.h"

namespace gui {

namespace {

constexpr int kReportPage = 1;
constexpr int kTossPage = 2;
constexpr int kManualPage = 3;

} // namespace

CastingController::CastingController(CastingPage& page, AppContext& context, QObject* parent)
    : QObject(parent), m_page(page), m_context(context)
{
    m_linePictures = new LinePictures(this);
    m_coinToss = new CoinToss(
        page, context.cast(), *m_linePictures, [this] { predict(); }, this);
    m_manualEntry = new ManualEntry(
        page, context.cast(), *m_linePictures, [this] { predict(); }, this);

    for (int method = 1; method <= 5; ++method)
        connect(page.methodButton(method), &QAbstractButton::clicked, this,
                [this, method] { selectCastingMethod(method); });
    connect(page.predictButton(), &QAbstractButton::clicked, this, &CastingController::predict);
    page.issueBox()->installEventFilter(this);
    page.numberBox()->installEventFilter(this);
    page.startDates(context.now());
}

void CastingController::selectCastingMethod(int method)
{
    if (method < 1 || method > 5)
        return;
    // A toss still running would record its line into whatever the new method left behind.
    m_coinToss->abortToss();
    CastState& cast = m_context.cast();
    cast.castingMethod = method;
    switch (method) {
    case 1:
        m_page.guaJia()->setCurrentIndex(kReportPage);
        m_page.issueBox()->setFocus(Qt::OtherFocusReason);
        break;
    case 2:
        m_page.guaJia()->setCurrentIndex(kReportPage);
        m_page.numberBox()->setFocus(Qt::OtherFocusReason);
        break;
    case 3:
        m_page.guaJia()->setCurrentIndex(kReportPage);
        break;
    default:
        cast.tossCount = 0;
        cast.castLineCode.clear();
        cast.castMovingLines.clear();
        m_page.guaJia()->setCurrentIndex(method == 4 ? kTossPage : kManualPage);
        break;
    }
}

bool CastingController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && !box->text().isEmpty()) {
            box->selectAll();
            // A mouse press that brought the focus places the cursor after this event: select again after it.
            QTimer::singleShot(0, box, [box] {
                if (box->hasFocus() && !box->text().isEmpty())
                    box->selectAll();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void CastingController::reject(const QString& message)
{
    m_context.statusTitle().setText(message);
}

void CastingController::predict()
{
    const hexagram::HexagramEngine engine(m_page.castMoment(), m_context.settings().productUrl);
    CastState& cast = m_context.cast();
    hexagram::CastInput input;
    input.method = static_cast<hexagram::CastingMethod>(cast.castingMethod);

    switch (cast.castingMethod) {
    case 1:
    case 2:
    case 3: {
        // The report page shows before the check, so a rejected input leaves it showing.
        m_page.guaJia()->setCurrentIndex(kReportPage);
        QLineEdit* box = nullptr;
        common::Status status = common::Done{};
        if (cast.castingMethod == 1) {
            box = m_page.issueBox();
            input.issueText = box->text();
            status = casting::validateIssueText(input.issueText);
        } else if (cast.castingMethod == 2) {
            box = m_page.numberBox();
            input.numberText = box->text();
            status = casting::validateNumberText(input.numberText);
        } else {
            input.forecastDate = m_page.forecastDateBox()->date();
        }
        if (!status) {
            reject(status.error().message);
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
        break;
    }
    case 4: {
        input.lineCode = cast.castLineCode;
        input.movingLines = cast.castMovingLines;
        const auto status = casting::validateTossCode(input.lineCode, input.movingLines);
        if (!status) {
            reject(status.error().message);
            return;
        }
        break;
    }
    case 5: {
        // castLineCode keeps the lines joined before the first missing one.
        auto status = casting::joinManualLines(cast.castLines, cast.castLineCode);
        input.lineCode = cast.castLineCode;
        input.movingLines = cast.castMovingLines;
        if (status)
            status = casting::checkCastInput(input);
        if (!status) {
            reject(status.error().message);
            return;
        }
        break;
    }
    default:
        return;
    }

    const auto result = engine.castAndReport(input);
    if (!result) {
        reject(result.error().message);
        return;
    }
    m_page.reportBox()->setPlainText(QString(result->report).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (BetsController* bets = m_page.betsController())
        bets->recommend(cast.castingMethod, m_seed);
}

} // namespace gui
