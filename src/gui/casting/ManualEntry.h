#pragma once

#include <QObject>
#include <functional>

namespace gui {

class CastingPage;
class LinePictures;
struct CastState;

/// The manual entry of casting method 5 on page "zijizhuanggua": one combo box per line ("爻1框" bottom ..
/// "爻6框" top), whose items carry the number of backs; every choice updates the cast state and the line's
/// picture at once. "s_paiguaCloseButton" runs the prediction when all six lines are set.
class ManualEntry : public QObject
{
    Q_OBJECT

public:
    ManualEntry(CastingPage& page, CastState& cast, LinePictures& lines, std::function<void()> predict,
                QObject* parent = nullptr);

    /// The choice in the combo box of line k (1..6).
    void selectManualLine(int k);
    /// Runs the prediction and shows page "guaxiang" when no line is unset; otherwise the predict command
    /// says a line is missing and the first unset line's box takes the focus.
    void finishManualEntry();
    /// After the moving lines were emptied (the method chosen again): every entered line shows, in its box
    /// and its picture, the still line it now casts.
    void showStillLines();

private:
    CastingPage& m_page;
    CastState& m_cast;
    LinePictures& m_lines;
    std::function<void()> m_predict;
};

} // namespace gui
