#pragma once

#include <QWidget>

class QLabel;

namespace gui {

/// Page "m" of "mainJia": the animation frame "m_pic" filling the page, with the picture "wt" centred in it
/// (a frame narrower than the picture puts it at a negative left, cut at the frame's edge).
class WelcomePage : public QWidget
{
    Q_OBJECT

public:
    explicit WelcomePage(QWidget* parent = nullptr);

    QWidget* frame() const { return m_frame; }
    QLabel* picture() const { return m_picture; }
    /// Puts `panel` (the next draw and the kept plans) across the top of the page, over the frame.
    void setInfoPanel(QWidget* panel);
    QWidget* infoPanel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_frame = nullptr;
    QLabel* m_picture = nullptr;
    QWidget* m_panel = nullptr;
};

} // namespace gui
