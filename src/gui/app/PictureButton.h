#pragma once

#include <QAbstractButton>
#include <QColor>

namespace gui {

/// A button drawn by the program: a rounded face with a label (navigation and command buttons), or a
/// small glyph (the title bar's minimise, maximise, restore and close). It has a normal and a hover ("hot")
/// look; disabled buttons are drawn greyed.
class PictureButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QString pictureSet READ pictureSet WRITE setPictureSet)

public:
    enum class Glyph
    {
        None,
        Minimise,
        Maximise,
        Restore,
        Close,
    };

    /// A labelled button (`text` drawn centred on the face).
    PictureButton(const QString& objectName, const QString& text, QWidget* parent = nullptr);
    /// A title-bar glyph button.
    PictureButton(const QString& objectName, Glyph glyph, QWidget* parent = nullptr);

    Glyph glyph() const { return m_glyph; }
    void setGlyph(Glyph glyph);

    /// The name of the picture pair in use: "maximise" or "restore" for the maximise button, else the glyph's name.
    QString pictureSet() const;
    void setPictureSet(const QString& name);

    bool isHot() const { return m_hot; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Glyph m_glyph = Glyph::None;
    bool m_hot = false;
};

} // namespace gui
